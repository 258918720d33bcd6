#include "diffcommand.h"

#include "cliformat.h"
#include "commandcontext.h"
#include "devicelink.h"
#include "differencetext.h"
#include "entrywriter.h"
#include "model/configdocument.h"
#include "model/deviceidlist.h"
#include "model/parametercomparison.h"
#include "model/tarvikdatamodel.h"
#include "progressbar.h"

#include "model/registermap.h"

#include <QDateTime>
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
    QStringList unknown = wanted;
    const auto selected = [&](const ConfigWrite &w) {
        const QString name = CliFormat::registerName(w.address);
        bool hit = false;
        for (const QString &n : wanted) {
            if (n.compare(name, Qt::CaseInsensitive) == 0
                || n.compare(w.entryKey, Qt::CaseInsensitive) == 0) {
                hit = true;
                unknown.removeAll(n);
            }
        }
        return hit;
    };
    QList<ConfigWrite> kept;
    for (const ConfigWrite &w : plan->writes)
        if (selected(w))
            kept << w;
    QList<ConfigWrite> keptRefused;
    QStringList keptReasons;
    for (int i = 0; i < plan->refused.size(); ++i) {
        if (selected(plan->refused.at(i))) {
            keptRefused << plan->refused.at(i);
            keptReasons << plan->refusedReasons.value(i);
        }
    }
    if (!unknown.isEmpty()) {
        *error = QStringLiteral("no entry of the chosen regions is named %1")
                     .arg(unknown.join(QStringLiteral(", ")));
        return false;
    }
    plan->writes = kept;
    plan->refused = keptRefused;
    plan->refusedReasons = keptReasons;
    return true;
}

// An entry of a comparison of two devices: the other side is device `other`.
QJsonObject againstJson(const ParameterDifference &d)
{
    QJsonObject o{{"name", DifferenceText::name(d)},
                  {"entry", d.entryKey},
                  {"address", d.address},
                  {"device", CliFormat::wordArray(d.deviceWords)},
                  {"against", CliFormat::wordArray(d.otherWords)},
                  {"device_text", CliFormat::valueText(d.address, d.deviceWords)},
                  {"against_text", CliFormat::valueText(d.address, d.otherWords)}};
    if (!d.deviceRefusal.isEmpty())
        o.insert("device_refused", d.deviceRefusal);
    if (!d.otherRefusal.isEmpty())
        o.insert("against_refused", d.otherRefusal);
    return o;
}

QString againstText(const ParameterDifference &d, int id, int other)
{
    const auto side = [&d](const QVector<quint16> &words, const QString &refusal) {
        const QString value = CliFormat::valueText(d.address, words);
        return refusal.isEmpty() ? value
                                 : QStringLiteral("%1 (refused: %2)").arg(value, refusal);
    };
    return QStringLiteral("id %1 %2, id %3 %4")
        .arg(id)
        .arg(side(d.deviceWords, d.deviceRefusal))
        .arg(other)
        .arg(side(d.otherWords, d.otherRefusal));
}

} // namespace

QString DiffCommand::usage() const
{
    return QStringLiteral("diff FILE|--against-id N [--regions LIST] [--only NAMES] "
                          "[--apply [--force]]");
}

QString DiffCommand::summary() const
{
    return QStringLiteral(
        "Compares the device with a configuration file by register name and lists the\n"
        "entries that differ, and those whose file or device value the register table\n"
        "refuses. Exits with 5 when there are such entries or nothing to compare.\n"
        "With --apply it writes the entries that differ by import's rules, reads them\n"
        "back and reports each one: verified, differing on read-back, not written, or\n"
        "failed with its cause; it exits as import does (0 when all were verified).\n"
        "With --against-id N instead of a file, compares the device (--id) with device N\n"
        "on the same line: N's values, as its export would hold them, are the other\n"
        "side; the devices' own ids (Slave ID) are not compared. Exits with 5 when\n"
        "entries differ, 0 when the two hold the same values.\n"
        "  --against-id N  the other device, 1..247, not the one of --id\n"
        "  --regions LIST  only these regions of the file (of the devices: default all)\n"
        "  --only NAMES    only these entries: register names or entry keys such as\n"
        "                  0x0521, comma-separated\n"
        "  --apply         write the differing entries to the device and verify them\n"
        "  --force         with --apply: also a file made for another device type, and\n"
        "                  values the register table refuses\n");
}

