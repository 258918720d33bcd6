#pragma once

#include "comm/corvane_global.h"
#include "comm/fsm.h"
#include "comm/ithreadcontroller.h"

#include <QObject>
#include <QVariantHash>

#include <atomic>
#include <memory>

class CommandBase;
class CommunicationInterface;
class ICommunication;
class QMutex;

// The state machine of one machine thread. Every step runs in the machine thread;
// the state and the paused flag are also written from other threads (pause, stop).
class CORVANE_EXPORT MachineWork : public QObject
{
    Q_OBJECT

public:
    // Spacing between two commands on the bus, and the pauses after connecting and
    // after an error, unless the link sets its own (a serial line: its frame gap).
    static constexpr int CommandSpacingMs = 25;
    static constexpr int ConnectSettleMs = 200;
    static constexpr int ErrorSettleMs = 200;

    explicit MachineWork(IThreadController *controller, QObject *parent = nullptr);

    FSM::MapperState state() const { return FSM::MapperState(m_state.load()); }
    void setState(FSM::MapperState state) { m_state.store(state); }
    bool isPaused() const { return m_paused.load(); }
    // The spacing between two commands of this run, in microseconds.
    int spacingUs() const { return m_spacingUs.load(); }
    void setPaused(bool paused) { m_paused.store(paused); }

    // Moves IP..OP to SAFE_OP; other states are left alone.
    void enterPause();

    // Starts a new life at INIT with fresh notification history.
    void reset();

    // One step of the state machine; -1 once QUIT has been handled.
    int step();

private:
    void notify(FSM::MapperState state, const QVariantHash &args = {});
    // Moves on from the state a step started in, unless a pause moved it meanwhile.
    void advance(FSM::MapperState from, FSM::MapperState to);
    void connectStep();
    void runCommands();
    void execute(CommandBase *command);
    void applyOptions(ICommunication *transport);
    bool reopenForClient(CommunicationInterface *iface, CommandBase *command);
    void sleepMs(int ms);
    void sleepUs(int us);

    IThreadController *m_controller;
    std::atomic<int> m_state{FSM::INIT};
    std::atomic<bool> m_paused{false};
    std::atomic<int> m_spacingUs{CommandSpacingMs * 1000};
    FSM::MapperState m_lastState = FSM::INIT;
    QVariantHash m_lastArgs;
    bool m_notified = false;
    bool m_startupQueued = false;
    // Read at the start of a run and before each request (machine thread only).
    IThreadController::RunOptions m_options;
    IThreadController::RunOptions m_applied;
    std::shared_ptr<QMutex> m_lineLock;
    // A request failed while the run outlived failures: the link may have closed.
    bool m_closedByTolerated = false;
};
