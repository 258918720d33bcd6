#pragma once

#include "comm/commandbase.h"
#include "comm/failurecause.h"
#include "comm/trafficrecord.h"
#include "model/registeraccess.h"
#include "model/registerset.h"
#include "model/sessionsettings.h"
#include "model/writerecorder.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantHash>

#include <functional>
#include <memory>

class IModbus;
class LineStatistics;
class MachineThread;
class QTimer;
class TarvikDataModel;
class WriteJournal;

// One device connection as the program's pages see it, without any widget: the
// connection settings and ids, connect and the connection-time reads, live polling
// with its pacing and the heartbeat, the wait for an unplugged serial adapter and the
// reconnect on its return, disconnect; the register image and which of its values were
// read in this connection; reads, writes and writes with read-back.
//
// The session gives the engine its settings, its image and its connection-time reads
// before a run starts, and hears from it only through queued signals: the engine never
// waits for anything the session or a page does. Everything here runs in the thread
// the session lives in (the GUI thread in the program).
class DeviceSession : public QObject, public RegisterAccess
{
    Q_OBJECT

public:
    // Where a connection is, in the order a run goes through them.
    enum Phase {
        Starting = 0,    // a run has begun
        Preparing = 1,   // the image is in place
        Connecting = 2,  // the line or socket is being opened
        Linking = 3,     // opened
        Holding = 4,     // opened, requests held back (paused)
        Linked = 5,      // about to take requests
        Operational = 6, // requests run
        Failing = 7,     // a failure ends the run
        Closing = 8,     // the line or socket is being closed
        Ended = 9,       // the run is over
    };
    Q_ENUM(Phase)

    // The state of the line or socket itself.
    enum LinkState { Unconnected = 0, LinkConnecting = 1, LinkConnected = 2 };
    Q_ENUM(LinkState)

    // A device of the line as its last poll found it.
    enum DeviceState { NotPolled = 0, Answering, Alarm, Silent, Unplugged };
    Q_ENUM(DeviceState)

    // How one device took a write of a page operation sent to several devices.
    enum WriteOutcome { Verified = 0, Differs, WriteFailed, SentNoAnswer };
    Q_ENUM(WriteOutcome)

    // The live registers are polled at this period at the shortest.
    static constexpr int TickIntervalMs = 50;
    // While live reading is off, the status word is still read this often, so that a
    // device that went away is noticed.
    static constexpr int HeartbeatIntervalMs = 1000;
    static constexpr int AdapterPollMs = 250;

    // How the session is used. Interactive (the window): the connection-time reads of
    // the whole image, live polling or the heartbeat, the wait for an unplugged adapter,
    // the ids published for the pages; a failed request ends the run. Client (the
    // command line, the doctor): none of that, and no pauses of the engine's own; a
    // failed request fails alone, and the next one opens the line again.
    enum Use { Interactive, Client };

    explicit DeviceSession(QObject *parent = nullptr);
    ~DeviceSession() override;

    // Chosen before the first connect.
    void setUse(Use use);
    Use use() const { return m_use; }
    // Client use: the response timeout of the following requests (-1: the settings'
    // own), and whether a serial line stays open after a request met plain silence.
    void setResponseTimeoutMs(int ms);
    void setKeepOpenAfterSilence(bool on);
    // A search for devices runs on this session's line: until it ends, a failed request
    // fails alone (most ids are silent) and a serial line stays open after silence.
    void setSearching(bool on);
    bool isSearching() const { return m_searching; }
    // Every write of this session is recorded there (not owned; nullptr: none), one
    // record per register, and the parameter set read at each connection is kept as a
    // snapshot of the device. The path names how the following writes came about
    // ("page", "apply", "import", "restore", "cli write"...), the role who is signed in.
    void setJournal(WriteJournal *journal);
    WriteJournal *journal() const { return m_recorder.journal(); }
    void setWritePath(const QString &path) { m_recorder.setPath(path); }
    QString writePath() const { return m_recorder.path(); }
    void setRole(const QString &role) { m_recorder.setRole(role); }
    // Every write is refused before it reaches the wire, for this reason (empty: writes
    // are allowed): a read-only station. Refused writes are recorded as such.
    void refuseWrites(const QString &reason) { m_writesRefused = reason; }
    QString writesRefused() const { return m_writesRefused; }
    // A write its caller refused before sending (the table's limits), for the record.
    void recordRefusal(int id, int addr, const QVector<quint16> &words, const QString &reason);

    // The outcomes of this session's requests are counted there (shared by the links of
    // one command-line run); before a connect.
    void setLineStatistics(std::shared_ptr<LineStatistics> statistics);

    // The settings of the connection being made, or of the last one. A change of the
    // device id takes effect at once, also while connected.
    SessionSettings settings() const { return m_settings; }
    void setDeviceId(int id);
    QList<int> addressedIds() const { return m_settings.addressedIds(); }
    // The settings the user has chosen meanwhile (the connect page's), asked when an
    // unplugged adapter returns: the session connects again only when they still name
    // the same link.
    void setSettingsSource(std::function<SessionSettings()> source);

