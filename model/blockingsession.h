#pragma once

#include "comm/failurecause.h"
#include "model/sessionsettings.h"

#include <QMutex>
#include <QSemaphore>
#include <QVector>

#include <functional>
#include <memory>

class DeviceSession;
class LineStatistics;
class QObject;
class QThread;
class WriteJournal;

// A device session used the way a command-line program asks: each call returns once
// its answer is in. The session lives in a thread of its own, so the calls may come
// from any thread, one after another (the update opens in one worker and closes in
// another), and the caller's own events are never run behind its back. The session is
// in client use: a failed request fails alone and the next one opens the line again;
// nothing is read or polled that was not asked for.
class BlockingSession
{
public:
    explicit BlockingSession(const SessionSettings &settings);
    ~BlockingSession();
    BlockingSession(const BlockingSession &) = delete;
    BlockingSession &operator=(const BlockingSession &) = delete;

    const SessionSettings &settings() const { return m_settings; }

    // Response timeout of the following requests (-1: the settings' own).
    void setResponseTimeoutMs(int ms);
    // After a request met plain silence a serial line stays open for the next one.
    void setKeepOpenAfterSilence(bool on);
    // Before open().
    void setLineStatistics(std::shared_ptr<LineStatistics> statistics);
    // The history: where the session records its writes (not owned, thread-safe), how
    // the following writes came about, and a reason that refuses every write before it
    // reaches the wire (a read-only station; empty: writes allowed). See DeviceSession.
    void setJournal(WriteJournal *journal);
    void setWritePath(const QString &path);
    void setRole(const QString &role);
    void refuseWrites(const QString &reason);
    // A write its caller refused before sending, for the record.
    void recordRefusal(int id, int addr, const QVector<quint16> &words, const QString &reason);

    // Opens the line or connects; false with failureCause() set (it names no request).
    bool open();
    void close();
    bool isOpen() const;

    // Any number of registers, split into the requests the protocol allows; a closed
    // session opens first.
    bool read(int id, int addr, int count, QVector<quint16> *words);
    // One word with the single-register write unless multiple is set, more with
    // write-multiple requests; a command register's write is sent once.
    bool write(int id, int addr, const QVector<quint16> &words, bool multiple);

    // The last failure as the session reported it.
    FailureCause failureCause() const { return m_cause; }
    // The adapter's echo was found and removed since the last call.
    bool takeEchoNotice();

private:
    // Runs f in the session's thread and returns when it has run.
    void call(const std::function<void()> &f);
    // Waits until the run is operational or over; false when neither came in time.
    bool waitForRun(bool operational, int limitMs);
    bool ensureOpen();
    int answerLimitMs() const;

    SessionSettings m_settings;
    std::unique_ptr<QThread> m_thread;
    QObject *m_context = nullptr; // lives in m_thread
    DeviceSession *m_session = nullptr; // lives in m_thread
    FailureCause m_cause;
    int m_timeoutMs = -1;

    // What the session's thread reports, guarded by m_stateLock; m_wake is released at
    // every change.
    mutable QMutex m_stateLock;
    QSemaphore m_wake;
    bool m_operational = false;
    bool m_running = false;
    bool m_echo = false;
    FailureCause m_runFailure;
};
