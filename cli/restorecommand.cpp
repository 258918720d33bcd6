#include "restorecommand.h"

#include "commandcontext.h"
#include "devicelink.h"
#include "historycommand.h"
#include "model/configdocument.h"
#include "model/devicefinder.h"
#include "shell/historyasof.h"
#include "shell/historystore.h"

#include <QDateTime>

QString RestoreCommand::usage() const
{
    return QStringLiteral("restore --as-of T [--device PRODUCT_ID] [--regions LIST] [--apply]");
}

QString RestoreCommand::summary() const
{
    return QStringLiteral(
        "Compares the device with its parameters as they were at time T, taken from the\n"
        "write history: the last snapshot kept at or before T with the writes after it\n"
        "up to T. Without --apply nothing is written: the entries that differ are\n"
        "listed as diff lists them (exit 5 when some differ). --apply writes them with\n"
        "read-back, recorded in the history as \"restore\"; it exits as diff --apply.\n"
        "  --as-of T            2027-01-03, 2027-01-03T08:00 (local time unless Z or an\n"
        "                       offset is given), or 30m, 2h, 7d ago\n"
        "  --device PRODUCT_ID  the history of this product (default: the connected\n"
        "                       device's own)\n"
        "  --regions LIST       only these regions (default all of configuration files)\n"
        "  --apply              write the entries that differ\n");
}

QList<QCommandLineOption> RestoreCommand::options() const
{
    return {{"as-of", "", "T"}, {"device", "", "PRODUCT_ID"}, {"regions", "", "LIST"},
            {"apply", ""}};
}

int RestoreCommand::run(CommandContext &ctx) const
{
    if (!ctx.isSet("as-of"))
        return ctx.fail(ExitUsage, QStringLiteral("restore needs --as-of T"));
    const QDateTime asOf =
        HistoryCommand::parseTime(ctx.value("as-of"), QDateTime::currentDateTimeUtc());
    if (!asOf.isValid())
        return ctx.fail(ExitUsage, QStringLiteral("--as-of expects a time such as "
                                                  "2027-01-03T08:00 or 2h"));
    QList<int> regions = CommandContext::fileRegions();
    QString error;
    if (ctx.isSet("regions") && !CommandContext::parseRegions(ctx.value("regions"), &regions,
                                                              &error))
        return ctx.fail(ExitUsage, error);
    int rc = 0;
    HistoryStore *store = ctx.history(&rc);
    if (!store)
        return rc;

    // Whose history: the one named, or the connected device's own product ID.
    QString productId = ctx.value("device").trimmed();
    if (productId.isEmpty()) {
        DeviceLink link(ctx.link());
        if (!ctx.openLink(&link, &rc))
            return rc;
        DeviceFinder::Hit hit;
        QVector<quint16> identity;
        if (!link.read(DeviceFinder::identityFirst(), DeviceFinder::identityCount(), &identity))
            return ctx.fail(link.failureCode(), link.failure());
        hit.identity = identity;
        productId = hit.productId();
    }
    const HistoryAsOf point = HistoryAsOf::compute(*store, productId, asOf);
    if (!point.found)
        return ctx.fail(ExitUsage,
                        QStringLiteral("the history holds no snapshot of %1 at or before %2")
                            .arg(productId, asOf.toString(Qt::ISODate)));
    const QJsonObject document = ConfigDocument::build(point.words, regions, asOf);
    const ConfigImportPlan plan = ConfigDocument::plan(document, regions);
    const QString label = QStringLiteral("%1 as of %2").arg(productId,
                                                            asOf.toString(Qt::ISODate));
    ctx.print(QStringLiteral("%1: snapshot of %2, %3 write(s) after it")
                  .arg(label, point.base.timeUtc.toString(Qt::ISODate))
                  .arg(point.writesApplied));
    QJsonObject result{{"command", ctx.command()}, {"product_id", productId},
                       {"as_of", asOf.toString(Qt::ISODate)},
                       {"snapshot", point.base.timeUtc.toString(Qt::ISODate)},
                       {"writes_applied", point.writesApplied}};
    if (!ctx.checkPlan(plan, &result, false) && plan.refused.isEmpty())
        return ctx.fail(ExitMismatch, QStringLiteral("%1: nothing to compare").arg(label),
                        result);
    return compareDevice(ctx, document, label, plan, result, QStringLiteral("restore"));
}