    // Starts a run with these settings; false (nothing started) while a run is on or
    // when the settings name no link. While the previous run is still ending (the engine
    // has stopped but its last reports are on their way), the new run starts as soon as
    // the end has been heard, and true is returned.
    bool connectDevice(const SessionSettings &settings);
    // Connects again with the settings of the last run.
    bool reconnect();
    // Ends the run, and the wait for an unplugged adapter; nothing connects again.
    void disconnectDevice();

    // A run is on: from connectDevice() until the session has heard the engine end it.
    bool isRunning() const;
    // connectDevice() would start (or schedule) a run now.
    bool canConnect() const;
    // The phase last reported; Ended when no run is on.
    Phase phase() const { return m_phase; }
    // Requests run now.
    bool isOperational() const;
    // The device answered a request of this run.
    bool hasAnswered() const { return m_answered; }
    LinkState linkState() const { return m_linkState; }

    // The devices of the line are the addressed ids. Each has its own register image,
    // its own record of what was read in this connection and a state from the light
    // poll that visits the others while the selected one is polled live. The pages show
    // the selected device.
    QList<int> deviceIds() const { return addressedIds(); }
    int selectedId() const;
    void selectDevice(int id);
    // Ticked devices ("Set on all selected"): a page's write goes to each of them,
    // is read back and gets a result per device; with none ticked it goes to the
    // selected device alone.
    void setTicked(int id, bool on);
    bool isTicked(int id) const { return m_ticked.contains(id); }
    QList<int> tickedIds() const;
    // The devices a page's write goes to now.
    QList<int> targetIds() const;
    DeviceState deviceState(int id) const { return m_states.value(id, NotPolled); }

    // The register image of the selected device, and of any device of the line.
    const TarvikDataModel &image() const;
    const TarvikDataModel &image(int id) const;
    // Every register of addr .. addr + count - 1 was read in this run (from the
    // selected device, or from that one).
    bool isKnown(int addr, int count = 1) const;
    bool isKnown(int id, int addr, int count) const;

    // Reads and polls go to the selected device, writes to targetIds(); nothing is sent
    // unless operational.
    void read(int addr, int num);
    void write(int addr, int value);
    void writeAndRead(int addr, const QList<int> &values, int readAddr, int readNum);
    // A periodic read that yields to every other request; false when nothing was queued
    // (not operational, or the same poll is still on its way).
    bool poll(int addr, int num);
    // No request is queued and none is on its way.
    bool isIdle() const;
    // Drops every queued request.
    void clearQueue();

    // RegisterAccess, for one device at a time.
    bool isReady() const override { return isOperational(); }
    void readRegisters(int id, int addr, int count, ReadDone done) override;
    void writeRegisters(int id, int addr, const QVector<quint16> &words,
                        WriteDone done) override;
    void writeRegistersMultiple(int id, int addr, const QVector<quint16> &words,
                                WriteDone done) override;

    // Live reading: the live block polled at the cycle (at least one tick), or slower
    // when the line cannot carry it; when off, only the heartbeat.
    void setLiveReading(bool on, int cycleMs);
    bool liveReading() const { return m_liveReading; }
    int readCycle() const { return m_readCycle; }
    int livePeriod() const;
    // The live period is longer than asked for because of the line or the device's reply
    // time (0 when it is not), and the serial line's baud rate (0 on other links).
    int limitedPeriod() const { return m_limitedPeriod; }
    int lineBaud() const { return m_lineBaud; }
    QTimer *liveTimer() const { return m_liveTimer; }

    // The serial adapter of the connection went away; the session connects again when
    // the same port is back, unless the settings changed or disconnectDevice() is called.
    bool isWaitingForAdapter() const { return m_adapterWait; }
    // The serial port of the run that last reached the device; empty on other links.
    QString adapterPort() const { return m_linePort; }
    // The run being started is the reconnect on the adapter's return.
    bool isReconnecting() const { return m_autoReconnect; }
    // This run was started by the adapter's return.
    bool isResumed() const { return m_resumed; }

    // The request's bytes as they went on the wire, for the console and the traffic view.
    QByteArray requestFrame(const TrafficRecord &record) const;
    void setTrafficEnabled(bool on);
    LineStatistics *lineStatistics() const;

    // The engine, for tests that look beneath the session, and its name in the
    // process-wide registry of engines.
    MachineThread *engine() const;
    const QString &uuid() const { return m_uuid; }

