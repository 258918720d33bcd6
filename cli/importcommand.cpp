#include "importcommand.h"

#include "cliformat.h"
#include "commandcontext.h"
#include "devicelink.h"
#include "differencetext.h"
#include "entrywriter.h"
#include "model/configdocument.h"
#include "model/parametercomparison.h"
#include "model/tarvikdatamodel.h"
#include "progressbar.h"

#include <QJsonArray>

QString ImportCommand::usage() const
{
    return QStringLiteral("import FILE [--regions LIST] [--dry-run] [--force]");
}

QString ImportCommand::summary() const
{
    return QStringLiteral(
        "Writes the file's entries to the device, reads them back and verifies.\n"
        "Exits with 5 when no entry can be written.\n"
        "  --regions LIST  only these regions of the file (default all in the file)\n"
        "  --dry-run       write nothing; list the entries that would change\n"
        "  --force         write a file made for another device type, and values the\n"
        "                  register table refuses\n"
        "Exits with 5 when an entry of the file was not written.\n");
}

QList<QCommandLineOption> ImportCommand::options() const
{
    return {{"regions", "", "LIST"}, {"dry-run", ""}, {"force", ""}};
}

int ImportCommand::run(CommandContext &ctx) const
{
    const QString path = ctx.positional().at(0);
    QJsonObject document;
    QString error;
    QList<int> present;
    if (!ConfigDocument::readFile(path, &document, &error)
        || !ConfigDocument::regionsPresent(document, &present, &error))
        return ctx.fail(ExitUsage, CliFormat::aboutFile(path, error));
    QList<int> chosen = present;
    if (ctx.isSet("regions")) {
        if (!CommandContext::parseRegions(ctx.value("regions"), &chosen, &error))
            return ctx.fail(ExitUsage, error);
        for (int r : chosen)
            if (!present.contains(r))
                ctx.warn(QStringLiteral("region %1 is not in the file").arg(
                    ConfigDocument::regionKey(r)));
    }
    ConfigImportPlan plan = ConfigDocument::plan(document, chosen);
    int rc = 0;
    if (!ctx.applyImportRules(document, path, &plan, &rc))
        return rc;
    QJsonObject result{{"command", ctx.command()}, {"file", path}};
    if (!ctx.checkPlan(plan, &result))
        return ctx.fail(ExitMismatch,
                        QStringLiteral("%1: nothing to import: the chosen regions hold no "
                                       "entry that can be written").arg(path),
                        result);

    const bool dryRun = ctx.isSet("dry-run");
    if (!dryRun) {
        if (!ctx.prepareWrites(QStringLiteral("cli import"), &rc))
            return rc;
        // The values the register table refused are in the history as refused.
        for (int i = 0; i < plan.refused.size(); ++i) {
            const ConfigWrite &w = plan.refused.at(i);
            QVector<quint16> words;
            for (int v : w.values)
                words << quint16(v);
            ctx.recordRefusal(w.address, words, plan.refusedReasons.value(i));
        }
    }
    DeviceLink link(ctx.link());
    if (!ctx.openLink(&link, &rc))
        return rc;
    if (dryRun) {
        // Regions with writes, read whole for the comparison.
        TarvikDataModel before;
        if (!CommandContext::readRegions(&link, CommandContext::touchedRegions(plan), &before))
            return ctx.fail(link.failureCode(), link.failure(), result);
        QJsonArray changes;
        for (const ParameterDifference &d : ParameterComparison::differing(
                 ParameterComparison::withPlan(plan, &before, false))) {
            changes.append(DifferenceText::toJson(d));
            ctx.print(QStringLiteral("would write %1 %2: %3 -> %4")
                          .arg(d.entryKey, DifferenceText::name(d),
                               CliFormat::valueText(d.address, d.deviceWords),
                               CliFormat::valueText(d.address, d.otherWords)));
        }
        ctx.print(QStringLiteral("%1 of %2 would change (nothing written)")
                      .arg(changes.size())
                      .arg(CliFormat::counted(plan.writes.size(), "entry", "entries")));
        result.insert("ok", true);
        result.insert("dry_run", true);
        result.insert("changes", changes);
        if (ctx.json())
            ctx.printJson(result);
        return ExitSuccess;
    }

    // Every entry is written and read back before the next.
    QList<ParameterDifference> entries;
    for (const ConfigWrite &w : plan.writes)
        entries << ParameterComparison::fromWrite(w);
    ProgressBar bar(QStringLiteral("import"));
    EntryWriter writer(&link);
    const bool allWritten = writer.write(entries, &bar);
    const QJsonArray written = QJsonArray::fromStringList(writer.writtenKeys());
    const int values = writer.valuesWritten();
    result.insert("written", written);
    result.insert("values_written", values);
    if (!allWritten) {
        const ConfigWrite &w = plan.writes.at(writer.failedIndex());
        result.insert("failed_entry", w.entryKey);
        ctx.print(QStringLiteral("written before the failure: %1, %2")
                      .arg(CliFormat::counted(written.size(), "entry", "entries"),
                           CliFormat::counted(values, "value", "values")));
        for (const QString &e : writer.writtenKeys())
            ctx.print(QStringLiteral("  %1").arg(e));
        return ctx.fail(writer.failureCode(),
                        QStringLiteral("import stopped at entry %1 (%2): %3")
                            .arg(w.entryKey, CliFormat::registerName(w.address),
                                 writer.failure()),
                        result);
    }

    QJsonArray mismatches;
    for (int i = 0; i < writer.rows().size(); ++i) {
        const ParameterApplySession::Row &r = writer.rows().at(i);
        if (r.state == ParameterApplySession::Failed)
            return ctx.fail(writer.rowCode(i),
                            QStringLiteral("written, but the read-back failed: ")
                                + writer.rowFailure(i),
                            result);
        if (r.state != ParameterApplySession::Mismatch)
            continue;
        // The row's entry holds the words read back as the device's.
        const ParameterDifference &d = r.entry;
        mismatches.append(DifferenceText::toJson(d));
        ctx.warn(QStringLiteral("%1 %2: file %3, device %4")
                     .arg(d.entryKey, DifferenceText::name(d),
                          CliFormat::valueText(d.address, d.otherWords),
                          CliFormat::valueText(d.address, d.deviceWords)));
    }
    result.insert("mismatches", mismatches);
    if (!mismatches.isEmpty()) {
        ctx.print(QStringLiteral("imported %1 (%2)")
                      .arg(CliFormat::counted(written.size(), "entry", "entries"),
                           CliFormat::counted(values, "value", "values")));
        return ctx.fail(ExitMismatch,
                        QStringLiteral("%1 of %2 %3 on read-back")
                            .arg(mismatches.size())
                            .arg(CliFormat::counted(written.size(), "entry", "entries"))
                            .arg(QLatin1String(mismatches.size() == 1 ? "differs"
                                                                      : "differ")),
                        result);
    }
    const QString done = QStringLiteral("imported %1 (%2); verified")
                             .arg(CliFormat::counted(written.size(), "entry", "entries"),
                                  CliFormat::counted(values, "value", "values"));
    // Whatever the file holds and was not written leaves the device short of the file.
    if (!plan.errors.isEmpty()) {
        ctx.print(done);
        return ctx.fail(ExitMismatch,
                        QStringLiteral("%1 %2 of the file not written (see above)%3")
                            .arg(plan.errors.size())
                            .arg(plan.errors.size() == 1 ? "entry" : "entries")
                            .arg(plan.refused.isEmpty()
                                     ? QString()
                                     : QStringLiteral("; --force writes the values the "
                                                      "register table refuses")),
                        result);
    }
    result.insert("ok", true);
    if (ctx.json())
        ctx.printJson(result);
    ctx.print(done);
    return ExitSuccess;
}