QList<QCommandLineOption> DiffCommand::options() const
{
    return {{"regions", "", "LIST"}, {"only", "", "NAMES"}, {"apply", ""}, {"force", ""},
            {"against-id", "", "N"}};
}

int DiffCommand::run(CommandContext &ctx) const
{
    if (ctx.isSet("against-id")) {
        if (!ctx.positional().isEmpty())
            return ctx.fail(ExitUsage, QStringLiteral("diff takes a FILE or --against-id, "
                                                      "not both"));
        return runAgainstId(ctx);
    }
    if (ctx.positional().isEmpty())
        return ctx.fail(ExitUsage, QStringLiteral("diff needs a FILE or --against-id N"));
    const QString path = ctx.positional().at(0);
    QJsonObject document;
    QString error;
    QList<int> present;
    if (!ConfigDocument::readFile(path, &document, &error)
        || !ConfigDocument::regionsPresent(document, &present, &error))
        return ctx.fail(ExitUsage, CliFormat::aboutFile(path, error));
    QList<int> chosen = present;
    if (ctx.isSet("regions")
        && !CommandContext::parseRegions(ctx.value("regions"), &chosen, &error))
        return ctx.fail(ExitUsage, error);
    // The entries an import would write are the ones compared.
    ConfigImportPlan plan = ConfigDocument::plan(document, chosen);
    QJsonObject result{{"command", ctx.command()}, {"file", path}};
    if (ctx.isSet("force") && !ctx.isSet("apply"))
        return ctx.fail(ExitUsage, QStringLiteral("--force goes with --apply"));
    if (!ctx.checkPlan(plan, &result, false) && plan.refused.isEmpty())
        return ctx.fail(ExitMismatch,
                        QStringLiteral("%1: nothing to compare: the chosen regions hold no "
                                       "entry that an import would write").arg(path),
                        result);
    if (ctx.isSet("only") && !selectEntries(ctx.value("only"), &plan, &error))
        return ctx.fail(ExitUsage, CliFormat::aboutFile(path, error), result);

    return compareDevice(ctx, document, path, plan, result, QStringLiteral("cli diff --apply"));
}

int DiffCommand::compareDevice(CommandContext &ctx, const QJsonObject &document,
                               const QString &path, const ConfigImportPlan &plan,
                               QJsonObject result, const QString &writePath) const
{
    int rc = 0;
    if (ctx.isSet("apply") && !ctx.prepareWrites(writePath, &rc))
        return rc;
    DeviceLink link(ctx.link());
    if (!ctx.openLink(&link, &rc))
        return rc;
    TarvikDataModel image;
    if (!CommandContext::readRegions(&link, CommandContext::touchedRegions(plan), &image))
        return ctx.fail(link.failureCode(), link.failure());

    // The words are compared whatever the table thinks of them; a value it refuses,
    // on either side, is named and fails the run even where both sides agree.
    const QList<ParameterDifference> entries = ParameterComparison::withPlan(plan, &image, true);
    QList<ParameterDifference> differing;
    QJsonArray differences;
    QJsonArray refused;
    for (const ParameterDifference &d : entries) {
        if (d.differs()) {
            differing << d;
            differences.append(DifferenceText::toJson(d));
        }
        if (d.refused())
            refused.append(DifferenceText::toJson(d));
        if (d.differs() || d.refused())
            ctx.print(QStringLiteral("%1 (%2): %3")
                          .arg(DifferenceText::name(d), d.entryKey, DifferenceText::text(d)));
    }
    const int compared = int(entries.size());
    result.insert("compared", compared);
    result.insert("differences", differences);
    result.insert("refused", refused);
    if (ctx.isSet("apply") && !differing.isEmpty()) {
        if (!ctx.checkDeviceType(document, path, &rc))
            return rc;
        return apply(ctx, &link, differing, result);
    }
    if (!differences.isEmpty() || !refused.isEmpty()) {
        QStringList parts;
        if (!differences.isEmpty())
            parts << QStringLiteral("%1 of %2 %3 %4")
                         .arg(differences.size())
                         .arg(compared)
                         .arg(compared == 1 ? "entry" : "entries")
                         .arg(differences.size() == 1 ? "differs" : "differ");
        if (!refused.isEmpty())
            parts << QStringLiteral("%1 %2 a value the register table refuses")
                         .arg(refused.size())
                         .arg(refused.size() == 1 ? "entry holds" : "entries hold");
        return ctx.fail(ExitMismatch, parts.join(QStringLiteral("; ")), result);
    }
    result.insert("ok", true);
    if (ctx.json())
        ctx.printJson(result);
    ctx.print(QStringLiteral("no differences in %1 %2")
                  .arg(compared)
                  .arg(compared == 1 ? "entry" : "entries"));
    return ExitSuccess;
}

