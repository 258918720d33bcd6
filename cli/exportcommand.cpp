#include "exportcommand.h"

#include "cliformat.h"

#include "commandcontext.h"
#include "devicelink.h"
#include "model/configdocument.h"
#include "model/filesaver.h"
#include "model/tarvikdatamodel.h"
#include "progressbar.h"

#include <QDateTime>
#include <QJsonArray>

QString ExportCommand::usage() const
{
    return QStringLiteral("export FILE [--regions LIST]");
}

QString ExportCommand::summary() const
{
    return QStringLiteral(
        "Reads the regions from the device and writes a configuration file.\n"
        "  --regions LIST  comma-separated region numbers, e.g. 0x05,0x07 (default all)\n");
}

QList<QCommandLineOption> ExportCommand::options() const
{
    return {{"regions", "", "LIST"}};
}

int ExportCommand::run(CommandContext &ctx) const
{
    QList<int> regions = CommandContext::fileRegions();
    QString error;
    if (ctx.isSet("regions")
        && !CommandContext::parseRegions(ctx.value("regions"), &regions, &error))
        return ctx.fail(ExitUsage, error);
    const QString path = ctx.positional().at(0);
    // A target that cannot take the file is known before the device is read for it.
    if (!FileSaver::canSave(path, &error))
        return ctx.fail(ExitUsage, CliFormat::aboutFile(path, error));

    DeviceLink link(ctx.link());
    int rc = 0;
    if (!ctx.openLink(&link, &rc))
        return rc;
    TarvikDataModel image;
    ProgressBar bar(QStringLiteral("export"));
    for (int i = 0; i < regions.size(); ++i) {
        bar.update(i, regions.size(), ConfigDocument::regionKey(regions.at(i)));
        if (!CommandContext::readRegions(&link, {regions.at(i)}, &image))
            return ctx.fail(link.failureCode(), link.failure());
    }
    bar.finish();
    const ConfigFileResult result =
        ConfigDocument::exportToFile(path, &image, regions, QDateTime::currentDateTime());
    if (!result.success)
        return ctx.fail(ExitUsage, CliFormat::aboutFile(path, result.message));
    QStringList keys;
    for (int r : regions)
        keys << ConfigDocument::regionKey(r);
    if (ctx.json())
        ctx.printJson(QJsonObject{{"ok", true}, {"command", ctx.command()}, {"file", path},
                                  {"regions", QJsonArray::fromStringList(keys)},
                                  {"values", result.total}});
    ctx.print(QStringLiteral("exported %1 of %2 %3 to %4")
                  .arg(CliFormat::counted(result.total, "value", "values"),
                       QLatin1String(keys.size() == 1 ? "region" : "regions"),
                       keys.join(QLatin1Char(',')), path));
    return ExitSuccess;
}