    // Whether any engine of the process exists; and, at shutdown, stops and deletes
    // every one, reporting progress from 0 to 100. The release must not run in the
    // thread the sessions live in: ending engines post to it while it waits.
    static bool anyEngine();
    static void releaseEngines(const std::function<void(int)> &progress);

signals:
    void phaseChanged(DeviceSession::Phase phase, QVariantHash args);
    void linkStateChanged(DeviceSession::LinkState state);
    // Registers of the selected device were read (and are in its image), also when a
    // newly selected device's known values are shown again; or registers were written.
    void valuesRead(int id, int addr, int num);
    // Registers of any device of the line were read.
    void deviceValuesRead(int id, int addr, int num);
    void deviceSelected(int id);
    void deviceStateChanged(int id, DeviceSession::DeviceState state);
    void tickedChanged();
    // A round of polls over the devices of the line ended, after ms.
    void pollRoundFinished(int ms);
    // A write sent to several devices, as each one took it (cause: why it failed).
    void deviceWriteResult(int id, int addr, int count, DeviceSession::WriteOutcome outcome,
                           QString cause);
    void valuesWritten(int id, int addr, int num);
    // The first answer of this run.
    void answered();
    // Why a connect or a request failed; errorOccurred follows with the engine's text.
    void failureOccurred(FailureCause cause);
    void errorOccurred(QString text);
    void noticeOccurred(QString text);
    void trafficRecorded(TrafficRecord record);
    void livePeriodChanged();
    void liveReadingChanged();
    // The adapter went away (waiting) or the wait ended.
    void adapterWaitChanged(bool waiting);
    // The awaited adapter is back but the settings changed meanwhile: not connected.
    void adapterBackWithOtherSettings(QString port);
    // A run ended (after every listener heard of Ended).
    void runFinished();

private:
    void onEngineState(int state, const QVariantHash &args);
    void onRead(int id, int addr, int num);
    void onFailure(const FailureCause &cause);
    void onRunFinished();
    void livePollTick();
    void heartbeatTick();
    void startPollRound(bool live);
    void pollRoundStep();
    bool pollDeviceState(int id, int addr, int num);
    void setDeviceState(int id, DeviceState state);
    void writeToEach(int addr, const QList<int> &values, bool multiple);
    // Refuses the write when the station does: records it and says why.
    bool refused(int id, int addr, const QVector<quint16> &words);
    void takeSnapshot(int id);
    // The engine callback that tells the recorder how a page's write went.
    CommandCallback recordingCallback(quint64 key);
    void prepareDevices(const SessionSettings &settings);
    void updateLivePeriod();
    bool adapterGone(const FailureCause &cause) const;
    void adapterTick();
    void endAdapterWait();
    // One request of RegisterAccess, answered once: by the engine, or when the run ends.
    struct Pending
    {
        ReadDone readDone;
        WriteDone writeDone;
        int id = 0;
        int function = 0;
        int addr = 0;
    };
    void sendRead(int id, int addr, int num, ReadDone done);
    void writeChunks(int id, int addr, const QVector<quint16> &words, bool multiple,
                     WriteDone done);
    void sendWrite(int id, int addr, const QVector<quint16> &words, bool multiple,
                   WriteDone done);
    // Keeps the request until it is answered; 0 (and answered already) when nothing can
    // be sent now.
    quint64 admit(Pending pending);
    void finishRequest(quint64 key, bool ok, const QVector<quint16> &words,
                       const FailureCause &cause);
    void failPending();
    void startRun(const SessionSettings &settings);
    void logRequest(int id, int addr, const QList<int> &values, int readAddr, int readNum,
                    bool multiple = false);

    void applyRunOptions();

    QString m_uuid;
    Use m_use = Interactive;
    WriteRecorder m_recorder;
    QString m_writesRefused;
    QTimer *m_recordTimer = nullptr;
    QList<int> m_snapshotTaken;
    QList<int> m_identityAsked;
    int m_responseTimeoutMs = -1;
    bool m_keepOpenAfterSilence = false;
    bool m_searching = false;
    // The engine, as long as it exists: the manager deletes it at shutdown, in the thread
    // this session lives in, while the window may still be handling events.
    QPointer<QObject> m_engine;
    std::unique_ptr<IModbus> m_frames;
    SessionSettings m_settings;
    std::function<SessionSettings()> m_settingsSource;
    Phase m_phase = Ended;
    LinkState m_linkState = Unconnected;
    bool m_answered = false;
    QHash<int, RegisterSet> m_known;
    int m_selected = 1;
    QList<int> m_ticked;
    QHash<int, DeviceState> m_states;
    // The round of polls over several devices: its clock, the polls still out, and how
    // long the last round took.
    QElapsedTimer m_roundClock;
    int m_roundLeft = 0;
    qint64 m_lastRoundUs = 0;
    bool m_liveReading = true;
    int m_readCycle = TickIntervalMs;
    int m_limitedPeriod = 0;
    int m_lineBaud = 0;
    QTimer *m_liveTimer = nullptr;
    QTimer *m_heartbeatTimer = nullptr;
    QTimer *m_adapterTimer = nullptr;
    QString m_linePort;
    bool m_lineUp = false;
    bool m_autoReconnect = false;
    bool m_resumed = false;
    bool m_adapterWait = false;
    int m_adapterSeen = 0;
    // From connectDevice() until the end of that run has been heard.
    bool m_runActive = false;
    // A connect asked for while the previous run was ending.
    bool m_startPending = false;
    SessionSettings m_pendingSettings;
    QHash<quint64, Pending> m_pending;
    quint64 m_nextRequest = 0;
};
