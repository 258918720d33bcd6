#include "parameterapplysession.h"

#include "registeraccess.h"

#include <QPointer>

namespace {

// A failure that names no request never reached the wire: the connection was not
// there, or ended before the request's turn came.
bool reachedTheWire(const FailureCause &cause)
{
    return cause.deviceId >= 0 && cause.function != FailureCause::NoFunction;
}

} // namespace

ParameterApplySession::ParameterApplySession(RegisterAccess *access, int deviceId,
                                             const QList<ParameterDifference> &entries,
                                             QObject *parent)
    : ParameterApplySession(access, QList<int>{deviceId}, entries, parent)
{
}

ParameterApplySession::ParameterApplySession(RegisterAccess *access,
                                             const QList<int> &deviceIds,
                                             const QList<ParameterDifference> &entries,
                                             QObject *parent)
    : QObject(parent), m_access(access)
{
    for (const ParameterDifference &d : entries) {
        for (int id : deviceIds) {
            Row row;
            row.entry = d;
            row.deviceId = id;
            m_rows.append(row);
        }
    }
}

ParameterApplySession::~ParameterApplySession() = default;

bool ParameterApplySession::start()
{
    if (m_running)
        return false;
    if (!m_access || !m_access->isReady() || m_rows.isEmpty()) {
        for (int i = 0; i < m_rows.size(); ++i)
            setRow(i, NotSent, tr("the device is not connected"));
        return false;
    }
    m_running = true;
    m_cancelled = false;
    m_notSentCause.clear();
    m_current = -1;
    m_phase = Idle;
    advance();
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
    case Unconfirmed:
        return tr("Sent, not read back");
    }
    return QString();
}

// Steps until the session waits for an answer or has ended. An answer that arrives
// while this runs (a blocking link answers inside the request) only records itself
// and asks for one more step, so the entries follow each other in this loop instead of
// inside each other's calls.
void ParameterApplySession::advance()
{
    if (m_advancing) {
        m_again = true;
        return;
    }
    m_advancing = true;
    const QPointer<ParameterApplySession> self(this);
    do {
        m_again = false;
        step();
    } while (self && m_running && m_again);
    if (self)
        m_advancing = false;
}

void ParameterApplySession::step()
{
    switch (m_phase) {
    case Idle:
        sendNext();
        break;
    case WriteAnswered:
        afterWrite();
        break;
    case ReadAnswered:
        afterRead();
        break;
    case WriteSent:
    case ReadSent:
        break; // the answer comes later
    }
}

void ParameterApplySession::answered(quint64 token, Phase from, bool ok,
                                     const QVector<quint16> &words, const FailureCause &cause)
{
    // An answer that no request of this run waits for changes nothing.
    if (!m_running || token != m_token || m_phase != from)
        return;
    m_answerOk = ok;
    m_answerWords = words;
    m_answerCause = cause;
    m_phase = from == WriteSent ? WriteAnswered : ReadAnswered;
    advance();
}

void ParameterApplySession::setRow(int row, RowState state, const QString &cause)
{
    m_rows[row].state = state;
    m_rows[row].cause = cause;
    emit rowChanged(row);
}

void ParameterApplySession::sendNext()
{
    ++m_current;
    if (m_cancelled || m_current >= m_rows.size()) {
        finish();
        return;
    }
    if (!m_access->isReady()) {
        m_notSentCause = tr("the connection ended before it was sent");
        finish();
        return;
    }
    const int row = m_current;
    setRow(row, Writing, QString());
    const Row &r = m_rows.at(row);
    m_phase = WriteSent;
    const quint64 token = ++m_token;
    const QPointer<ParameterApplySession> self(this);
    m_access->writeRegistersMultiple(
        r.deviceId, r.entry.address, r.entry.otherWords,
        [self, token](bool ok, const FailureCause &cause) {
            if (self)
                self->answered(token, WriteSent, ok, {}, cause);
        });
}

bool ParameterApplySession::goesOnAfterFailure(bool writeFailed) const
{
    return !(writeFailed && m_stopAtFailedWrite) && m_access->isReady();
}

void ParameterApplySession::afterWrite()
{
    const int row = m_current;
    Row &r = m_rows[row];
    m_phase = Idle;
    if (!m_answerOk) {
        r.failure = m_answerCause;
        if (!reachedTheWire(m_answerCause)) {
            // Nothing of this entry left: it, and everything after it, was not written.
            m_notSentCause = !m_access->isReady() || m_answerCause.isNull()
                                 ? tr("the connection ended before it was sent")
                                 : tr("it could not be sent: %1").arg(m_answerCause.text());
            finish();
            return;
        }
        setRow(row, Failed, m_answerCause.isNull() ? tr("The write was refused")
                                                   : m_answerCause.text());
        if (!goesOnAfterFailure(true)) {
            m_notSentCause = tr("not sent after an earlier entry failed");
            finish();
            return;
        }
        m_again = true;
        return;
    }
    r.written = true;
    if (r.deviceId == 0) {
        // Nobody answers a broadcast, so there is nothing to read back.
        setRow(row, Unconfirmed, tr("a broadcast gets no answer, so it was not read back"));
        m_again = true;
        return;
    }
    m_phase = ReadSent;
    const quint64 token = ++m_token;
    const QPointer<ParameterApplySession> self(this);
    m_access->readRegisters(
        r.deviceId, r.entry.address, r.entry.count(),
        [self, token](bool ok, const QVector<quint16> &words, const FailureCause &cause) {
            if (self)
                self->answered(token, ReadSent, ok, words, cause);
        });
}

void ParameterApplySession::afterRead()
{
    const int row = m_current;
    Row &r = m_rows[row];
    m_phase = Idle;
    if (!m_answerOk) {
        r.failure = m_answerCause;
        QString cause = reachedTheWire(m_answerCause) ? m_answerCause.text() : QString();
        if (cause.isEmpty())
            cause = m_access->isReady() ? tr("no answer") : tr("the connection ended");
        setRow(row, Failed, tr("Written, but reading it back failed: %1").arg(cause));
        if (!goesOnAfterFailure(false)) {
            m_notSentCause = tr("not sent after an earlier entry failed");
            finish();
            return;
        }
        m_again = true;
        return;
    }
    // Every word counts: a 32-bit value that kept one of its halves was not taken.
    r.readBack = m_answerWords;
    r.entry.deviceWords = r.readBack;
    if (r.readBack == r.entry.otherWords)
        setRow(row, Verified, QString());
    else
        setRow(row, Mismatch, tr("The device keeps a different value"));
    m_again = true;
}

void ParameterApplySession::finish()
{
    if (!m_running)
        return;
    m_running = false;
    m_phase = Idle;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].state == Pending || m_rows[i].state == Writing) {
            setRow(i, NotSent,
                   m_cancelled                  ? tr("cancelled")
                   : !m_notSentCause.isEmpty() ? m_notSentCause
                                               : tr("the connection ended"));
        }
    }
    emit finished();
}
