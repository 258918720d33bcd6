#include "configimportsession.h"

#include "comm/communicationinterface.h"
#include "comm/fsm.h"
#include "comm/machinethread.h"

#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>

// State that the machine thread's callbacks and this object share. It outlives the
// session for as long as a queued command still holds a callback.
struct ConfigImportSession::Shared
{
    mutable QMutex mutex;
    ConfigImportSession *session = nullptr; // cleared when the session ends
    int enqueued = 0;
    int completed = 0;
    int written = 0;
    int writtenEntries = 0;
    bool failed = false;
    QString failure;
    // The request of the failed write.
    int failedId = -1;
    int failedAddress = -1;
};

ConfigImportSession::ConfigImportSession(MachineThread *thread, const ConfigImportPlan &plan,
                                         const QList<int> &deviceIds, QObject *parent)
    : QObject(parent), m_thread(thread), m_plan(plan), m_ids(deviceIds),
      m_shared(std::make_shared<Shared>())
{
}

ConfigImportSession::~ConfigImportSession()
{
    stop();
}

int ConfigImportSession::start()
{
    if (!m_thread || m_thread->mapperState() != FSM::OP)
        return 0;

    // The callbacks may run before the caller shows any progress, so the session is
    // live before the first write is queued.
    const int total = int(m_ids.size() * m_plan.writes.size());
    if (total == 0)
        return 0;
    {
        QMutexLocker lock(&m_shared->mutex);
        m_shared->session = this;
        m_shared->enqueued = total;
    }

    // A thread that stops drops its queue without calling back; without this the
    // import would wait for writes that never run.
    connect(m_thread.data(), &QThread::finished, this, &ConfigImportSession::onThreadFinished,
            Qt::QueuedConnection);
    // The reason of a failed write comes with the connection's failure report, which
    // is posted before the write's own completion.
    if (CommunicationInterface *iface = m_thread->commInterface())
        connect(iface, &CommunicationInterface::failureOccurred, this,
                &ConfigImportSession::onFailure, Qt::QueuedConnection);

    int index = 0;
    for (const ConfigWrite &write : std::as_const(m_plan.writes)) {
        for (int id : std::as_const(m_ids)) {
            const bool last = ++index == total;
            std::shared_ptr<Shared> shared = m_shared;
            auto callback = [shared, write, last, id](bool ok, CommandBase *) {
                QMutexLocker lock(&shared->mutex);
                ConfigImportSession *session = shared->session;
                if (!session)
                    return;
                ++shared->completed;
                if (ok) {
                    shared->written += int(write.values.size());
                    ++shared->writtenEntries;
                } else {
                    shared->failed = true;
                    shared->failure = write.entryKey;
                    shared->failedId = id;
                    shared->failedAddress = write.address;
                    // Nothing that arrives after a failure may count.
                    shared->session = nullptr;
                }
                // Posted under the lock: the session cannot be gone before the call is
                // queued, and a queued call to a deleted object is dropped.
                QMetaObject::invokeMethod(
                    session, [session, write, ok, last] { session->onWriteDone(write, ok, last); },
                    Qt::QueuedConnection);
            };
            m_thread->enqueueCommandInfoWriteMultiple(id, write.address, write.values,
                                                      std::move(callback));
        }
    }
    return total;
}

void ConfigImportSession::stop()
{
    m_ended = true;
    QMutexLocker lock(&m_shared->mutex);
    m_shared->session = nullptr;
}

bool ConfigImportSession::isRunning() const
{
    QMutexLocker lock(&m_shared->mutex);
    return m_shared->session != nullptr;
}

bool ConfigImportSession::isComplete() const
{
    QMutexLocker lock(&m_shared->mutex);
    return !m_shared->failed && m_shared->enqueued > 0
           && m_shared->completed == m_shared->enqueued;
}

bool ConfigImportSession::hasFailed() const
{
    QMutexLocker lock(&m_shared->mutex);
    return m_shared->failed;
}

int ConfigImportSession::written() const
{
    QMutexLocker lock(&m_shared->mutex);
    return m_shared->written;
}

int ConfigImportSession::writtenEntries() const
{
    QMutexLocker lock(&m_shared->mutex);
    return m_shared->writtenEntries;
}

int ConfigImportSession::unfinished() const
{
    QMutexLocker lock(&m_shared->mutex);
    return m_shared->enqueued - m_shared->completed;
}

QString ConfigImportSession::failure() const
{
    QMutexLocker lock(&m_shared->mutex);
    return m_shared->failure;
}

void ConfigImportSession::onFailure(const FailureCause &cause)
{
    if (!m_ended)
        m_failures.append(cause);
}

QString ConfigImportSession::failureReason() const
{
    int id = -1, address = -1;
    {
        QMutexLocker lock(&m_shared->mutex);
        id = m_shared->failedId;
        address = m_shared->failedAddress;
    }
    // Only the failed write's own report counts: another request's says nothing of it.
    for (auto it = m_failures.crbegin(); it != m_failures.crend(); ++it) {
        if (it->deviceId == id && it->address == address)
            return it->reasonText();
    }
    return QString();
}

void ConfigImportSession::onWriteDone(const ConfigWrite &write, bool ok, bool last)
{
    // A call queued just before the session was stopped must not move the bars or end
    // anything a second time.
    if (m_ended)
        return;
    const int regions = m_plan.regionCount;
    emit updateRegionTotal(regions);
    emit updateRegionText(write.regionKey);
    if (write.entryCount > 0)
        emit updateRegisterTotal(write.entryCount);
    emit updateRegisterText(write.entryKey);

    if (!ok) {
        m_ended = true;
        emit finished();
        return;
    }
    int registerProgress = write.entryIndex + 1;
    // The register bar starts again for the next region.
    if (registerProgress >= write.entryCount && write.regionIndex + 1 < regions)
        registerProgress = 0;
    emit updateRegisterProgress(registerProgress);
    emit updateRegionProgress(write.regionIndex + 1);
    if (last) {
        stop();
        emit finished();
    }
}

void ConfigImportSession::onThreadFinished()
{
    {
        QMutexLocker lock(&m_shared->mutex);
        if (!m_shared->session)
            return;
        m_shared->session = nullptr;
        m_shared->failed = true;
        m_shared->failure.clear();
    }
    m_ended = true;
    emit finished();
}
