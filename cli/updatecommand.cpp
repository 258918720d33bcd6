#include "updatecommand.h"

#include "cliformat.h"
#include "comm/rtuconnectparam.h"
#include "commandcontext.h"
#include "deviceupdatelink.h"
#include "interruptguard.h"
#include "progressbar.h"
#include "registertext.h"
#include "transfer/firmwareupdateflow.h"

#include <QCryptographicHash>
#include <QEventLoop>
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
// How long the closing block may go unanswered once the receiver confirmed the file.
constexpr int ClosingWaitMs = 3000;

// Passes Ctrl-C on to the flow: a waiting step (the boot loader, the reconnection) ends,
// a running transfer is cancelled on the line, and nothing further is sent.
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
    // The firmware itself is a change: a read-only station sends none of it.
    const QString refused = ctx.writesRefused();
    if (!refused.isEmpty())
        return ctx.fail(ExitRefused, QStringLiteral("update refused: %1").arg(refused));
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

    int rc = 0;
    if (connected && !ctx.prepareWrites(QStringLiteral("cli update"), &rc))
        return rc;
    DeviceUpdateLink link(settings);
    FirmwareUpdateFlow flow;
    if (connected)
        flow.setLink(&link);
    FirmwareUpdateFlow::Options options;
    options.firmwarePath = path;
    options.portName = RTUConnectParam::systemPortName(port);
    options.baudRate = baud;
    options.restartFirst = ctx.isSet("restart-first");
    options.backupDirectory = ctx.isSet("backup-dir") ? ctx.value("backup-dir")
                                                      : QStringLiteral("backups");
    options.bootLoaderWaitMs = waitS * 1000;
    options.reconnectMs = ReconnectMs;
    options.closingWaitMs = ClosingWaitMs;
    FirmwareUpdateFlow::Hooks hooks;
    const bool restore = ctx.isSet("restore");
    hooks.confirmRestore = [restore](const QList<ParameterDifference> &,
                                     std::function<void(bool)> answer) { answer(restore); };
    flow.setHooks(hooks);

    InterruptGuard guard;
    InterruptWatch watch(&flow);
    ProgressBar bar(QStringLiteral("flash"));
    YmodemFileTransmit *sender = flow.transmitter();
    QObject::connect(sender, &YmodemFileTransmit::transmitProgress, sender, [&] {
        bar.update(sender->bytesSent(), sender->fileSize(),
                   QStringLiteral("%1/%2 bytes").arg(sender->bytesSent()).arg(sender->fileSize()));
    });
    QString kept;
    // What each step did, as it ends.
    QObject::connect(&flow, &FirmwareUpdateFlow::stepChanged, &flow,
                     [&](FirmwareUpdateFlow::Step step, FirmwareUpdateFlow::StepState state) {
        using F = FirmwareUpdateFlow;
        if (state == F::Running && step == F::BootLoader)
            ctx.print(QStringLiteral("restart command sent; waiting up to %1 s for the boot "
                                     "loader on %2").arg(waitS).arg(port));
        if (state == F::Running && step == F::Transfer && !options.restartFirst)
            ctx.print(QStringLiteral("the device must be in its boot loader: the transfer "
                                     "waits for it to ask for the file on %1").arg(port));
        if (state == F::Running && step == F::Reconnect)
            ctx.print(QStringLiteral("waiting up to %1 s for the device").arg(ReconnectMs / 1000));
        if (state != F::Done)
            return;
        if (step == F::Backup) {
            const F::Identity before = flow.identityBefore();
            result.insert("backup", flow.backupPath());
            result.insert("serial_number", before.serialNumber);
            result.insert("driver_before", before.driverVersion);
            kept = QStringLiteral("; the backup is kept at %1").arg(flow.backupPath());
            ctx.print(QStringLiteral("device %1, driver %2: parameters backed up to %3")
                          .arg(before.serialNumber.isEmpty() ? before.productId
                                                             : before.serialNumber,
                               before.driverVersion, flow.backupPath()));
        } else if (step == F::Transfer) {
            bar.finish();
            result.insert("transfer", flow.result().transferConfirmed
                                          ? QStringLiteral("finished")
                                          : QStringLiteral("finished; closing block not "
                                                           "confirmed"));
            ctx.print(QStringLiteral("transfer finished"));
        } else if (step == F::Reconnect) {
            result.insert("driver_after", flow.identityAfter().driverVersion);
            ctx.print(QStringLiteral("driver version: %1 -> %2")
                          .arg(flow.identityBefore().driverVersion,
                               flow.identityAfter().driverVersion));
        } else if (step == F::Compare) {
            QJsonArray listed;
            for (const ParameterDifference &d : flow.differences()) {
                listed.append(QJsonObject{{"name", d.label()}, {"address", d.address},
                                          {"backup", CliFormat::wordArray(d.otherWords)},
                                          {"device", CliFormat::wordArray(d.deviceWords)},
                                          {"backup_text", words(d.address, d.otherWords)},
                                          {"device_text", words(d.address, d.deviceWords)}});
                ctx.print(QStringLiteral("  %1 (%2): backup %3, device now %4")
                              .arg(d.label(), RegisterText::address(d.address),
                                   words(d.address, d.otherWords),
                                   words(d.address, d.deviceWords)));
            }
            result.insert("differences", listed);
        }
    });
    QEventLoop loop;
    QObject::connect(&flow, &FirmwareUpdateFlow::finished, &loop, &QEventLoop::quit);
    flow.start(options);
    // A Ctrl-C that came before the start is not lost with the run's fresh state.
    if (watch.seen())
        flow.requestStop();
    loop.exec();
    bar.finish();
    return report(ctx, flow, link.failureCode(), watch.seen(), kept, result);
}

