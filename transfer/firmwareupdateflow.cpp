#include "firmwareupdateflow.h"

#include "model/configdocument.h"
#include "model/filesaver.h"
#include "model/linkregisteraccess.h"
#include "model/parameterapplysession.h"
#include "model/parametercomparison.h"
#include "model/registermap.h"
#include "model/registertextcodec.h"
#include "model/tarvikdatamodel.h"
#include "updatedevicelink.h"
#include "ymodemfiletransmit.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSerialPort>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

using RM = RegisterMap;

namespace {
// Between two attempts to reach a device that is still starting.
constexpr int kReconnectPauseMs = 500;
// How often a stop request is looked for while the transfer runs.
constexpr int kStopPollMs = 20;
} // namespace

FirmwareUpdateFlow::FirmwareUpdateFlow(QObject *parent) : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcher<bool>::finished, this, [this] {
        std::function<void(bool)> then;
        then.swap(m_then);
        if (then)
            then(m_watcher.result());
    });
    connect(&m_transmit, &YmodemFileTransmit::transmitStatus, this,
            &FirmwareUpdateFlow::onTransmitStatus);
    connect(&m_transmit, &YmodemFileTransmit::transmitProgress, this,
            &FirmwareUpdateFlow::transferProgress);
    m_stopWatch.setInterval(kStopPollMs);
    connect(&m_stopWatch, &QTimer::timeout, this, [this] {
        if (m_stop && m_transmit.isRunning()) {
            m_result.stopped = true;
            m_transmit.cancel();
        }
    });
}

FirmwareUpdateFlow::~FirmwareUpdateFlow()
{
    // A step on the worker thread uses the link: it has to end first.
    m_stop = true;
    m_watcher.waitForFinished();
    m_transmit.cancel();
}

bool FirmwareUpdateFlow::fail(const QString &text)
{
    m_error = text;
    return false;
}

QList<int> FirmwareUpdateFlow::backupRegions()
{
    QList<int> regions;
    for (const RegionInfo &r : RM::regions())
        if (r.inConfigFiles)
            regions << r.number;
    return regions;
}

QString FirmwareUpdateFlow::fileNamePart(const QString &serialNumber)
{
    QString part;
    for (const QChar c : serialNumber.trimmed()) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                           || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                           || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                           || c == QLatin1Char('-') || c == QLatin1Char('_')
                           || c == QLatin1Char('.');
        part += plain ? c : QLatin1Char('_');
    }
    // A leading dot would hide the file, and "." or ".." would name a folder.
    while (part.startsWith(QLatin1Char('.')))
        part.remove(0, 1);
    part.truncate(64);
    return part.isEmpty() ? QStringLiteral("unknown") : part;
}

QString FirmwareUpdateFlow::backupFileName(const QString &serialNumber, const QDateTime &time)
{
    return QStringLiteral("%1-%2.cfg")
        .arg(fileNamePart(serialNumber), time.toString(QStringLiteral("yyyyMMdd-hhmmss")));
}

bool FirmwareUpdateFlow::readIdentity(UpdateDeviceLink *link, Identity *identity)
{
    const int first = RM::ProductId;
    const int count = RM::HardwareVersion + RM::HardwareVersionCount - first;
    QVector<quint16> words;
    if (!link || !link->read(first, count, &words))
        return false;
    const auto text = [&words](int addr, int n) {
        return RegisterTextCodec::decode(words.constData() + (addr - RM::ProductId), n)
            .trimmed();
    };
    identity->productId = text(RM::ProductId, RM::ProductIdCount);
    identity->serialNumber = text(RM::ProductSerial, RM::ProductSerialCount);
    identity->driverVersion = text(RM::DriverVersion, RM::DriverVersionCount);
    identity->hardwareVersion = text(RM::HardwareVersion, RM::HardwareVersionCount);
    return true;
}

