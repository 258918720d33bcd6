#pragma once

#include <QMutex>
#include <QThread>

#include <condition_variable>

// Paces the reciprocating motion: asks for a forward move, pauses, asks for a reverse
// move, pauses, and so on until stopped. It only emits the requests; whoever receives
// them writes the registers in its own thread. A pause is a timed wait that a stop
// cuts short, so even a long pause ends at once.
class RecipMotionThread : public QThread
{
    Q_OBJECT

public:
    static constexpr int DefaultWaitMs = 5000;

    explicit RecipMotionThread(QObject *parent = nullptr);
    ~RecipMotionThread() override;

    void setForwardWait(int ms);
    void setReverseWait(int ms);
    int forwardWait() const;
    int reverseWait() const;

    // Moves requested since the run began; 0 again once stopped.
    int motionCount() const;
    bool isStopRequested() const;

    // Starts a new run. A run that was stopped but is still leaving its last pause is
    // waited for first, so the new run really starts instead of being swallowed.
    void startMotion(QThread::Priority priority = QThread::InheritPriority);

    // Ends the run: the current pause returns at once and no further move is asked
    // for. Returns the moves the run requested, taken together with the reset so that
    // no move slips in between; a second stop returns 0.
    int stop();

signals:
    void motionForwardSignal();
    void motionBackSignal();

protected:
    void run() override;

private:
    mutable QMutex m_mutex;
    // std:: so that the mutex is released and re-taken in this code, where a race
    // detector can follow it.
    std::condition_variable_any m_wake;
    bool m_stopped = false;
    int m_forwardWait = DefaultWaitMs;
    int m_reverseWait = DefaultWaitMs;
    int m_motionCount = 0;
};
