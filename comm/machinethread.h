#pragma once

#include "commandbase.h"
#include "corvane_global.h"
#include "fsm.h"
#include "icommunication.h"
#include "ithreadcontroller.h"

#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QQueue>
#include <QThread>
#include <QVariantHash>

#include <atomic>
#include <condition_variable>

class CommunicationInterface;
class MachineWork;

// One connection to one bus: a worker thread that walks the connection state machine
// and, in OP, executes queued commands one at a time with 25 ms spacing.
// Commands come in two lanes: ordinary commands (writes, the reads pages ask for)
// run in arrival order, always ahead of polls; a poll (the periodic live read) runs
// only when no ordinary command waits, and at most one poll of the same registers of
// the same device is queued or running at a time.
class CORVANE_EXPORT MachineThread : public QThread, public IThreadController
{
    Q_OBJECT

public:
    explicit MachineThread(QObject *parent = nullptr);
    ~MachineThread() override;

    // The worker's pause between two commands on the bus, unless the link sets its own.
    static int commandSpacingMs();
    // The pause between two commands of the current run, in microseconds.
    int requestSpacingUs() const;

    FSM::MapperState mapperState() const;

    CommunicationInterface *commInterface() const override { return m_interface; }
    void setCommInterface(CommunicationInterface *commInterface);

    bool isPaused() const override;
    void pause(bool flag) override;
    bool isStopped() const override { return m_stopped.load(); }
    // Starts a run unless one is on; a stop() that follows at once ends it.
    void start(Priority priority = InheritPriority);
    void stop() override;

    // Both lanes: nothing queued at all.
    bool isQueueEmpty() override;
    int count() override;
    void enqueueCommandInfo(CommandBase *command) override;
    CommandBase *dequeueCommandInfo() override;
    void commandFinished() override;
    // No command queued and none running: everything enqueued before has been
    // answered (its callback has run and its result signal is posted).
    bool isIdle();
    // A snapshot in the order the commands will run: ordinary commands, then polls.
    QQueue<CommandBase *> queue();
    void clearCommandInfoQueue();

    // Queues a poll of num registers at addr (one read, at most 125 registers);
    // refused (false, callback dropped) outside OP, outside the protocol, or while a
    // poll of the same registers of the same device is still queued or running.
    bool enqueueCommandInfoPoll(const int &id, const int &addr, const int &num,
                                CommandCallback callback = {});
    // Some poll is queued or running.
    bool isPollPending();
    // Time in microseconds the last finished poll took from request to handled
    // reply; -1 before the first poll of this run.
    qint64 lastPollWireUs() const { return m_lastPollWireUs.load(); }

    void notifyMapperStateChange(FSM::MapperState state, QVariantHash args) override;

    // What the next runs connect to: the kind of transport and its settings as
    // TransportFactory takes them. Given before start(); a run without them ends
    // without connecting. The register image is given to the interface likewise.
    void setConnection(ICommunication::CommunicationType type, const QVariant &param);
    void clearConnection();
    bool connection(int *type, QVariant *param) const override;

    // Reads the engine queues itself just before a run enters OP, ahead of every other
    // command: what a connection must know before anything else is asked. Each is sent
    // once more after silence or damage before the connection is given up.
    struct RegisterSpan
    {
        int id = 0;
        int addr = 0;
        int num = 0;
    };
    void setStartupReads(const QList<RegisterSpan> &reads);
    // See IThreadController::RunOptions; may be changed while a run is on, and counts
    // from the next request.
    void setRunOptions(const RunOptions &options);
    RunOptions runOptions() const override;
    bool outlivesFailures() const;
    void queueStartupReads() override;
    void dropStartupReads(int id) override;

    // The builders accept commands only in OP and only within the protocol's limits;
    // otherwise nothing is queued, the callback is dropped without being called, and
    // false is returned.
    bool enqueueCommandInfoRead(const int &id, const int &addr, const int &num,
                                CommandCallback callback = {});
    // once: sent once whatever the link's retries (a command that triggers an action).
    bool enqueueCommandInfoWrite(const int &id, const int &addr, const int &value,
                                 CommandCallback callback = {}, bool once = false);
    bool enqueueCommandInfoWriteMultiple(const int &id, const int &addr,
                                         const QList<int> &values,
                                         CommandCallback callback = {}, bool once = false);
    bool enqueueCommandInfoWriteAndRead(const int &id, const int &addr,
                                        const QList<int> &values, const int &readAddr,
                                        const int &readNum, CommandCallback callback = {},
                                        bool once = false);

signals:
    // Emitted in the machine thread; the engine never waits for its receivers.
    void signalMapperStateChanged(FSM::MapperState state, QVariantHash args);
    void signalReadResult(int id, int addr, int num);
    void signalWriteResult(int id, int addr, int num);
    void signalStateChanged(ICommunication::State state);
    void signalErrorOccurred(ICommunication::Error error);

protected:
    void run() override;

private:
    void connectInterface(CommunicationInterface *commInterface);
    void wakeOne();

    MachineWork *m_work;
    CommunicationInterface *m_interface = nullptr;
    mutable QMutex m_settingsMutex;
    int m_connectionType = 0; // 0: nothing to connect to
    QVariant m_connectionParam;
    QList<RegisterSpan> m_startupReads;
    RunOptions m_runOptions;
    struct PollKey
    {
        int id = -1;
        int addr = -1;
        int num = -1;
        bool operator==(const PollKey &o) const
        {
            return id == o.id && addr == o.addr && num == o.num;
        }
    };

    QQueue<CommandBase *> m_queue;
    QQueue<CommandBase *> m_polls; // every entry is a read
    QMutex m_queueMutex;
    bool m_commandRunning = false; // guarded by m_queueMutex
    // The poll that is running, if the running command is one (guarded likewise).
    bool m_pollRunning = false;
    PollKey m_runningPoll;
    QElapsedTimer m_pollClock;
    std::atomic<qint64> m_lastPollWireUs{-1};
    QMutex m_wakeMutex;
    // Waited on with the mutex above; std:: so that the release and re-lock of the
    // mutex happen in this code, where a race detector can follow them.
    std::condition_variable_any m_wakeCondition;
    std::atomic<bool> m_stopped{false};
};
