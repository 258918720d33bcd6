#include "transportfinderlink.h"

#include "registermap.h"

#include "comm/rotcpconnectparam.h"
#include "comm/rtuconnectparam.h"
#include "comm/tcpconnectparam.h"
#include "comm/transportfactory.h"

#include <algorithm>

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

TransportFinderLink::~TransportFinderLink()
{
    if (m_transport)
        m_transport->disconnectDevice();
}

void TransportFinderLink::setTimeoutMs(int ms)
{
    m_timeoutMs = ms;
    if (m_transport)
        m_transport->setResponseTimeoutOverride(ms);
}

bool TransportFinderLink::open()
{
    m_failure.clear();
    m_cause = FailureCause();
    if (m_transport)
        m_transport->disconnectDevice();
    m_transport.reset();
    const QVariant param = searchParam(m_settings);
    if (param.isValid())
        m_transport = TransportFactory::create(m_settings.transportType(), param);
    if (!m_transport) {
        m_cause.error = ICommunication::ConfigurationError;
        m_cause.kind = FailureCause::BadSettings;
        m_failure = m_cause.text();
        return false;
    }
    m_transport->setResponseTimeoutOverride(m_timeoutMs);
    // Silent ids are the rule: the line stays open across them.
    m_transport->setKeepOpenAfterSilence(true);
    return ensureOpen();
}

bool TransportFinderLink::ensureOpen()
{
    if (!m_transport)
        return open();
    if (m_transport->state() == ICommunication::ConnectedState
        || m_transport->connectDevice())
        return true;
    m_cause = m_transport->failureCause();
    // Nothing of the request that wanted the line was sent.
    m_cause.deviceId = -1;
    m_cause.function = FailureCause::NoFunction;
    m_failure = m_cause.text();
    return false;
}

bool TransportFinderLink::read(int addr, int count, QVector<quint16> *words)
{
    words->clear();
    for (int done = 0; done < count;) {
        if (!ensureOpen())
            return false;
        const int n = std::min(RegisterMap::MaxReadCount, count - done);
        unsigned short buf[RegisterMap::MaxReadCount];
        if (m_transport->read(m_id, addr + done, n, buf) != n) {
            m_cause = m_transport->failureCause();
            m_failure = m_cause.text();
            words->clear();
            return false;
        }
        for (int i = 0; i < n; ++i)
            words->append(buf[i]);
        done += n;
    }
    return true;
}