int DiffCommand::runAgainstId(CommandContext &ctx) const
{
    bool ok = false;
    const int other = ctx.value("against-id").trimmed().toInt(&ok);
    const int id = ctx.link().id;
    if (!ok || other < DeviceIdList::FirstId || other > DeviceIdList::LastId)
        return ctx.fail(ExitUsage, QStringLiteral("--against-id expects an id 1..247"));
    if (other == id)
        return ctx.fail(ExitUsage, QStringLiteral("--against-id names the device of --id "
                                                  "itself (%1)").arg(id));
    if (ctx.isSet("apply") || ctx.isSet("force"))
        return ctx.fail(ExitUsage, QStringLiteral("--apply and --force go with a FILE, not "
                                                  "with --against-id"));
    QList<int> chosen = CommandContext::fileRegions();
    QString error;
    if (ctx.isSet("regions")
        && !CommandContext::parseRegions(ctx.value("regions"), &chosen, &error))
        return ctx.fail(ExitUsage, error);

    DeviceLink link(ctx.link());
    int rc = 0;
    if (!ctx.openLink(&link, &rc))
        return rc;
    // Both devices over the one line: the other first, then the device of --id.
    TarvikDataModel otherImage;
    link.setDeviceId(other);
    if (!CommandContext::readRegions(&link, chosen, &otherImage))
        return ctx.fail(link.failureCode(), link.failure());
    ConfigImportPlan plan = ConfigDocument::plan(
        ConfigDocument::build(&otherImage, chosen, QDateTime::currentDateTimeUtc()), chosen);
    // Each device holds its own id: that differs on every line and says nothing.
    const auto ownId = [](const ConfigWrite &w) {
        return w.address <= RegisterMap::SlaveId
               && w.address + int(w.values.size()) > RegisterMap::SlaveId;
    };
    plan.writes.removeIf(ownId);
    for (int i = int(plan.refused.size()) - 1; i >= 0; --i) {
        if (ownId(plan.refused.at(i))) {
            plan.refused.removeAt(i);
            plan.refusedReasons.removeAt(i);
        }
    }
    QJsonObject result{{"command", ctx.command()}, {"id", id}, {"against_id", other}};
    if (ctx.isSet("only") && !selectEntries(ctx.value("only"), &plan, &error))
        return ctx.fail(ExitUsage, error, result);
    TarvikDataModel image;
    link.setDeviceId(id);
    if (!CommandContext::readRegions(&link, CommandContext::touchedRegions(plan), &image))
        return ctx.fail(link.failureCode(), link.failure());

    const QList<ParameterDifference> entries = ParameterComparison::withPlan(plan, &image, true);
    QJsonArray differences;
    for (const ParameterDifference &d : entries) {
        if (!d.differs())
            continue;
        differences.append(againstJson(d));
        ctx.print(QStringLiteral("%1 (%2): %3")
                      .arg(DifferenceText::name(d), d.entryKey, againstText(d, id, other)));
    }
    const int compared = int(entries.size());
    result.insert("compared", compared);
    result.insert("differences", differences);
    if (!differences.isEmpty())
        return ctx.fail(ExitMismatch,
                        QStringLiteral("%1 of %2 %3 between id %4 and id %5")
                            .arg(differences.size())
                            .arg(CliFormat::counted(compared, "entry", "entries"))
                            .arg(QLatin1String(differences.size() == 1 ? "differs"
                                                                       : "differ"))
                            .arg(id)
                            .arg(other),
                        result);
    result.insert("ok", true);
    if (ctx.json())
        ctx.printJson(result);
    ctx.print(QStringLiteral("no differences in %1 between id %2 and id %3")
                  .arg(CliFormat::counted(compared, "entry", "entries"))
                  .arg(id)
                  .arg(other));
    return ExitSuccess;
}

