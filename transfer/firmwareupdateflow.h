#pragma once

#include "model/ymodem.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVector>

#include <atomic>

class UpdateDeviceLink;

// A firmware update that keeps the device's parameters, without any widget, so the
// program and the command-line tool run the same steps:
//
//   backup()               identity and every parameter region, saved as a
//                          configuration file SERIAL-yyyyMMdd-hhmmss.cfg
//   restartIntoBootLoader() the software restart command, then the link is closed
//   waitForBootLoader()    the boot loader's first 'C' on the serial line
//   transfer()             the YMODEM transfer (callers with an event loop of their
//                          own may run YmodemFileTransmit themselves instead)
//   reconnect()            the same connection settings again, until the device answers
//   compare()              the parameters against the backup
//   restore()              writes the chosen differences, reads them back and, when
//                          asked and all of them came back equal, saves them to the
//                          device's power-off storage
//
// Every step blocks until it is done and returns false with errorString() naming the
// cause; a program runs them on a worker thread, one at a time. requestStop() (from
// any thread) ends a waiting step early. A failed transfer leaves the backup where
// backupPath() says.
class FirmwareUpdateFlow : public QObject
{
    Q_OBJECT

public:
    struct Identity
    {
        QString productId;
        QString serialNumber;
        QString driverVersion;
        QString hardwareVersion;
    };

    // One configuration entry whose words differ from the backup.
    struct Difference
    {
        QString name;
        int address = 0;
        QVector<quint16> backup;
        QVector<quint16> current;
    };

    struct RestoreResult
    {
        int restored = 0;    // written and read back equal
        QStringList failed;  // "name: cause" for each entry that was not restored
        bool stored = false; // the save-to-power-off-storage command was accepted
    };

    static constexpr int DefaultReconnectMs = 30000;
    static constexpr int DefaultBootLoaderWaitMs = 10000;

    explicit FirmwareUpdateFlow(QObject *parent = nullptr);
    ~FirmwareUpdateFlow() override;

    // The device's Modbus side (not owned); nullptr when there is no connection, which
    // leaves only the transfer.
    void setLink(UpdateDeviceLink *link) { m_link = link; }
    UpdateDeviceLink *link() const { return m_link; }

    bool backup(const QString &backupDirectory,
                const QDateTime &time = QDateTime::currentDateTime());
    bool restartIntoBootLoader();
    bool waitForBootLoader(const QString &portName, qint32 baudRate,
                           int timeoutMs = DefaultBootLoaderWaitMs);
    Ymodem::Status transfer(const QString &firmwarePath, const QString &portName,
                            qint32 baudRate);
    bool reconnect(int timeoutMs = DefaultReconnectMs);
    bool compare();
    RestoreResult restore(const QList<Difference> &entries, bool store);

    void requestStop() { m_stop = true; }

    Identity identityBefore() const { return m_before; }
    Identity identityAfter() const { return m_after; }
    QString backupPath() const { return m_backupPath; }
    QJsonObject backupDocument() const { return m_backup; }
    QList<Difference> differences() const { return m_differences; }
    QString errorString() const { return m_error; }

    // The regions a backup holds: every region that configuration files carry.
    static QList<int> backupRegions();
    // The serial number as a file name part: letters, digits, '-', '_' and '.' kept,
    // anything else '_', no leading dot, at most 64 characters; "unknown" when
    // nothing is left.
    static QString fileNamePart(const QString &serialNumber);
    static QString backupFileName(const QString &serialNumber, const QDateTime &time);
    static bool readIdentity(UpdateDeviceLink *link, Identity *identity);

signals:
    void transferProgress(int percent);

private:
    bool fail(const QString &text);
    bool readParameters(QJsonObject *document, const QDateTime &time);

    UpdateDeviceLink *m_link = nullptr;
    std::atomic<bool> m_stop{false};
    Identity m_before;
    Identity m_after;
    QString m_backupPath;
    QJsonObject m_backup;
    QList<Difference> m_differences;
    QString m_error;
};
