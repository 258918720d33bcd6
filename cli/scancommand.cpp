#include "scancommand.h"

#include "commandcontext.h"
#include "devicescanner.h"
#include "progressbar.h"

#include <QJsonArray>

QString ScanCommand::usage() const
{
    return QStringLiteral("scan [--ids A-B] [--all-bauds]");
}

QString ScanCommand::summary() const
{
    return QStringLiteral(
        "Finds the devices on a bus. Over a serial line: the ids of the range at the\n"
        "line setting given or, with --all-bauds, at each of the device's seven baud\n"
        "rates and four data formats. Over TCP or RTU-over-TCP: the ids of the range.\n"
        "Prints id, line settings, product model, product ID and driver version of each\n"
        "device found. Exits with 3 when none answered. Each id is asked with a short\n"
        "timeout (probe_timeout_ms in the JSON output); --timeout gives a longer one for\n"
        "devices slow to answer.\n"
        "  --ids A-B       ids to probe (default 1-247)\n"
        "  --all-bauds     every rate and data format the device supports\n");
}

QList<QCommandLineOption> ScanCommand::options() const
{
    return {{"ids", "", "A-B"}, {"all-bauds", ""}};
}

int ScanCommand::run(CommandContext &ctx) const
{
    const LinkSettings &link = ctx.link();
    int firstId = 0;
    int lastId = 0;
    int exitCode = 0;
    if (!ctx.idRange(&firstId, &lastId, &exitCode))
        return exitCode;
    const bool allBauds = ctx.isSet("all-bauds");
    if (allBauds && link.kind != LinkSettings::Rtu)
        return ctx.fail(ExitUsage, QStringLiteral("--all-bauds applies to --rtu only"));

    DeviceScanner scanner(link, firstId, lastId);
    scanner.setAllLineSettings(allBauds);
    if (link.timeoutGiven)
        scanner.setProbeTimeoutMs(link.timeoutMs);
    ProgressBar bar(QStringLiteral("scan"));
    scanner.setProgressHandler([&bar](int done, int total, const LinkSettings &line) {
        bar.update(done, total, line.lineText());
    });
    QList<DeviceScanner::Hit> hits;
    const bool ok = scanner.run(&hits);
    bar.finish();
    if (!ok)
        return ctx.fail(scanner.failureCode(), scanner.failure());

    QJsonArray devices;
    for (const DeviceScanner::Hit &h : hits) {
        QJsonObject d;
        d.insert("id", h.id);
        if (h.line.kind == LinkSettings::Rtu) {
            d.insert("baud", h.line.baudRate);
            d.insert("parity", QString(QChar(h.line.parity)));
            d.insert("data_bits", h.line.dataBits);
            d.insert("stop_bits", h.line.stopBits);
        }
        d.insert("line", h.line.lineText());
        d.insert("model", h.model);
        d.insert("product_id", h.productId);
        d.insert("driver_version", h.driverVersion);
        if (!h.error.isEmpty())
            d.insert("error", h.error);
        devices.append(d);
        ctx.print(QStringLiteral("id %1  %2  model \"%3\"  product ID %4  driver %5%6")
                      .arg(h.id).arg(h.line.lineText(), h.model, h.productId, h.driverVersion,
                           h.error.isEmpty() ? QString() : QStringLiteral("  (") + h.error + ')'));
    }
    QJsonObject o;
    o.insert("command", ctx.command());
    o.insert("first_id", firstId);
    o.insert("last_id", lastId);
    o.insert("probe_timeout_ms", scanner.probeTimeoutMs());
    o.insert("devices", devices);
    const QList<int> &gateway = scanner.gatewayIds();
    o.insert("gateway_ids", int(gateway.size()));
    if (hits.isEmpty()) {
        ctx.print(QStringLiteral("0 devices found"));
        if (!gateway.isEmpty()) {
            o.insert("gateway", true);
            return ctx.fail(ExitConnection,
                            QStringLiteral("a gateway without devices: it answered for %1 of "
                                           "%2 ids with exception 0A/0B (no device behind it "
                                           "responds)")
                                .arg(gateway.size()).arg(lastId - firstId + 1),
                            o);
        }
        return ctx.fail(ExitConnection, QStringLiteral("no device answered"), o);
    }
    if (!gateway.isEmpty())
        ctx.print(QStringLiteral("%1 other id%2 answered by the gateway only (exception 0A/0B)")
                      .arg(gateway.size()).arg(gateway.size() == 1 ? "" : "s"));
    o.insert("ok", true);
    if (ctx.json())
        ctx.printJson(o);
    ctx.print(QStringLiteral("%1 device%2 found").arg(hits.size())
                  .arg(hits.size() == 1 ? "" : "s"));
    return ExitSuccess;
}
