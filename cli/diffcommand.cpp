#include "diffcommand.h"

#include "cliformat.h"
#include "commandcontext.h"
#include "devicelink.h"
#include "entrydifference.h"
#include "entrywriter.h"
#include "model/configdocument.h"
#include "model/tarvikdatamodel.h"
#include "progressbar.h"

#include <QJsonArray>

namespace {

// Keeps the entries of the plan that the names select (register names, any case, or
// entry keys); a name that selects nothing is an error, so a typing mistake never
// passes for "no differences".
bool selectEntries(const QString &names, ConfigImportPlan *plan, QString *error)
{
    QStringList wanted;
    for (const QString &n : names.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!n.trimmed().isEmpty())
            wanted << n.trimmed();
    if (wanted.isEmpty()) {
        *error = QStringLiteral("--only expects register names or entry keys");
        return false;
    }
    QList<ConfigWrite> kept;
    QStringList unknown = wanted;
    for (const ConfigWrite &w : plan->writes) {
        const QString name = CliFormat::registerName(w.address);
        bool selected = false;
        for (const QString &n : wanted) {
            if (n.compare(name, Qt::CaseInsensitive) == 0
                || n.compare(w.entryKey, Qt::CaseInsensitive) == 0) {
                selected = true;
                unknown.removeAll(n);
            }
        }
        if (selected)
            kept << w;
    }
    if (!unknown.isEmpty()) {
        *error = QStringLiteral("no entry of the chosen regions is named %1")
                     .arg(unknown.join(QStringLiteral(", ")));
        return false;
    }
    plan->writes = kept;
    return true;
}

} // namespace

QString DiffCommand::usage() const
{
    return QStringLiteral("diff FILE [--regions LIST] [--only NAMES] [--apply]");
}

QString DiffCommand::summary() const
{
    return QStringLiteral(
        "Compares the device with a configuration file by register name and lists the\n"
        "entries that differ. Exits with 5 when there are differences or nothing to\n"
        "compare. With --apply it writes the entries that differ as import writes them,\n"
        "reads them back and reports each one: verified, differing on read-back, or\n"
        "failed with its cause; it exits as import does (0 when all were verified).\n"
        "  --regions LIST  only these regions of the file\n"
        "  --only NAMES    only these entries: register names or entry keys such as\n"
        "                  0x0521, comma-separated\n"
        "  --apply         write the differing entries to the device and verify them\n");
}

QList<QCommandLineOption> DiffCommand::options() const
{
    return {{"regions", "", "LIST"}, {"only", "", "NAMES"}, {"apply", ""}};
}

int DiffCommand::run(CommandContext &ctx) const
{
    const QString path = ctx.positional().at(0);
    QJsonObject document;
    QString error;
    QList<int> present;
    if (!ConfigDocument::readFile(path, &document, &error)
        || !ConfigDocument::regionsPresent(document, &present, &error))
        return ctx.fail(ExitUsage, QStringLiteral("%1: %2").arg(path, error));
    QList<int> chosen = present;
    if (ctx.isSet("regions")
        && !CommandContext::parseRegions(ctx.value("regions"), &chosen, &error))
        return ctx.fail(ExitUsage, error);
    // The entries an import would write are the ones compared.
    ConfigImportPlan plan = ConfigDocument::plan(document, chosen);
    QJsonObject result{{"command", ctx.command()}, {"file", path}};
    if (!ctx.checkPlan(plan, &result))
        return ctx.fail(ExitMismatch,
                        QStringLiteral("%1: nothing to compare: the chosen regions hold no "
                                       "entry that an import would write").arg(path),
                        result);
    if (ctx.isSet("only") && !selectEntries(ctx.value("only"), &plan, &error))
        return ctx.fail(ExitUsage, QStringLiteral("%1: %2").arg(path, error), result);

    DeviceLink link(ctx.link());
    int rc = 0;
    if (!ctx.openLink(&link, &rc))
        return rc;
    TarvikDataModel image;
    if (!CommandContext::readRegions(&link, CommandContext::touchedRegions(plan), &image))
        return ctx.fail(link.failureCode(), link.failure());

    const QList<EntryDifference> differing = EntryDifference::differing(plan, image);
    QJsonArray differences;
    for (const EntryDifference &d : differing) {
        differences.append(d.toJson());
        ctx.print(QStringLiteral("%1 (%2): device %3, file %4")
                      .arg(d.name(), d.write.entryKey,
                           CliFormat::valueText(d.write.address, d.device),
                           CliFormat::valueText(d.write.address, d.file)));
    }
    result.insert("compared", int(plan.writes.size()));
    result.insert("differences", differences);
    if (ctx.isSet("apply") && !differing.isEmpty())
        return apply(ctx, &link, plan, differing, result);
    if (!differences.isEmpty())
        return ctx.fail(ExitMismatch,
                        QStringLiteral("%1 of %2 entries differ")
                            .arg(differences.size()).arg(plan.writes.size()),
                        result);
    result.insert("ok", true);
    if (ctx.json())
        ctx.printJson(result);
    ctx.print(QStringLiteral("no differences in %1 entries").arg(plan.writes.size()));
    return ExitSuccess;
}