bool FirmwareUpdateFlow::readImage(TarvikDataModel *image)
{
    for (const QPair<int, int> &read : RM::imageReads(backupRegions())) {
        QVector<quint16> words;
        if (!m_link->read(read.first, read.second, &words))
            return false;
        image->setRegisters(read.first, int(words.size()), words.constData());
    }
    return true;
}

bool FirmwareUpdateFlow::backup(const QString &backupDirectory, const QDateTime &time)
{
    m_backupPath.clear();
    m_backup = QJsonObject();
    m_before = Identity();
    if (!m_link)
        return fail(tr("No Modbus connection: the parameters cannot be backed up"));
    if (!m_link->open() || !readIdentity(m_link, &m_before))
        return fail(tr("Cannot read the device's identity: %1").arg(m_link->failure()));
    TarvikDataModel image;
    if (!readImage(&image))
        return fail(tr("Cannot read the parameters: %1").arg(m_link->failure()));
    const QJsonObject document = ConfigDocument::build(&image, backupRegions(), time);
    if (!QDir().mkpath(backupDirectory))
        return fail(tr("Cannot create the folder %1").arg(backupDirectory));
    const QString serial = m_before.serialNumber.isEmpty() ? m_before.productId
                                                           : m_before.serialNumber;
    const QDir dir(backupDirectory);
    QString path = dir.filePath(backupFileName(serial, time));
    // Two backups within one second must not overwrite each other.
    for (int n = 2; QFileInfo::exists(path) && n < 100; ++n)
        path = dir.filePath(QFileInfo(path).completeBaseName().section(QLatin1Char('~'), 0, 0)
                            + QStringLiteral("~%1.cfg").arg(n));
    QString why;
    if (!FileSaver::save(path, ConfigDocument::toJson(document), &why))
        return fail(tr("Cannot save the backup %1: %2").arg(path, why));
    m_backup = document;
    m_backupPath = QFileInfo(path).absoluteFilePath();
    return true;
}

bool FirmwareUpdateFlow::restartIntoBootLoader()
{
    if (!m_link)
        return fail(tr("No Modbus connection: the restart command cannot be sent"));
    const bool ok = m_link->write(RM::SoftwareRestart, {1});
    const QString cause = m_link->failure();
    // The boot loader takes the line over; the Modbus side lets go of it.
    m_link->close();
    if (!ok)
        return fail(tr("The restart command was not accepted: %1").arg(cause));
    return true;
}

bool FirmwareUpdateFlow::waitForBootLoader(const QString &portName, qint32 baudRate,
                                           int timeoutMs)
{
    QSerialPort port;
    port.setPortName(portName);
    port.setBaudRate(baudRate);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    if (!port.open(QIODevice::ReadWrite))
        return fail(tr("Cannot open %1: %2").arg(portName, port.errorString()));
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired() && !m_stop) {
        if (port.bytesAvailable() > 0 || port.waitForReadyRead(100)) {
            if (port.readAll().contains(char(Ymodem::CodeC)))
                return true;
        }
    }
    if (m_stop)
        return fail(tr("Stopped by the user"));
    return fail(tr("The boot loader did not ask for the firmware within %1 s on %2")
                    .arg(timeoutMs / 1000.0)
                    .arg(portName));
}

Ymodem::Status FirmwareUpdateFlow::transfer(const QString &firmwarePath,
                                            const QString &portName, qint32 baudRate)
{
    YmodemFileTransmit sender;
    sender.setFile(firmwarePath);
    sender.setSerialPortName(portName);
    sender.setSerialBaudRate(baudRate);
    connect(&sender, &YmodemFileTransmit::transmitProgress, this,
            &FirmwareUpdateFlow::transferProgress);
    if (!sender.begin()) {
        fail(sender.errorString());
        return Ymodem::Failed;
    }
    const Ymodem::Status status = sender.exec();
    if (status != Ymodem::Finished)
        fail(sender.errorString());
    return status;
}