int UpdateCommand::report(CommandContext &ctx, const FirmwareUpdateFlow &flow,
                          ExitCode linkFailure, bool interrupted, const QString &kept,
                          QJsonObject result)
{
    using F = FirmwareUpdateFlow;
    const F::Result &r = flow.result();
    const auto linkCode = [linkFailure](ExitCode otherwise) {
        return linkFailure != ExitSuccess ? linkFailure : otherwise;
    };
    const bool connected = flow.link() != nullptr;
    const QString notSent = InterruptGuard::message(QStringLiteral("nothing was sent"));
    if (r.restoreRan) {
        result.insert("restored", r.restore.restored);
        result.insert("stored", r.restore.stored);
        result.insert("restore_failed", QJsonArray::fromStringList(r.restore.failed));
        for (const QString &f : r.restore.failed)
            ctx.warn(QStringLiteral("not restored: ") + f);
    }
    // Restored means every parameter came back and was stored, whatever else says so.
    if (r.restoreRan && (!r.restore.failed.isEmpty() || !r.restore.stored))
        return ctx.fail(ExitMismatch,
                        QStringLiteral("%1 of %2 restored and verified; the rest failed")
                                .arg(r.restore.restored)
                                .arg(CliFormat::counted(flow.differences().size(),
                                                        "parameter", "parameters"))
                            + kept,
                        result);
    switch (r.ok ? -1 : r.failedStep) {
    case -1:
        break;
    case F::Backup:
        if (r.stopped)
            return ctx.fail(ExitTransfer, notSent, result);
        return ctx.fail(linkCode(ExitUsage), r.error + QStringLiteral("; nothing was sent"),
                        result);
    case F::Restart:
        if (r.stopped)
            return ctx.fail(ExitTransfer, notSent + kept, result);
        return ctx.fail(linkCode(ExitDevice), r.error + kept, result);
    case F::BootLoader:
        return ctx.fail(r.stopped || interrupted ? ExitTransfer : ExitConnection,
                        r.error + kept, result);
    case F::Transfer:
        if (!r.transferStarted)
            return ctx.fail(r.stopped ? ExitTransfer : ExitConnection,
                            (r.stopped ? notSent : r.error) + kept, result);
        return ctx.fail(ExitTransfer,
                        (r.stopped ? InterruptGuard::message(QStringLiteral(
                                         "the transfer was cancelled and the receiver told "
                                         "to stop"))
                                   : QStringLiteral("transfer failed: ") + r.error)
                            + kept
                            + (connected ? QStringLiteral("; nothing was restored")
                                         : QString()),
                        result);
    case F::Reconnect:
        return ctx.fail(linkCode(ExitConnection), r.error + kept, result);
    case F::Compare:
        return ctx.fail(linkCode(ExitDevice), r.error + kept, result);
    default:
        return ctx.fail(ExitConnection, r.error + kept, result);
    }
    const int differing = int(flow.differences().size());
    if (connected && differing > 0 && r.restoreDeclined)
        return ctx.fail(ExitMismatch,
                        QStringLiteral("updated, but %1 %2 from the backup "
                                       "(--restore writes them back)")
                                .arg(CliFormat::counted(differing, "parameter", "parameters"),
                                     QLatin1String(differing == 1 ? "differs" : "differ"))
                            + kept,
                        result);
    result.insert("ok", true);
    if (ctx.json())
        ctx.printJson(result);
    if (r.restoreRan)
        ctx.print(QStringLiteral("restored %1, verified and stored in power-off storage")
                      .arg(CliFormat::counted(r.restore.restored, "parameter", "parameters")));
    else if (connected)
        ctx.print(QStringLiteral("parameters unchanged"));
    return ExitSuccess;
}
