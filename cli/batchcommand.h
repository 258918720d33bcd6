#pragma once

#include "command.h"

// tarvikctl batch: one command on every device of a targets file, lines and hosts in
// parallel, with a report of each device.
class BatchCommand : public Command
{
public:
    QString name() const override { return QStringLiteral("batch"); }
    QString usage() const override;
    QString summary() const override;
    QList<QCommandLineOption> options() const override;
    // Its own options and those of the command it runs; never connection options,
    // which belong in the targets file.
    QStringList acceptedOptions(const QStringList &positional) const override;
    bool needsConnection() const override { return false; }
    bool checkArguments(const QStringList &positional, QString *error) const override;
    int run(CommandContext &context) const override;

    // The commands a batch runs.
    static QStringList batchCommands();
};
