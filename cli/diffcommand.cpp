#include "diffcommand.h"

#include "cliformat.h"
#include "commandcontext.h"
#include "configdocument.h"
#include "devicelink.h"
#include "entrydifference.h"
#include "tarvikdatamodel.h"

#include <QJsonArray>

QString DiffCommand::usage() const
{
    return QStringLiteral("diff FILE [--regions LIST]");
}

QString DiffCommand::summary() const
{
    return QStringLiteral(
        "Compares the device with a configuration file by register name and lists the\n"
        "entries that differ. Exits with 5 when there are differences or nothing to\n"
        "compare.\n"
        "  --regions LIST  only these regions of the file\n");
}

QList<QCommandLineOption> DiffCommand::options() const
{
    return {{"regions", "", "LIST"}};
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
    const ConfigImportPlan plan = ConfigDocument::plan(document, chosen);
    QJsonObject result{{"command", ctx.command()}, {"file", path}};
    if (!ctx.checkPlan(plan, &result))
        return ctx.fail(ExitMismatch,
                        QStringLiteral("%1: nothing to compare: the chosen regions hold no "
                                       "entry that an import would write").arg(path),
                        result);

    DeviceLink link(ctx.link());
    int rc = 0;
    if (!ctx.openLink(&link, &rc))
        return rc;
    TarvikDataModel image;
    if (!CommandContext::readRegions(&link, CommandContext::touchedRegions(plan), &image))
        return ctx.fail(link.failureCode(), link.failure());

    QJsonArray differences;
    for (const EntryDifference &d : EntryDifference::differing(plan, image)) {
        differences.append(d.toJson());
        ctx.print(QStringLiteral("%1 (%2): device %3, file %4")
                      .arg(d.name(), d.write.entryKey,
                           CliFormat::valueText(d.write.address, d.device),
                           CliFormat::valueText(d.write.address, d.file)));
    }
    result.insert("compared", int(plan.writes.size()));
    result.insert("differences", differences);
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
