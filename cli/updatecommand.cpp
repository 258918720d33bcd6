#include "updatecommand.h"

#include "cliformat.h"
#include "comm/rtuconnectparam.h"
#include "commandcontext.h"
#include "deviceupdatelink.h"
#include "firmwaresend.h"
#include "interruptguard.h"
#include "registertext.h"
#include "transfer/firmwareupdateflow.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr int DefaultBaud = 115200;
constexpr int DefaultBootLoaderWaitS = 10;
constexpr int MaxBootLoaderWaitS = 600;
constexpr int ReconnectMs = 30000;

// Passes Ctrl-C on to the flow's waiting steps (the wait for the boot loader and the
// reconnection), which block the main thread.
class InterruptWatch
{
public:
    explicit InterruptWatch(FirmwareUpdateFlow *flow)
        : m_thread([this, flow] {
              while (!m_done) {
                  if (InterruptGuard::raised() && !m_seen) {
                      m_seen = true;
                      flow->requestStop();
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          })
    {
    }
    ~InterruptWatch()
    {
        m_done = true;
        m_thread.join();
    }
    bool seen() const { return m_seen || InterruptGuard::raised(); }

private:
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_seen{false};
    std::thread m_thread;
};

QString words(int addr, const QVector<quint16> &w)
{
    return CliFormat::valueText(addr, w);
}

} // namespace

QString UpdateCommand::usage() const
{
    return QStringLiteral("update FIRMWARE [--port DEVICE] [--baud N] [--backup-dir DIR] "
                          "[--restart-first [--bootloader-wait S]] [--restore]");
}

QString UpdateCommand::summary() const
{
    return QStringLiteral(
        "Sends a firmware file to the device's boot loader with YMODEM and keeps the\n"
        "parameters. With connection options it first reads the device's identity and\n"
        "saves a backup of every parameter region (DIR/SERIAL-yyyyMMdd-hhmmss.cfg);\n"
        "after the transfer it reconnects (up to 30 s), shows the old and new driver\n"
        "version and compares the parameters with the backup. The device must be in its\n"
        "boot loader for the transfer. Without connection options it only transfers.\n"
        "Exits with 5 when parameters differ from the backup and were not restored.\n"
        "  --port DEVICE   serial line of the boot loader (default: the --rtu line;\n"
        "                  needed with --tcp and --rot)\n"
        "  --baud N        baud rate without connection options (default 115200)\n"
        "  --backup-dir DIR  where the backup goes (default: backups)\n"
        "  --restart-first   send the software restart command and wait for the boot\n"
        "                    loader to ask for the file\n"
        "  --bootloader-wait S  how long to wait for it (default 10)\n"
        "  --restore       write the differing parameters back, verify them and store\n"
        "                  them in the device's power-off storage\n");
}

QList<QCommandLineOption> UpdateCommand::options() const
{
    return {{"port", "", "DEVICE"},         {"baud", "", "N"},
            {"backup-dir", "", "DIR"},      {"restart-first", ""},
            {"bootloader-wait", "", "S"},   {"restore", ""}};
}

int UpdateCommand::run(CommandContext &ctx) const
{
    const QString path = ctx.positional().at(0);
    const LinkSettings &settings = ctx.link();
    const bool connected = settings.kind != LinkSettings::None;
    if (!connected) {
        for (const char *name : {"backup-dir", "restart-first", "restore"})
            if (ctx.isSet(name))
                return ctx.fail(ExitUsage, QStringLiteral("--%1 needs connection options "
                                                          "(--rtu, --tcp or --rot)")
                                               .arg(QLatin1String(name)));
    }
    if (ctx.isSet("bootloader-wait") && !ctx.isSet("restart-first"))
        return ctx.fail(ExitUsage, QStringLiteral("--bootloader-wait goes with --restart-first"));
    int waitS = DefaultBootLoaderWaitS;
    if (ctx.isSet("bootloader-wait")) {
        const std::optional<int> s =
            RegisterText::parseNumber(ctx.value("bootloader-wait"), 1, MaxBootLoaderWaitS);
        if (!s)
            return ctx.fail(ExitUsage, QStringLiteral("--bootloader-wait expects 1..%1 seconds")
                                           .arg(MaxBootLoaderWaitS));
        waitS = *s;
    }
    QString port = ctx.value("port");
    int baud = DefaultBaud;
    if (settings.kind == LinkSettings::Rtu) {
        baud = settings.baudRate;
        if (port.isEmpty())
            port = settings.device;
    } else if (ctx.isSet("baud")) {
        const std::optional<int> b = RegisterText::parseNumber(ctx.value("baud"), 50, 4000000);
        if (!b)
            return ctx.fail(ExitUsage, QStringLiteral("--baud expects a baud rate"));
        baud = *b;
    }
    if (port.isEmpty())
        return ctx.fail(ExitUsage, QStringLiteral("update needs --port DEVICE, the boot "
                                                  "loader's serial line"));

    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!QFileInfo(path).isFile() || !file.open(QFile::ReadOnly) || !hash.addData(&file))
        return ctx.fail(ExitUsage, QStringLiteral("cannot read %1").arg(path));
    const qint64 size = file.size();
    file.close();
    const QString md5 = QString::fromLatin1(hash.result().toHex());
    ctx.print(QStringLiteral("file %1, %2 bytes, MD5 %3").arg(path).arg(size).arg(md5));
    QJsonObject result{{"command", ctx.command()}, {"file", path}, {"size", size},
                       {"md5", md5}, {"port", port}, {"baud", baud}};

