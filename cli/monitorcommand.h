#pragma once

#include "command.h"

// tarvikctl monitor: listens to a serial line that another master drives and prints
// every frame decoded with the register table, or decodes a capture file (--read).
// It never transmits: the line is opened read-only.
class MonitorCommand : public Command
{
public:
    QString name() const override { return QStringLiteral("monitor"); }
    QString usage() const override;
    QString summary() const override;
    QList<QCommandLineOption> options() const override;
    bool connectionOptional() const override { return true; }
    int run(CommandContext &context) const override;
};