bool FirmwareUpdateFlow::reconnect(int timeoutMs)
{
    m_after = Identity();
    if (!m_link)
        return fail(tr("No Modbus connection to restore"));
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (m_link->open() && readIdentity(m_link, &m_after))
            return true;
        if (m_stop)
            return fail(tr("Stopped by the user"));
        if (deadline.remainingTime() < kReconnectPauseMs)
            break;
        m_link->close();
        QThread::msleep(kReconnectPauseMs);
    }
    return fail(tr("The device did not answer within %1 s after the update: %2")
                    .arg(timeoutMs / 1000)
                    .arg(m_link->failure()));
}

bool FirmwareUpdateFlow::compare()
{
    m_differences.clear();
    if (!m_link || m_backup.isEmpty())
        return fail(tr("There is no backup to compare with"));
    TarvikDataModel now;
    if (!readImage(&now))
        return fail(tr("Cannot read the parameters: %1").arg(m_link->failure()));
    // The backup's entries as an import would write them; a value the register table
    // refuses is not written back.
    for (const ParameterDifference &d :
         ParameterComparison::withDocument(m_backup, backupRegions(), &now)) {
        if (d.differs() && d.otherRefusal.isEmpty())
            m_differences << d;
    }
    return true;
}

FirmwareUpdateFlow::RestoreResult
FirmwareUpdateFlow::restore(const QList<ParameterDifference> &entries, bool store)
{
    RestoreResult result;
    if (!m_link) {
        for (const ParameterDifference &d : entries)
            result.failed << tr("%1: no Modbus connection").arg(d.label());
        return result;
    }
    // The history tells the parameters written back from the update's own commands.
    const QString path = m_link->writePath();
    m_link->setWritePath(QStringLiteral("restore"));
    LinkRegisterAccess<UpdateDeviceLink> access(m_link, m_link->deviceId());
    ParameterApplySession apply(&access, m_link->deviceId(), entries);
    // Everything that can be written back is: one refused entry does not keep the
    // others at the values the new firmware brought.
    apply.setStopAtFailedWrite(false);
    apply.start();
    for (const ParameterApplySession::Row &row : apply.rows()) {
        if (row.state == ParameterApplySession::Verified) {
            ++result.restored;
            continue;
        }
        const QString why = row.cause.isEmpty() ? ParameterApplySession::stateText(row.state)
                                                : row.cause;
        result.failed << tr("%1: %2").arg(row.entry.label(), why);
    }
    // Without the save the device would come back from its next power cycle with the
    // values it has now lost again; a partial restore is not made permanent.
    if (store && result.failed.isEmpty() && result.restored > 0) {
        result.stored = m_link->write(RM::SaveParameters, {1});
        if (!result.stored)
            result.failed << tr("Saving to power-off storage: %1").arg(m_link->failure());
    }
    m_link->setWritePath(path.isEmpty() ? QStringLiteral("page") : path);
    return result;
}

// The sequence. Every step begins with stepChanged(Running) and ends Done or Failed; a
// failed step ends the run. Continuations are queued, so a hook may answer at once.

bool FirmwareUpdateFlow::start(const Options &options)
{
    if (m_running)
        return false;
    m_options = options;
    m_result = Result();
    m_stop = false;
    m_released = false;
    m_running = true;
    m_error.clear();
    m_backupPath.clear();
    m_backup = QJsonObject();
    m_before = Identity();
    m_after = Identity();
    m_differences.clear();
    QMetaObject::invokeMethod(this, [this] { runStep(Release); }, Qt::QueuedConnection);
    return true;
}

