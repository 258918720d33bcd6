#include "transportfinderlink.h"

#include "blockingsession.h"

#include "comm/rotcpconnectparam.h"
#include "comm/rtuconnectparam.h"
#include "comm/tcpconnectparam.h"


namespace {

template <class Param>
QVariant withoutRetries(const QVariant &param)
{
    Param p = param.value<Param>();
    p.retries = 0;
    return QVariant::fromValue(p);
}

QVariant searchParam(const SessionSettings &s)
{
    switch (s.link) {
    case SessionSettings::Rtu:
        return withoutRetries<RTUConnectParam>(s.param);
    case SessionSettings::Tcp:
        return withoutRetries<TCPConnectParam>(s.param);
    case SessionSettings::Rot:
        return withoutRetries<ROTCPConnectParam>(s.param);
    case SessionSettings::NoLink:
        break;
    }
    return QVariant();
}

} // namespace

TransportFinderLink::TransportFinderLink(const SessionSettings &settings)
    : m_settings(settings)
{
}

TransportFinderLink::~TransportFinderLink() = default;

void TransportFinderLink::setTimeoutMs(int ms)
{
    m_timeoutMs = ms;
    if (m_session)
        m_session->setResponseTimeoutMs(ms);
}

bool TransportFinderLink::open()
{
    m_failure.clear();
    m_cause = FailureCause();
    m_session.reset();
    SessionSettings settings = m_settings;
    settings.param = searchParam(m_settings);
    if (!settings.param.isValid()) {
        m_cause.error = ICommunication::ConfigurationError;
        m_cause.kind = FailureCause::BadSettings;
        m_failure = m_cause.text();
        return false;
    }
    m_session = std::make_unique<BlockingSession>(settings);
    m_session->setResponseTimeoutMs(m_timeoutMs);
    // Silent ids are the rule: the line stays open across them.
    m_session->setKeepOpenAfterSilence(true);
    if (m_session->open())
        return true;
    m_cause = m_session->failureCause();
    m_failure = m_cause.text();
    return false;
}

bool TransportFinderLink::read(int addr, int count, QVector<quint16> *words)
{
    words->clear();
    if (!m_session && !open())
        return false;
    // The session opens the line again after a failure, and splits long reads.
    if (m_session->read(m_id, addr, count, words))
        return true;
    m_cause = m_session->failureCause();
    m_failure = m_cause.text();
    return false;
}
