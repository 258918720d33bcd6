#pragma once

#include "model/parameterdifference.h"
#include "model/ymodem.h"
#include "ymodemfiletransmit.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>

#include <atomic>
#include <functional>

class TarvikDataModel;
class UpdateDeviceLink;

// A firmware update that keeps the device's parameters, without any widget, so the
// program and the command-line tool run the same sequence. start() runs it, step by
// step, and reports each step (stepChanged) and the end (finished, then result()):
//
//   Release     the program's own connection lets go of the line (a hook)
//   Backup      identity and every parameter region, saved as a configuration file
//               SERIAL-yyyyMMdd-hhmmss.cfg
//   Restart     the software restart command, then the link is closed
//   BootLoader  the boot loader's first 'C' on the serial line
//   Transfer    the YMODEM transfer
//   Reconnect   the same connection settings again, until the device answers
//   Compare     the parameters against the backup
//   Restore     the differing parameters written back (when the hook agrees), each read
//               back, and saved to power-off storage only when every one came back equal
//
// then the program connects again as before (a hook), whatever the outcome. Without a
// link only the transfer runs. The waiting steps run on a worker thread; the transfer
// and the hooks run in this object's thread, which needs an event loop. requestStop()
// (from any thread) ends a waiting step and cancels the transfer on the line. A failed
// step leaves the backup where backupPath() says.
//
// The steps are also callable one by one (they block), which is how the update is
// tested step by step.
class FirmwareUpdateFlow : public QObject
{
    Q_OBJECT

public:
    enum Step { Release, Backup, Restart, BootLoader, Transfer, Reconnect, Compare, Restore };
    Q_ENUM(Step)
    enum StepState { Running, Done, Failed };
    Q_ENUM(StepState)

    struct Identity
    {
        QString productId;
        QString serialNumber;
        QString driverVersion;
        QString hardwareVersion;
    };

    struct RestoreResult
    {
        int restored = 0;    // written and read back equal
        QStringList failed;  // "name: cause" for each entry that was not restored
        bool stored = false; // the save-to-power-off-storage command was accepted
    };

    struct Options
    {
        QString firmwarePath;
        // The serial line of the boot loader, as the system names it.
        QString portName;
        qint32 baudRate = 115200;
        bool restartFirst = false;
        QString backupDirectory;
        int bootLoaderWaitMs = 10000;
        int reconnectMs = 30000;
        // How long the closing block may go unanswered (YmodemSerialTransfer).
        int closingWaitMs = 0;
    };

    // The program's side of the update, supplied by whoever starts it; any may be empty.
    struct Hooks
    {
        // Ends the program's own connection so that the update can use the line, and
        // calls done once the line is free (or with the reason it could not be freed).
        std::function<void(std::function<void(bool ok, const QString &why)> done)> release;
        // Connects the program again the way it was connected before the update.
        std::function<void()> reconnect;
        // Whether the parameters that differ from the backup are to be written back;
        // without it nothing is restored.
        std::function<void(const QList<ParameterDifference> &differences,
                           std::function<void(bool restore)> answer)>
            confirmRestore;
    };

    struct Result
    {
        bool ok = false;     // every step that ran succeeded (a declined restore too)
        int failedStep = -1; // the Step that failed, -1 when none did
        QString error;       // why, naming the cause
        bool stopped = false;         // requestStop() ended it
        bool transferStarted = false; // the serial line opened for the transfer
        bool transferConfirmed = false; // the receiver answered the closing block
        bool restoreDeclined = false;
        bool restoreRan = false;
        RestoreResult restore;
    };

    static constexpr int DefaultReconnectMs = 30000;
    static constexpr int DefaultBootLoaderWaitMs = 10000;

    explicit FirmwareUpdateFlow(QObject *parent = nullptr);
    ~FirmwareUpdateFlow() override;

    // The device's Modbus side (not owned); nullptr when there is no connection, which
    // leaves only the transfer.
    void setLink(UpdateDeviceLink *link) { m_link = link; }
    UpdateDeviceLink *link() const { return m_link; }
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // Runs the whole update; false when one is running already. The first step is
    // reported once control is back in the event loop.
    bool start(const Options &options);
    bool isRunning() const { return m_running; }
    const Result &result() const { return m_result; }
    // The step's text in the current language, as stepChanged gives it for Running.
    QString stepText(Step step) const;
    // The sender of the transfer step, for its progress.
    YmodemFileTransmit *transmitter() { return &m_transmit; }

    // The steps one by one; each blocks until done and returns false with errorString()
    // naming the cause.
    bool backup(const QString &backupDirectory,
                const QDateTime &time = QDateTime::currentDateTime());
    bool restartIntoBootLoader();
    bool waitForBootLoader(const QString &portName, qint32 baudRate,
                           int timeoutMs = DefaultBootLoaderWaitMs);
    Ymodem::Status transfer(const QString &firmwarePath, const QString &portName,
                            qint32 baudRate);
    bool reconnect(int timeoutMs = DefaultReconnectMs);
    bool compare();
    // Writes the entries' other words (the backup) back with the model's apply, every
    // entry tried, and reads each back.
    RestoreResult restore(const QList<ParameterDifference> &entries, bool store);

    void requestStop() { m_stop = true; }

    Identity identityBefore() const { return m_before; }
    Identity identityAfter() const { return m_after; }
    QString backupPath() const { return m_backupPath; }
    QJsonObject backupDocument() const { return m_backup; }
    // The entries whose words differ from the backup: the backup's words are the
    // other side.
    QList<ParameterDifference> differences() const { return m_differences; }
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
    void stepChanged(FirmwareUpdateFlow::Step step, FirmwareUpdateFlow::StepState state,
                     const QString &text);
    void transferProgress(int percent);
    void finished();

private:
    bool fail(const QString &text);
    bool readImage(TarvikDataModel *image);
    void runStep(Step step);
    void begin(Step step);
    void done(Step step, const QString &text, Step next);
    void failStep(Step step, const QString &text);
    // Runs job on a worker thread; then gets its result in this object's thread.
    void work(std::function<bool()> job, std::function<void(bool)> then);
    // A step that is one job on the worker thread: Done with doneText, then next.
    void workStep(Step step, std::function<bool()> job, std::function<QString()> doneText,
                  Step next);
    void askForRestore();
    void onTransmitStatus(YmodemFileTransmit::Status status);
    void end();
    QString stoppedText() const;

    UpdateDeviceLink *m_link = nullptr;
    std::atomic<bool> m_stop{false};
    Identity m_before;
    Identity m_after;
    QString m_backupPath;
    QJsonObject m_backup;
    QList<ParameterDifference> m_differences;
    QString m_error;

    Options m_options;
    Hooks m_hooks;
    Result m_result;
    bool m_running = false;
    // The release hook was called: the program gets its connection back at the end.
    bool m_released = false;
    YmodemFileTransmit m_transmit;
    QTimer m_stopWatch;
    QFutureWatcher<bool> m_watcher;
    std::function<void(bool)> m_then;
};
