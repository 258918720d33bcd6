#include "blockingsession.h"

#include "devicesession.h"

#include "comm/connectparam.h"

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QMutexLocker>
#include <QThread>

namespace {

// A request whose answer never came back from the session: the engine itself is stuck.
constexpr int StuckMarginMs = 30000;

// One answer, shared with the callback: it may outlive a wait that gave up.
struct Answer
{
    QSemaphore done;
    bool ok = false;
    QVector<quint16> words;
    FailureCause cause;
};

} // namespace

BlockingSession::BlockingSession(const SessionSettings &settings)
    : m_settings(settings), m_thread(std::make_unique<QThread>())
{
    m_thread->setObjectName(QStringLiteral("BlockingSession"));
    m_thread->start();
    m_context = new QObject;
    m_context->moveToThread(m_thread.get());
    call([this] {
        m_session = new DeviceSession;
        m_session->setUse(DeviceSession::Client);
        DeviceSession *s = m_session;
        QObject::connect(s, &DeviceSession::phaseChanged, s, [this](DeviceSession::Phase p) {
            QMutexLocker lock(&m_stateLock);
            m_operational = p == DeviceSession::Operational;
            m_wake.release();
        });
        QObject::connect(s, &DeviceSession::runFinished, s, [this] {
            QMutexLocker lock(&m_stateLock);
            m_operational = false;
            m_running = false;
            m_wake.release();
        });
        // A connect failure arrives before the end of its run, in the order sent.
        QObject::connect(s, &DeviceSession::failureOccurred, s, [this](const FailureCause &c) {
            QMutexLocker lock(&m_stateLock);
            m_runFailure = c;
        });
        QObject::connect(s, &DeviceSession::noticeOccurred, s, [this](const QString &) {
            QMutexLocker lock(&m_stateLock);
            m_echo = true;
        });
    });
}

BlockingSession::~BlockingSession()
{
    close();
    call([this] {
        delete m_session;
        m_session = nullptr;
        delete m_context;
        m_context = nullptr;
    });
    m_thread->quit();
    m_thread->wait();
}

void BlockingSession::call(const std::function<void()> &f)
{
    QMetaObject::invokeMethod(m_context, f, Qt::BlockingQueuedConnection);
}

void BlockingSession::setResponseTimeoutMs(int ms)
{
    m_timeoutMs = ms;
    call([this, ms] { m_session->setResponseTimeoutMs(ms); });
}

void BlockingSession::setKeepOpenAfterSilence(bool on)
{
    call([this, on] { m_session->setKeepOpenAfterSilence(on); });
}

void BlockingSession::setLineStatistics(std::shared_ptr<LineStatistics> statistics)
{
    call([this, statistics] { m_session->setLineStatistics(statistics); });
}

void BlockingSession::setJournal(WriteJournal *journal)
{
    call([this, journal] { m_session->setJournal(journal); });
}

void BlockingSession::setWritePath(const QString &path)
{
    call([this, path] { m_session->setWritePath(path); });
}

void BlockingSession::setRole(const QString &role)
{
    call([this, role] { m_session->setRole(role); });
}

void BlockingSession::refuseWrites(const QString &reason)
{
    call([this, reason] { m_session->refuseWrites(reason); });
}

void BlockingSession::recordRefusal(int id, int addr, const QVector<quint16> &words,
                                    const QString &reason)
{
    call([=] { m_session->recordRefusal(id, addr, words, reason); });
}

int BlockingSession::answerLimitMs() const
{
    // Every try of a request may take the whole timeout, and a connect as long again.
    const int timeout = m_timeoutMs > 0 ? m_timeoutMs : 3000;
    return timeout * (ConnectParam::MaxRetries + 2) + StuckMarginMs;
}

bool BlockingSession::waitForRun(bool operational, int limitMs)
{
    QDeadlineTimer deadline(limitMs);
    for (;;) {
        {
            QMutexLocker lock(&m_stateLock);
            if (!m_running || (operational && m_operational))
                return true;
        }
        if (!m_wake.tryAcquire(1, int(deadline.remainingTime())))
            return false;
    }
}

bool BlockingSession::open()
{
    close();
    m_cause = FailureCause();
    {
        QMutexLocker lock(&m_stateLock);
        m_runFailure = FailureCause();
        m_operational = false;
    }
    bool started = false;
    call([this, &started] {
        started = m_session->connectDevice(m_settings);
        // Set here, in the session's thread: the end of this run cannot be heard before.
        QMutexLocker lock(&m_stateLock);
        m_running = started;
    });
    if (!started) {
        m_cause = FailureCause::notSent(ICommunication::ConfigurationError);
        return false;
    }
    waitForRun(true, answerLimitMs());
    if (isOpen())
        return true;
    {
        QMutexLocker lock(&m_stateLock);
        m_cause = m_runFailure.isNull() ? FailureCause::notSent(ICommunication::ConnectionError)
                                        : m_runFailure;
    }
    // Nothing of what wanted the line was sent.
    m_cause.deviceId = -1;
    m_cause.function = FailureCause::NoFunction;
    close();
    return false;
}

void BlockingSession::close()
{
    {
        QMutexLocker lock(&m_stateLock);
        if (!m_running)
            return;
    }
    call([this] { m_session->disconnectDevice(); });
    waitForRun(false, answerLimitMs());
}

bool BlockingSession::isOpen() const
{
    QMutexLocker lock(&m_stateLock);
    return m_running && m_operational;
}

bool BlockingSession::ensureOpen()
{
    return isOpen() || open();
}

bool BlockingSession::takeEchoNotice()
{
    QMutexLocker lock(&m_stateLock);
    const bool echo = m_echo;
    m_echo = false;
    return echo;
}

bool BlockingSession::read(int id, int addr, int count, QVector<quint16> *words)
{
    words->clear();
    if (!ensureOpen())
        return false;
    auto answer = std::make_shared<Answer>();
    QMetaObject::invokeMethod(m_context, [this, answer, id, addr, count] {
        m_session->readRegisters(
            id, addr, count, [answer](bool ok, const QVector<quint16> &w, const FailureCause &c) {
                answer->ok = ok;
                answer->words = w;
                answer->cause = c;
                answer->done.release();
            });
    }, Qt::QueuedConnection);
    if (!answer->done.tryAcquire(1, answerLimitMs() * (count / 125 + 1))) {
        m_cause = FailureCause::notSent(ICommunication::TimeoutError);
        return false;
    }
    m_cause = answer->cause;
    if (answer->ok)
        *words = answer->words;
    return answer->ok;
}

bool BlockingSession::write(int id, int addr, const QVector<quint16> &words, bool multiple)
{
    if (!ensureOpen())
        return false;
    auto answer = std::make_shared<Answer>();
    QMetaObject::invokeMethod(m_context, [this, answer, id, addr, words, multiple] {
        auto done = [answer](bool ok, const FailureCause &c) {
            answer->ok = ok;
            answer->cause = c;
            answer->done.release();
        };
        if (multiple)
            m_session->writeRegistersMultiple(id, addr, words, done);
        else
            m_session->writeRegisters(id, addr, words, done);
    }, Qt::QueuedConnection);
    if (!answer->done.tryAcquire(1, answerLimitMs() * (int(words.size()) / 123 + 1))) {
        m_cause = FailureCause::notSent(ICommunication::TimeoutError);
        return false;
    }
    m_cause = answer->cause;
    return answer->ok;
}