int DiffCommand::apply(CommandContext &ctx, DeviceLink *link,
                       const QList<ParameterDifference> &candidates, QJsonObject result) const
{
    // By import's rules a value the register table refuses is written only when forced.
    const bool force = ctx.isSet("force");
    QList<ParameterDifference> differing;
    QList<ParameterDifference> held;
    for (const ParameterDifference &d : candidates)
        (d.otherRefusal.isEmpty() || force ? differing : held) << d;
    for (const ParameterDifference &d : held)
        ctx.recordRefusal(d.address, d.otherWords, d.otherRefusal);

    // Each entry is written and read back before the next, so the report says what
    // the device holds now, also after a failed write.
    ProgressBar bar(QStringLiteral("apply"));
    EntryWriter writer(link);
    const bool allWritten = writer.write(differing, &bar);

    QJsonArray applied;
    int verified = 0;
    int mismatched = 0;
    int readFailed = -1;
    for (int i = 0; i < differing.size(); ++i) {
        const ParameterDifference &d = differing.at(i);
        const ParameterApplySession::Row &r = writer.rows().at(i);
        QJsonObject row{{"name", DifferenceText::name(d)}, {"entry", d.entryKey},
                        {"address", d.address}};
        QString line;
        if (r.state == ParameterApplySession::Verified
            || r.state == ParameterApplySession::Mismatch)
            row.insert("device_after", CliFormat::wordArray(r.readBack));
        if (r.state == ParameterApplySession::Verified) {
            ++verified;
            row.insert("result", "verified");
            line = QStringLiteral("written and verified");
        } else if (r.state == ParameterApplySession::Mismatch) {
            ++mismatched;
            const QString now = CliFormat::valueText(d.address, r.readBack);
            row.insert("result", "mismatch");
            row.insert("error", QStringLiteral("read back %1").arg(now));
            line = QStringLiteral("written, but read back %1").arg(now);
        } else if (r.written) {
            // Written, but the read-back found nobody to answer it.
            if (readFailed < 0)
                readFailed = i;
            row.insert("result", "written");
            row.insert("error", QStringLiteral("read-back failed: ") + writer.rowFailure(i));
            line = QStringLiteral("written, not verified: the read-back failed");
        } else if (i == writer.failedIndex()) {
            row.insert("result", "failed");
            row.insert("error", writer.failure());
            line = QStringLiteral("failed: ") + writer.failure();
        } else {
            row.insert("result", "not written");
            row.insert("error", QStringLiteral("an earlier entry failed"));
            line = QStringLiteral("not written: an earlier entry failed");
        }
        applied.append(row);
        ctx.print(QStringLiteral("  %1 (%2): %3").arg(DifferenceText::name(d), d.entryKey, line));
    }
    for (const ParameterDifference &d : held) {
        const QString why = QStringLiteral("the register table refuses the file's value (%1)")
                                .arg(d.otherRefusal);
        applied.append(QJsonObject{{"name", DifferenceText::name(d)}, {"entry", d.entryKey},
                                   {"address", d.address}, {"result", "not written"},
                                   {"error", why}});
        ctx.print(QStringLiteral("  %1 (%2): not written: %3 (--force writes it)")
                      .arg(DifferenceText::name(d), d.entryKey, why));
    }
    result.insert("applied", applied);
    result.insert("written", QJsonArray::fromStringList(writer.writtenKeys()));
    result.insert("values_written", writer.valuesWritten());
    result.insert("verified", verified);

    if (!allWritten) {
        const ParameterDifference &d = differing.at(writer.failedIndex());
        return ctx.fail(writer.failureCode(),
                        QStringLiteral("apply stopped at entry %1 (%2): %3")
                            .arg(d.entryKey, DifferenceText::name(d), writer.failure()),
                        result);
    }
    if (readFailed >= 0)
        return ctx.fail(writer.rowCode(readFailed),
                        QStringLiteral("written, but the read-back failed: ")
                            + writer.rowFailure(readFailed),
                        result);
    if (mismatched > 0)
        return ctx.fail(ExitMismatch,
                        QStringLiteral("%1 of %2 %3 on read-back")
                            .arg(mismatched)
                            .arg(CliFormat::counted(differing.size(), "entry", "entries"))
                            .arg(QLatin1String(mismatched == 1 ? "differs" : "differ")),
                        result);
    if (!held.isEmpty())
        return ctx.fail(ExitMismatch,
                        QStringLiteral("%1 of %2 not written: the register table "
                                       "refuses the file's value (--force writes it)")
                            .arg(held.size())
                            .arg(CliFormat::counted(candidates.size(), "differing entry",
                                                    "differing entries")),
                        result);
    result.insert("ok", true);
    if (ctx.json())
        ctx.printJson(result);
    ctx.print(QStringLiteral("applied %1 (%2); verified")
                  .arg(CliFormat::counted(verified, "entry", "entries"),
                       CliFormat::counted(writer.valuesWritten(), "value", "values")));
    return ExitSuccess;
}
