#include "recipmotionthread.h"

#include "comm/threadhandoff.h"

#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QMutexLocker>

#include <chrono>

RecipMotionThread::RecipMotionThread(QObject *parent)
    : QThread(parent)
{
}

RecipMotionThread::~RecipMotionThread()
{
    stop();
    wait();
    ThreadHandoff::receive();
}

void RecipMotionThread::setForwardWait(int ms)
{
    QMutexLocker lock(&m_mutex);
    m_forwardWait = ms;
}

void RecipMotionThread::setReverseWait(int ms)
{
    QMutexLocker lock(&m_mutex);
    m_reverseWait = ms;
}

int RecipMotionThread::forwardWait() const
{
    QMutexLocker lock(&m_mutex);
    return m_forwardWait;
}

int RecipMotionThread::reverseWait() const
{
    QMutexLocker lock(&m_mutex);
    return m_reverseWait;
}

int RecipMotionThread::motionCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_motionCount;
}

bool RecipMotionThread::isStopRequested() const
{
    QMutexLocker lock(&m_mutex);
    return m_stopped;
}

void RecipMotionThread::startMotion(QThread::Priority priority)
{
    // A stopped run has been woken already and only has to return.
    if (isRunning())
        wait();
    ThreadHandoff::receive();
    {
        QMutexLocker lock(&m_mutex);
        // Cleared here rather than in run(): a stop that comes before the new thread
        // gets going must not be forgotten.
        m_stopped = false;
        m_motionCount = 0;
    }
    start(priority);
}

int RecipMotionThread::stop()
{
    QMutexLocker lock(&m_mutex);
    if (m_stopped)
        return 0;
    m_stopped = true;
    const int moves = m_motionCount;
    m_motionCount = 0;
    m_wake.notify_all();
    return moves;
}

void RecipMotionThread::run()
{
    QElapsedTimer clock;
    clock.start();
    qint64 lastMove = 0;
    bool forward = true;

    std::unique_lock<QMutex> lock(m_mutex);
    while (!m_stopped) {
        const qint64 now = clock.elapsed();
        // Counted under the lock that stop() takes, before the request goes out: a
        // stop either comes first and no move is asked for, or it comes after and
        // the count it returns includes this move.
        ++m_motionCount;
        lock.unlock();
        ThreadHandoff::publish();
        if (forward)
            emit motionForwardSignal();
        else
            emit motionBackSignal();
        lock.lock();

        const auto pause = std::chrono::steady_clock::now()
                           + std::chrono::milliseconds(forward ? m_forwardWait : m_reverseWait);
        m_wake.wait_until(lock, pause, [this] { return m_stopped; });

        qDebug().noquote()
            << QStringLiteral("%1 %2(%3)")
                   .arg(QDateTime::currentDateTime().toString(
                            QStringLiteral("yyyy/MM/dd hh:mm:ss:zzz")))
                   .arg(now - lastMove)
                   .arg(now);
        lastMove = now;
        forward = !forward;
    }
    lock.unlock();
    ThreadHandoff::publish();
}