QString FirmwareUpdateFlow::stepText(Step step) const
{
    const QString port = m_options.portName;
    switch (step) {
    case Release:
        return tr("Ending the connection on %1...").arg(port);
    case Backup:
        return tr("Backing up the parameters...");
    case Restart:
        return tr("Restarting the device and waiting for its boot loader on %1...").arg(port);
    case BootLoader:
        return tr("Waiting up to %1 s for the boot loader to ask for the firmware on %2...")
            .arg(m_options.bootLoaderWaitMs / 1000)
            .arg(port);
    case Transfer:
        return tr("Sending the firmware on %1...").arg(port);
    case Reconnect:
        return tr("Waiting for the device to answer again (up to %1 s)...")
            .arg(m_options.reconnectMs / 1000);
    case Compare:
        return tr("Comparing the parameters with the backup...");
    case Restore:
        return tr("Restoring the parameters...");
    }
    return QString();
}

QString FirmwareUpdateFlow::stoppedText() const
{
    return tr("Stopped by the user");
}

void FirmwareUpdateFlow::begin(Step step)
{
    emit stepChanged(step, Running, stepText(step));
}

void FirmwareUpdateFlow::done(Step step, const QString &text, Step next)
{
    emit stepChanged(step, Done, text);
    QMetaObject::invokeMethod(this, [this, next] { runStep(next); }, Qt::QueuedConnection);
}

void FirmwareUpdateFlow::failStep(Step step, const QString &text)
{
    m_result.ok = false;
    m_result.failedStep = step;
    m_result.error = text;
    m_result.stopped = m_result.stopped || m_stop;
    emit stepChanged(step, Failed, text);
    end();
}

void FirmwareUpdateFlow::work(std::function<bool()> job, std::function<void(bool)> then)
{
    m_then = std::move(then);
    m_watcher.setFuture(QtConcurrent::run(std::move(job)));
}

void FirmwareUpdateFlow::workStep(Step step, std::function<bool()> job,
                                  std::function<QString()> doneText, Step next)
{
    begin(step);
    work(std::move(job), [this, step, doneText, next](bool ok) {
        if (ok)
            done(step, doneText(), next);
        else
            failStep(step, m_error);
    });
}