    DeviceUpdateLink link(settings);
    FirmwareUpdateFlow flow;
    InterruptGuard guard;
    InterruptWatch watch(&flow);
    QString kept;
    const auto linkCode = [&](ExitCode otherwise) {
        return link.failureCode() != ExitSuccess ? link.failureCode() : otherwise;
    };

    if (connected) {
        flow.setLink(&link);
        const QString dir = ctx.isSet("backup-dir") ? ctx.value("backup-dir")
                                                    : QStringLiteral("backups");
        if (!flow.backup(dir))
            return ctx.fail(linkCode(ExitUsage),
                            flow.errorString() + QStringLiteral("; nothing was sent"), result);
        const FirmwareUpdateFlow::Identity before = flow.identityBefore();
        result.insert("backup", flow.backupPath());
        result.insert("serial_number", before.serialNumber);
        result.insert("driver_before", before.driverVersion);
        kept = QStringLiteral("; the backup is kept at %1").arg(flow.backupPath());
        ctx.print(QStringLiteral("device %1, driver %2: parameters backed up to %3")
                      .arg(before.serialNumber.isEmpty() ? before.productId
                                                         : before.serialNumber,
                           before.driverVersion, flow.backupPath()));
    }
    if (watch.seen())
        return ctx.fail(ExitTransfer,
                        InterruptGuard::message(QStringLiteral("nothing was sent")) + kept,
                        result);
    if (ctx.isSet("restart-first")) {
        if (!flow.restartIntoBootLoader())
            return ctx.fail(linkCode(ExitDevice), flow.errorString() + kept, result);
        ctx.print(QStringLiteral("restart command sent; waiting up to %1 s for the boot "
                                 "loader on %2").arg(waitS).arg(port));
        if (!flow.waitForBootLoader(RTUConnectParam::systemPortName(port), baud,
                                    waitS * 1000))
            return ctx.fail(watch.seen() ? ExitTransfer : ExitConnection,
                            flow.errorString() + kept, result);
    } else {
        // The transfer takes the serial line over.
        link.close();
        ctx.print(QStringLiteral("the device must be in its boot loader: the transfer "
                                 "waits for it to ask for the file on %1").arg(port));
    }

