#pragma once

#include "command.h"

// tarvikctl export: reads regions of the device into a configuration file.
class ExportCommand : public Command
{
public:
    QString name() const override { return QStringLiteral("export"); }
    QString usage() const override;
    QString summary() const override;
    QList<QCommandLineOption> options() const override;
    int run(CommandContext &context) const override;

protected:
    int minArguments() const override { return 1; }
    int maxArguments() const override { return 1; }
};
