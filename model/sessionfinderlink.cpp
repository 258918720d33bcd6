#include "sessionfinderlink.h"

#include "devicesession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QSemaphore>
#include <QThread>

#include <memory>

namespace {

// One answer, shared with the session's callback: it may come after a wait gave up.
struct Answer
{
    QSemaphore done;
    bool ok = false;
    QVector<quint16> words;
    FailureCause cause;
};

// Runs f in the session's thread: directly when that is this thread.
template <class F>
void inSessionThread(DeviceSession *session, F f)
{
    if (!session)
        return;
    if (QThread::currentThread() == session->thread())
        f();
    else
        QMetaObject::invokeMethod(session, f, Qt::QueuedConnection);
}

} // namespace

SessionFinderLink::SessionFinderLink(DeviceSession *session) : m_session(session) {}

SessionFinderLink::~SessionFinderLink()
{
    if (!m_searching)
        return;
    QPointer<DeviceSession> s = m_session;
    inSessionThread(s, [s] {
        if (!s)
            return;
        s->setSearching(false);
        s->setResponseTimeoutMs(-1);
    });
}

bool SessionFinderLink::open()
{
    m_failure.clear();
    m_cause = FailureCause();
    auto answer = std::make_shared<Answer>();
    QPointer<DeviceSession> s = m_session;
    const int timeout = m_timeoutMs;
    inSessionThread(s, [s, answer, timeout] {
        answer->ok = s && s->isOperational();
        if (answer->ok) {
            s->setSearching(true);
            s->setResponseTimeoutMs(timeout);
        }
        answer->done.release();
    });
    QDeadlineTimer deadline(10000);
    while (!answer->done.tryAcquire(1, 20)) {
        if (m_abort.load() || deadline.hasExpired())
            break;
    }
    m_searching = true;
    if (answer->ok)
        return true;
    m_cause.error = ICommunication::ConnectionError;
    m_failure = QCoreApplication::translate("SessionFinderLink", "the connection has ended");
    return false;
}

void SessionFinderLink::setTimeoutMs(int ms)
{
    m_timeoutMs = ms;
    QPointer<DeviceSession> s = m_session;
    inSessionThread(s, [s, ms] {
        if (s && s->isSearching())
            s->setResponseTimeoutMs(ms);
    });
}

bool SessionFinderLink::read(int addr, int count, QVector<quint16> *words)
{
    words->clear();
    auto answer = std::make_shared<Answer>();
    QPointer<DeviceSession> s = m_session;
    const int id = m_id;
    inSessionThread(s, [s, answer, id, addr, count] {
        if (!s) {
            answer->cause.error = ICommunication::ConnectionError;
            answer->done.release();
            return;
        }
        s->readRegisters(id, addr, count,
                         [answer](bool ok, const QVector<quint16> &w, const FailureCause &c) {
                             answer->ok = ok;
                             answer->words = w;
                             answer->cause = c;
                             answer->done.release();
                         });
    });
    // The session answers every request; the bound only guards a stuck engine.
    QDeadlineTimer deadline(qint64(m_timeoutMs) * 8 + 10000);
    while (!answer->done.tryAcquire(1, 20)) {
        if (m_abort.load() || deadline.hasExpired()) {
            m_cause = FailureCause();
            m_cause.error = ICommunication::TimeoutError;
            m_failure = m_cause.text();
            return false;
        }
    }
    m_cause = answer->cause;
    if (!answer->ok) {
        m_failure = m_cause.text();
        return false;
    }
    *words = answer->words;
    return true;
}
