#pragma once

#include "command.h"

// tarvikctl save: stores the parameters in the device's power-off storage.
class SaveCommand : public Command
{
public:
    QString name() const override { return QStringLiteral("save"); }
    QString usage() const override;
    QString summary() const override;
    int run(CommandContext &context) const override;
};
