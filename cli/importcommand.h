#pragma once

#include "command.h"

// tarvikctl import: writes a configuration file's entries to the device and verifies them.
class ImportCommand : public Command
{
public:
    QString name() const override { return QStringLiteral("import"); }
    QString usage() const override;
    QString summary() const override;
    QList<QCommandLineOption> options() const override;
    int run(CommandContext &context) const override;

protected:
    int minArguments() const override { return 1; }
    int maxArguments() const override { return 1; }
};
