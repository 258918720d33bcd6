#include "parameterapplysession.h"

#include "comm/communicationinterface.h"
#include "comm/fsm.h"
#include "comm/machinethread.h"
#include "tarvikdatamodel.h"

#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>

// What the machine thread's callbacks share with the session; it outlives the session
// while a queued command still holds a callback.
struct ParameterApplySession::Shared
{
    QMutex mutex;
    ParameterApplySession *session = nullptr;
};

ParameterApplySession::ParameterApplySession(MachineThread *thread, int deviceId,
                                             const QList<ParameterDifference> &entries,
                                             QObject *parent)
    : QObject(parent), m_thread(thread), m_deviceId(deviceId),
      m_shared(std::make_shared<Shared>())
{
    for (const ParameterDifference &d : entries) {
        Row row;
        row.entry = d;
        m_rows.append(row);
    }
}

ParameterApplySession::~ParameterApplySession()
{
    QMutexLocker lock(&m_shared->mutex);
    m_shared->session = nullptr;
}

bool ParameterApplySession::start()
{
    if (m_running)
        return false;
    if (!m_thread || m_thread->mapperState() != FSM::OP || m_rows.isEmpty()) {
        for (int i = 0; i < m_rows.size(); ++i) {
            m_rows[i].state = NotSent;
            m_rows[i].cause = tr("the device is not connected");
            emit rowChanged(i);
        }
        return false;
    }
    {
        QMutexLocker lock(&m_shared->mutex);
        m_shared->session = this;
    }
    m_running = true;
    m_cancelled = false;
    m_notSentCause.clear();
    m_current = -1;
    connect(m_thread.data(), &QThread::finished, this,
            &ParameterApplySession::onThreadFinished, Qt::QueuedConnection);
    if (CommunicationInterface *iface = m_thread->commInterface())
        connect(iface, &CommunicationInterface::failureOccurred, this,
                &ParameterApplySession::onFailure, Qt::QueuedConnection);
    next();
    return true;
}

void ParameterApplySession::cancel()
{
    m_cancelled = true;
}

int ParameterApplySession::count(RowState state) const
{
    int n = 0;
    for (const Row &r : m_rows)
        n += r.state == state ? 1 : 0;
    return n;
}

QString ParameterApplySession::stateText(RowState state)
{
    switch (state) {
    case Pending:
        return tr("Pending");
    case Writing:
        return tr("Writing");
    case Verified:
        return tr("Written and verified");
    case Mismatch:
        return tr("Written, read-back differs");
    case Failed:
        return tr("Failed");
    case NotSent:
        return tr("Not written");
    }
    return QString();
}

// The interface reports the failures of every request, the live poll's included; a row
// only keeps one of its own requests, so that it never quotes somebody else's error.
void ParameterApplySession::onFailure(const FailureCause &cause)
{
    if (m_current < 0 || m_current >= m_rows.size())
        return;
    const ParameterDifference &entry = m_rows[m_current].entry;
    if (cause.deviceId == m_deviceId && cause.address == entry.address
        && (cause.function == FailureCause::WriteMultiple
            || cause.function == FailureCause::ReadHolding))
        m_lastFailure = cause;
}

QString ParameterApplySession::ownCause(int row) const
{
    return row == m_current && !m_lastFailure.isNull() ? m_lastFailure.text() : QString();
}

