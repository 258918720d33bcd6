#pragma once

#include "command.h"

// tarvikctl info: identity, status and alarms of one device.
class InfoCommand : public Command
{
public:
    QString name() const override { return QStringLiteral("info"); }
    QString usage() const override;
    QString summary() const override;
    int run(CommandContext &context) const override;
};
