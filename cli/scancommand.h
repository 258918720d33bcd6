#pragma once

#include "command.h"

// tarvikctl scan: finds the devices on a bus, at one line setting or at every setting
// the device supports.
class ScanCommand : public Command
{
public:
    QString name() const override { return QStringLiteral("scan"); }
    QString usage() const override;
    QString summary() const override;
    QList<QCommandLineOption> options() const override;
    int run(CommandContext &context) const override;
};