void FirmwareUpdateFlow::runStep(Step step)
{
    // A stop before a step that would touch the device or the line ends the run there.
    if (m_stop && step != Release) {
        failStep(step, stoppedText());
        return;
    }
    switch (step) {
    case Release:
        if (m_options.restartFirst && !m_link) {
            failStep(Restart,
                     tr("The restart command needs a Modbus connection to the device. "
                        "Connect first, or put the device into its boot loader and update "
                        "without the restart command."));
            return;
        }
        if (!m_link || !m_hooks.release) {
            runStep(m_link ? Backup : Transfer);
            return;
        }
        begin(Release);
        m_released = true;
        // The answer may come after this object is gone (its owner closed).
        m_hooks.release([self = QPointer<FirmwareUpdateFlow>(this)](bool ok,
                                                                   const QString &why) {
            if (!self)
                return;
            FirmwareUpdateFlow *flow = self;
            QMetaObject::invokeMethod(
                flow,
                [flow, ok, why] {
                    if (ok)
                        flow->done(Release, tr("The connection has let go of the line."),
                                   Backup);
                    else
                        flow->failStep(Release, why);
                },
                Qt::QueuedConnection);
        });
        return;
    case Backup: {
        begin(Backup);
        const QString folder = m_options.backupDirectory;
        const bool keepLink = m_options.restartFirst;
        work(
            [this, folder, keepLink] {
                const bool saved = backup(folder);
                // The transfer takes the line over; the restart still needs the link.
                if (saved && !keepLink)
                    m_link->close();
                return saved;
            },
            [this](bool ok) {
                if (!ok) {
                    failStep(Backup, m_error);
                    return;
                }
                done(Backup,
                     tr("The parameters are backed up in %1")
                         .arg(QDir::toNativeSeparators(m_backupPath)),
                     m_options.restartFirst ? Restart : Transfer);
            });
        return;
    }
    case Restart:
        workStep(Restart, [this] { return restartIntoBootLoader(); },
                 [this] { return tr("The device accepted the restart command."); }, BootLoader);
        return;
    case BootLoader: {
        const QString port = m_options.portName;
        const qint32 baud = m_options.baudRate;
        const int waitMs = m_options.bootLoaderWaitMs;
        workStep(BootLoader,
                 [this, port, baud, waitMs] { return waitForBootLoader(port, baud, waitMs); },
                 [this] { return tr("The boot loader asks for the firmware."); }, Transfer);
        return;
    }
    case Transfer:
        begin(Transfer);
        m_transmit.setFile(m_options.firmwarePath);
        m_transmit.setSerialPortName(m_options.portName);
        m_transmit.setSerialBaudRate(m_options.baudRate);
        m_transmit.setClosingWaitMs(m_options.closingWaitMs);
        if (!m_transmit.begin()) {
            failStep(Transfer, m_transmit.errorString());
            return;
        }
        m_result.transferStarted = true;
        m_stopWatch.start();
        return; // onTransmitStatus goes on
    case Reconnect: {
        if (!m_link) {
            end();
            return;
        }
        const int timeoutMs = m_options.reconnectMs;
        workStep(Reconnect, [this, timeoutMs] { return reconnect(timeoutMs); },
                 [this] {
                     return tr("The device answers again: driver version %1 → %2")
                         .arg(m_before.driverVersion, m_after.driverVersion);
                 },
                 Compare);
        return;
    }
    case Compare:
        begin(Compare);
        work([this] { return compare(); },
             [this](bool ok) {
                 if (!ok) {
                     failStep(Compare, m_error);
                     return;
                 }
                 emit stepChanged(Compare, Done,
                                  tr("%n parameter(s) differ from the backup.", "",
                                     int(m_differences.size())));
                 if (m_differences.isEmpty())
                     end();
                 else
                     askForRestore();
             });
        return;
    case Restore: {
        begin(Restore);
        const QList<ParameterDifference> entries = m_differences;
        m_result.restoreRan = true;
        work(
            [this, entries] {
                m_result.restore = restore(entries, true);
                return m_result.restore.failed.isEmpty();
            },
            [this, total = int(entries.size())](bool ok) {
                const QString summary = tr("%1 of %2 parameters restored and read back.")
                                            .arg(m_result.restore.restored)
                                            .arg(total);
                if (!ok) {
                    failStep(Restore, summary + QLatin1Char('\n')
                                          + m_result.restore.failed.join(QLatin1Char('\n')));
                    return;
                }
                emit stepChanged(Restore, Done, summary);
                end();
            });
        return;
    }
    }
}

void FirmwareUpdateFlow::askForRestore()
{
    if (!m_hooks.confirmRestore) {
        m_result.restoreDeclined = true;
        end();
        return;
    }
    m_hooks.confirmRestore(m_differences, [self = QPointer<FirmwareUpdateFlow>(this)](
                                              bool restore) {
        if (!self)
            return;
        FirmwareUpdateFlow *flow = self;
        QMetaObject::invokeMethod(
            flow,
            [flow, restore] {
                if (restore) {
                    flow->runStep(Restore);
                    return;
                }
                flow->m_result.restoreDeclined = true;
                flow->end();
            },
            Qt::QueuedConnection);
    });
}

void FirmwareUpdateFlow::onTransmitStatus(YmodemFileTransmit::Status status)
{
    if (!m_running || status == Ymodem::Establishing || status == Ymodem::Transferring)
        return;
    m_stopWatch.stop();
    m_result.transferConfirmed = m_transmit.closingConfirmed();
    if (status != Ymodem::Finished) {
        failStep(Transfer, m_transmit.errorString());
        return;
    }
    done(Transfer, tr("The firmware was sent."), Reconnect);
}

void FirmwareUpdateFlow::end()
{
    if (!m_running)
        return;
    // The line goes back to the program, whatever the outcome.
    if (m_link)
        m_link->close();
    if (m_result.failedStep < 0)
        m_result.ok = true;
    m_running = false;
    if (m_released && m_hooks.reconnect)
        m_hooks.reconnect();
    emit finished();
}
