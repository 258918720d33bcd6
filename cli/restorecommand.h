#pragma once

#include "diffcommand.h"

// tarvikctl restore: the connected device against its parameters as they were at a point
// of its history (the last snapshot then, with the writes after it laid over); a dry run
// unless --apply, which writes what differs with read-back, recorded as "restore".
class RestoreCommand : public DiffCommand
{
public:
    QString name() const override { return QStringLiteral("restore"); }
    QString usage() const override;
    QString summary() const override;
    QList<QCommandLineOption> options() const override;
    int run(CommandContext &context) const override;

protected:
    int maxArguments() const override { return 0; }
};
