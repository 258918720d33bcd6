#pragma once

#include "command.h"
#include "model/parameterdifference.h"

struct ConfigImportPlan;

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
    // The device against the plan's entries of a document (a file, or a point of the
    // device's history), printed as diff prints it; with --apply the differing entries
    // are written with read-back under the history's write path.
    int compareDevice(CommandContext &context, const QJsonObject &document,
                      const QString &path, const ConfigImportPlan &plan, QJsonObject result,
                      const QString &writePath) const;
    int minArguments() const override { return 0; }
    int maxArguments() const override { return 1; }
};
