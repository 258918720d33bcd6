#pragma once

#include "command.h"

// tarvikctl read: reads registers and shows them by name and decoded value.
class ReadCommand : public Command
{
public:
    QString name() const override { return QStringLiteral("read"); }
    QString usage() const override;
    QString summary() const override;
    QList<QCommandLineOption> options() const override;
    int run(CommandContext &context) const override;

protected:
    int minArguments() const override { return 1; }
    int maxArguments() const override { return 2; }
};
