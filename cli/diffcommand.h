#pragma once

#include "command.h"
#include "model/parameterdifference.h"

#include <QJsonObject>

class DeviceLink;

// tarvikctl diff: compares the device with a configuration file entry by entry and,
// with --apply, writes the entries that differ; with --against-id, compares it with
// another device of the same line.
class DiffCommand : public Command
{
public:
    QString name() const override { return QStringLiteral("diff"); }
    QString usage() const override;
    QString summary() const override;
    QList<QCommandLineOption> options() const override;
    int run(CommandContext &context) const override;

private:
    // The device against another one on its line: the other's values as its export
    // would hold them are the other side.
    int runAgainstId(CommandContext &context) const;
    // Writes the differing entries as an import does, reads them back and reports each.
    int apply(CommandContext &context, DeviceLink *link,
              const QList<ParameterDifference> &candidates, QJsonObject result) const;

protected:
    int minArguments() const override { return 0; }
    int maxArguments() const override { return 1; }
};