    if (watch.seen())
        return ctx.fail(ExitTransfer,
                        InterruptGuard::message(QStringLiteral("nothing was sent")) + kept,
                        result);
    const FirmwareSend::Result sent = FirmwareSend::run(path, port, baud);
    if (!sent.started)
        return ctx.fail(ExitConnection, sent.error + kept, result);
    if (sent.status != Ymodem::Finished)
        return ctx.fail(ExitTransfer,
                        (sent.interrupted
                             ? InterruptGuard::message(QStringLiteral(
                                   "the transfer was cancelled and the receiver told to stop"))
                             : QStringLiteral("transfer failed: ") + sent.error)
                            + kept + (connected ? QStringLiteral("; nothing was restored")
                                                : QString()),
                        result);
    result.insert("transfer", sent.confirmed ? QStringLiteral("finished")
                                             : QStringLiteral("finished; closing block not "
                                                              "confirmed"));
    ctx.print(QStringLiteral("transfer finished"));
    if (!connected) {
        result.insert("ok", true);
        if (ctx.json())
            ctx.printJson(result);
        return ExitSuccess;
    }

    ctx.print(QStringLiteral("waiting up to %1 s for the device").arg(ReconnectMs / 1000));
    if (!flow.reconnect(ReconnectMs))
        return ctx.fail(linkCode(ExitConnection), flow.errorString() + kept, result);
    const QString before = flow.identityBefore().driverVersion;
    const QString after = flow.identityAfter().driverVersion;
    result.insert("driver_after", after);
    ctx.print(QStringLiteral("driver version: %1 -> %2").arg(before, after));
    if (!flow.compare())
        return ctx.fail(linkCode(ExitDevice), flow.errorString() + kept, result);

    const QList<FirmwareUpdateFlow::Difference> differences = flow.differences();
    QJsonArray listed;
    for (const FirmwareUpdateFlow::Difference &d : differences) {
        listed.append(QJsonObject{{"name", d.name}, {"address", d.address},
                                  {"backup", CliFormat::wordArray(d.backup)},
                                  {"device", CliFormat::wordArray(d.current)},
                                  {"backup_text", words(d.address, d.backup)},
                                  {"device_text", words(d.address, d.current)}});
        ctx.print(QStringLiteral("  %1 (%2): backup %3, device now %4")
                      .arg(d.name, RegisterText::address(d.address),
                           words(d.address, d.backup), words(d.address, d.current)));
    }
    result.insert("differences", listed);
    if (differences.isEmpty()) {
        result.insert("ok", true);
        if (ctx.json())
            ctx.printJson(result);
        ctx.print(QStringLiteral("parameters unchanged"));
        return ExitSuccess;
    }
    if (!ctx.isSet("restore"))
        return ctx.fail(ExitMismatch,
                        QStringLiteral("updated, but %1 %2 from the backup "
                                       "(--restore writes them back)")
                                .arg(CliFormat::counted(differences.size(), "parameter",
                                                        "parameters"),
                                     QLatin1String(differences.size() == 1 ? "differs"
                                                                           : "differ"))
                            + kept,
                        result);

    const FirmwareUpdateFlow::RestoreResult restored = flow.restore(differences, true);
    result.insert("restored", restored.restored);
    result.insert("stored", restored.stored);
    result.insert("restore_failed", QJsonArray::fromStringList(restored.failed));
    for (const QString &f : restored.failed)
        ctx.warn(QStringLiteral("not restored: ") + f);
    if (!restored.failed.isEmpty())
        return ctx.fail(ExitMismatch,
                        QStringLiteral("%1 of %2 restored and verified; the rest "
                                       "failed")
                                .arg(restored.restored)
                                .arg(CliFormat::counted(differences.size(), "parameter",
                                                        "parameters"))
                            + kept,
                        result);
    result.insert("ok", true);
    if (ctx.json())
        ctx.printJson(result);
    ctx.print(QStringLiteral("restored %1, verified and stored in power-off storage")
                  .arg(CliFormat::counted(restored.restored, "parameter", "parameters")));
    return ExitSuccess;
}
