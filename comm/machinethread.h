#pragma once

#include "commandbase.h"
#include "corvane_global.h"
#include "fsm.h"
#include "icommunication.h"
#include "ithreadcontroller.h"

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
class CORVANE_EXPORT MachineThread : public QThread, public IThreadController
{
    Q_OBJECT

public:
    explicit MachineThread(QObject *parent = nullptr);
    ~MachineThread() override;

    FSM::MapperState mapperState() const;

    CommunicationInterface *commInterface() const override { return m_interface; }
    void setCommInterface(CommunicationInterface *commInterface);

    bool isPaused() const override;
    void pause(bool flag) override;
    bool isStopped() const override { return m_stopped.load(); }
    void stop() override;

    bool isQueueEmpty() override;
    int count() override;
    void enqueueCommandInfo(CommandBase *command) override;
    CommandBase *dequeueCommandInfo() override;
    void commandFinished() override;
    // No command queued and none running: everything enqueued before has been
    // answered (its callback has run and its result signal is posted).
    bool isIdle();
    QQueue<CommandBase *> queue();
    void clearCommandInfoQueue();

    void notifyMapperStateChange(FSM::MapperState state, QVariantHash args,
                                 QVariantHash *result) override;

    // The builders accept commands only in OP and only within the protocol's limits;
    // otherwise nothing is queued and the callback is dropped without being called.
    void enqueueCommandInfoRead(const int &id, const int &addr, const int &num,
                                CommandCallback callback = {});
    void enqueueCommandInfoWrite(const int &id, const int &addr, const int &value,
                                 CommandCallback callback = {});
    void enqueueCommandInfoWriteMultiple(const int &id, const int &addr,
                                         const QList<int> &values,
                                         CommandCallback callback = {});
    void enqueueCommandInfoWriteAndRead(const int &id, const int &addr,
                                        const QList<int> &values, const int &readAddr,
                                        const int &readNum, CommandCallback callback = {});

signals:
    void signalMapperStateChanged(FSM::MapperState state, QVariantHash args,
                                  QVariantHash *result);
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
    QQueue<CommandBase *> m_queue;
    QMutex m_queueMutex;
    bool m_commandRunning = false; // guarded by m_queueMutex
    QMutex m_wakeMutex;
    // Waited on with the mutex above; std:: so that the release and re-lock of the
    // mutex happen in this code, where a race detector can follow them.
    std::condition_variable_any m_wakeCondition;
    std::atomic<bool> m_stopped{false};
};