void ParameterApplySession::next()
{
    if (!m_running)
        return;
    ++m_current;
    if (m_cancelled || m_current >= m_rows.size()) {
        finish();
        return;
    }
    if (!m_thread || m_thread->mapperState() != FSM::OP) {
        m_notSentCause = tr("the device is not connected");
        finish();
        return;
    }
    const int row = m_current;
    Row &r = m_rows[row];
    r.state = Writing;
    emit rowChanged(row);
    m_lastFailure = FailureCause();
    m_writeAnswered = false;

    QList<int> values;
    for (quint16 w : r.entry.otherWords)
        values.append(int(w));
    std::shared_ptr<Shared> shared = m_shared;
    auto hand = [shared](void (ParameterApplySession::*done)(int, bool), int row) {
        return [shared, done, row](bool ok, CommandBase *) {
            QMutexLocker lock(&shared->mutex);
            ParameterApplySession *s = shared->session;
            if (!s)
                return;
            QMetaObject::invokeMethod(
                s, [s, done, row, ok] { (s->*done)(row, ok); }, Qt::QueuedConnection);
        };
    };
    m_thread->enqueueCommandInfoWriteMultiple(m_deviceId, r.entry.address, values,
                                              hand(&ParameterApplySession::onWriteDone, row));
    // The read is queued right behind the write, so nothing of another page can come
    // between them; it only counts once the write went through.
    m_thread->enqueueCommandInfoRead(m_deviceId, r.entry.address, r.entry.count(),
                                     hand(&ParameterApplySession::onReadDone, row));
}

void ParameterApplySession::fail(int row, const QString &cause)
{
    Row &r = m_rows[row];
    r.state = Failed;
    r.cause = cause;
    emit rowChanged(row);
}

void ParameterApplySession::onWriteDone(int row, bool ok)
{
    if (!m_running || row != m_current)
        return;
    m_writeAnswered = true;
    if (ok)
        return; // the read-back decides
    const QString cause = ownCause(row);
    fail(row, cause.isEmpty() ? tr("The write was refused") : cause);
    // A failed request ends the connection; nothing after it is sent.
    m_notSentCause = tr("not sent after an earlier entry failed");
    finish();
}

void ParameterApplySession::onReadDone(int row, bool ok)
{
    if (!m_running || row != m_current)
        return;
    Row &r = m_rows[row];
    if (!ok) {
        const QString cause = ownCause(row);
        fail(row, tr("Written, but reading it back failed: %1")
                      .arg(cause.isEmpty() ? tr("no answer") : cause));
        m_notSentCause = tr("not sent after an earlier entry failed");
        finish();
        return;
    }
    const auto *image = m_thread && m_thread->commInterface()
        ? dynamic_cast<const TarvikDataModel *>(m_thread->commInterface()->dataModel())
        : nullptr;
    r.readBack.clear();
    if (image) {
        for (unsigned short w : image->registers(r.entry.address, r.entry.count()))
            r.readBack.append(quint16(w));
    }
    if (r.readBack == r.entry.otherWords) {
        r.state = Verified;
        r.cause.clear();
    } else {
        r.state = Mismatch;
        r.cause = tr("The device keeps a different value");
    }
    r.entry.deviceWords = r.readBack;
    emit rowChanged(row);
    next();
}

void ParameterApplySession::onThreadFinished()
{
    if (!m_running)
        return;
    // A thread that stops drops its queue without calling back. An entry whose write
    // never ran was not written, whatever ended the connection; one that was written
    // but not read back is not known to hold its value.
    if (m_current >= 0 && m_current < m_rows.size() && m_rows[m_current].state == Writing
        && m_writeAnswered) {
        const QString cause = ownCause(m_current);
        fail(m_current, tr("Written, but reading it back failed: %1")
                            .arg(cause.isEmpty() ? tr("the connection ended") : cause));
    }
    m_notSentCause = tr("the connection ended before it was sent");
    finish();
}

void ParameterApplySession::finish()
{
    if (!m_running)
        return;
    m_running = false;
    {
        QMutexLocker lock(&m_shared->mutex);
        m_shared->session = nullptr;
    }
    if (m_thread)
        disconnect(m_thread.data(), nullptr, this, nullptr);
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].state == Pending || m_rows[i].state == Writing) {
            m_rows[i].state = NotSent;
            m_rows[i].cause = m_cancelled              ? tr("cancelled")
                              : !m_notSentCause.isEmpty() ? m_notSentCause
                                                          : tr("the connection ended");
            emit rowChanged(i);
        }
    }
    emit finished();
}