int DiffCommand::apply(CommandContext &ctx, DeviceLink *link, const ConfigImportPlan &plan,
                       const QList<EntryDifference> &differing, QJsonObject result) const
{
    ConfigImportPlan changes = plan;
    changes.writes.clear();
    for (const EntryDifference &d : differing)
        changes.writes << d.write;

    ProgressBar bar(QStringLiteral("apply"));
    EntryWriter writer(link);
    const bool allWritten = writer.write(changes.writes, &bar);
    const QString writeFailure = allWritten ? QString() : link->failure();
    const ExitCode writeCode = allWritten ? ExitSuccess : link->failureCode();

    // Read back what was written, also after a failed write, so that the report says
    // what the device holds now.
    TarvikDataModel after;
    bool readBack = writer.writtenKeys().isEmpty();
    QString readFailure;
    ExitCode readCode = ExitSuccess;
    if (!readBack) {
        readBack = CommandContext::readRegions(link, CommandContext::touchedRegions(changes),
                                               &after);
        if (!readBack) {
            readFailure = link->failure();
            readCode = link->failureCode();
        }
    }

    QJsonArray applied;
    int verified = 0;
    int mismatched = 0;
    for (int i = 0; i < changes.writes.size(); ++i) {
        const EntryDifference &d = differing.at(i);
        QJsonObject row{{"name", d.name()}, {"entry", d.write.entryKey},
                        {"address", d.write.address}};
        QString line;
        if (i < writer.writtenKeys().size()) {
            if (!readBack) {
                row.insert("result", "written");
                row.insert("error", QStringLiteral("read-back failed: ") + readFailure);
                line = QStringLiteral("written, not verified: the read-back failed");
            } else {
                const QVector<quint16> now = after.registers(d.write.address,
                                                             int(d.file.size()));
                row.insert("device_after", CliFormat::wordArray(now));
                if (now == d.file) {
                    ++verified;
                    row.insert("result", "verified");
                    line = QStringLiteral("written and verified");
                } else {
                    ++mismatched;
                    row.insert("result", "mismatch");
                    row.insert("error", QStringLiteral("read back %1")
                                            .arg(CliFormat::valueText(d.write.address, now)));
                    line = QStringLiteral("written, but read back %1")
                               .arg(CliFormat::valueText(d.write.address, now));
                }
            }
        } else if (i == writer.failedIndex()) {
            row.insert("result", "failed");
            row.insert("error", writeFailure);
            line = QStringLiteral("failed: ") + writeFailure;
        } else {
            row.insert("result", "not written");
            row.insert("error", QStringLiteral("an earlier entry failed"));
            line = QStringLiteral("not written: an earlier entry failed");
        }
        applied.append(row);
        ctx.print(QStringLiteral("  %1 (%2): %3").arg(d.name(), d.write.entryKey, line));
    }
    result.insert("applied", applied);
    result.insert("written", QJsonArray::fromStringList(writer.writtenKeys()));
    result.insert("values_written", writer.valuesWritten());
    result.insert("verified", verified);

    if (!allWritten)
        return ctx.fail(writeCode,
                        QStringLiteral("apply stopped at entry %1 (%2): %3")
                            .arg(changes.writes.at(writer.failedIndex()).entryKey,
                                 differing.at(writer.failedIndex()).name(), writeFailure),
                        result);
    if (!readBack)
        return ctx.fail(readCode,
                        QStringLiteral("written, but the read-back failed: ") + readFailure,
                        result);
    if (mismatched > 0)
        return ctx.fail(ExitMismatch,
                        QStringLiteral("%1 of %2 entries differ on read-back")
                            .arg(mismatched).arg(changes.writes.size()),
                        result);
    result.insert("ok", true);
    if (ctx.json())
        ctx.printJson(result);
    ctx.print(QStringLiteral("applied %1 entries (%2 values); verified")
                  .arg(verified).arg(writer.valuesWritten()));
    return ExitSuccess;
}
