#include "firmwareupdateflow.h"

#include "model/configdocument.h"
#include "model/filesaver.h"
#include "model/registermap.h"
#include "model/registertextcodec.h"
#include "model/tarvikdatamodel.h"
#include "updatedevicelink.h"
#include "ymodemfiletransmit.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSerialPort>
#include <QThread>

using RM = RegisterMap;

namespace {
// Between two attempts to reach a device that is still starting.
constexpr int kReconnectPauseMs = 500;
} // namespace

FirmwareUpdateFlow::FirmwareUpdateFlow(QObject *parent) : QObject(parent) {}

FirmwareUpdateFlow::~FirmwareUpdateFlow() = default;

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

bool FirmwareUpdateFlow::readParameters(QJsonObject *document, const QDateTime &time)
{
    const QList<int> regions = backupRegions();
    TarvikDataModel image;
    for (const QPair<int, int> &read : RM::imageReads(regions)) {
        QVector<quint16> words;
        if (!m_link->read(read.first, read.second, &words))
            return false;
        image.setRegisters(read.first, int(words.size()), words.constData());
    }
    *document = ConfigDocument::build(&image, regions, time);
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
    QJsonObject document;
    if (!readParameters(&document, time))
        return fail(tr("Cannot read the parameters: %1").arg(m_link->failure()));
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
    QJsonObject now;
    if (!readParameters(&now, QDateTime::currentDateTime()))
        return fail(tr("Cannot read the parameters: %1").arg(m_link->failure()));
    const QList<int> regions = backupRegions();
    const ConfigImportPlan saved = ConfigDocument::plan(m_backup, regions);
    const ConfigImportPlan current = ConfigDocument::plan(now, regions);
    QMap<int, QList<int>> currentValues;
    for (const ConfigWrite &w : current.writes)
        currentValues.insert(w.address, w.values);
    for (const ConfigWrite &w : saved.writes) {
        const QList<int> cur = currentValues.value(w.address);
        if (cur == w.values)
            continue;
        Difference d;
        d.address = w.address;
        const std::optional<RegisterConfig> reg = RM::registerAt(w.address);
        d.name = reg ? reg->name : w.entryKey;
        for (int v : w.values)
            d.backup << quint16(v);
        for (int v : cur)
            d.current << quint16(v);
        m_differences << d;
    }
    return true;
}

FirmwareUpdateFlow::RestoreResult FirmwareUpdateFlow::restore(const QList<Difference> &entries,
                                                              bool store)
{
    RestoreResult result;
    if (!m_link) {
        for (const Difference &d : entries)
            result.failed << tr("%1: no Modbus connection").arg(d.name);
        return result;
    }
    for (const Difference &d : entries) {
        QVector<quint16> back;
        if (!m_link->write(d.address, d.backup)) {
            result.failed << tr("%1: %2").arg(d.name, m_link->failure());
        } else if (!m_link->read(d.address, int(d.backup.size()), &back)) {
            result.failed << tr("%1: %2").arg(d.name, m_link->failure());
        } else if (back != d.backup) {
            result.failed << tr("%1: the device keeps a different value").arg(d.name);
        } else {
            ++result.restored;
        }
    }
    // Without the save the device would come back from its next power cycle with the
    // values it has now lost again; a partial restore is not made permanent.
    if (store && result.failed.isEmpty() && result.restored > 0) {
        result.stored = m_link->write(RM::SaveParameters, {1});
        if (!result.stored)
            result.failed << tr("Saving to power-off storage: %1").arg(m_link->failure());
    }
    return result;
}
