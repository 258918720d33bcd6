#pragma once

#include "command.h"

// tarvikctl diff: compares the device with a configuration file entry by entry.
class DiffCommand : public Command
{
public:
    QString name() const override { return QStringLiteral("diff"); }
    QString usage() const override;
    QString summary() const override;
    QList<QCommandLineOption> options() const override;
    int run(CommandContext &context) const override;

protected:
    int minArguments() const override { return 1; }
    int maxArguments() const override { return 1; }
};
