#include "transportdevicelink.h"

#include "comm/communicationinterface.h"
#include "comm/failurecause.h"
#include "comm/modbuslimits.h"
#include "comm/transportfactory.h"

#include <QCoreApplication>

#include <algorithm>

TransportDeviceLink::TransportDeviceLink(const RTUConnectParam &param, int deviceId)
    : TransportDeviceLink(ICommunication::ModbusRTUType, QVariant::fromValue(param), deviceId)
{
}

TransportDeviceLink::TransportDeviceLink(ICommunication::CommunicationType type,
                                         const QVariant &settings, int deviceId)
    : m_type(type), m_settings(settings), m_id(deviceId)
{
}

TransportDeviceLink::TransportDeviceLink(const SessionSettings &settings)
    : TransportDeviceLink(settings.transportType(), settings.param, settings.deviceId)
{
}

TransportDeviceLink::~TransportDeviceLink()
{
    close();
}

std::unique_ptr<TransportDeviceLink> TransportDeviceLink::copyOf(ICommunication *transport,
                                                                 int deviceId)
{
    const QVariant settings = TransportFactory::settingsOf(transport);
    if (!settings.isValid())
        return nullptr;
    return std::make_unique<TransportDeviceLink>(transport->communicationType(), settings,
                                                 deviceId);
}

QString TransportDeviceLink::serialPort() const
{
    return m_type == ICommunication::ModbusRTUType
               ? m_settings.value<RTUConnectParam>().portName
               : QString();
}

qint32 TransportDeviceLink::serialBaudRate() const
{
    return m_type == ICommunication::ModbusRTUType ? m_settings.value<RTUConnectParam>().baudRate
                                                   : 0;
}

bool TransportDeviceLink::open()
{
    close();
    m_failure.clear();
    m_cause = FailureCause();
    m_transport = TransportFactory::create(m_type, m_settings);
    if (m_transport && m_transport->connectDevice())
        return true;
    fail(QString());
    // Nothing of a request was sent: the line did not open.
    m_cause.deviceId = -1;
    m_cause.function = FailureCause::NoFunction;
    return false;
}

void TransportDeviceLink::close()
{
    if (m_transport)
        m_transport->disconnectDevice();
    m_transport.reset();
}

bool TransportDeviceLink::fail(const QString &what)
{
    m_cause = m_transport ? m_transport->failureCause() : FailureCause();
    QString cause = m_transport ? m_cause.text() : QString();
    if (cause.isEmpty() && m_transport)
        cause = CommunicationInterface::errorString(m_transport->error());
    m_failure = what.isEmpty() ? cause : what + QStringLiteral(": ") + cause;
    return false;
}

bool TransportDeviceLink::read(int addr, int count, QVector<quint16> *words)
{
    if ((!m_transport || m_transport->state() != ICommunication::ConnectedState) && !open())
        return false;
    words->resize(count);
    for (int done = 0; done < count;) {
        const int n = std::min(count - done, int(ModbusLimits::MaxReadCount));
        if (m_transport->read(m_id, addr + done, n, words->data() + done) != n)
            return fail(QStringLiteral("read %1+%2").arg(addr + done).arg(n));
        done += n;
    }
    return true;
}

bool TransportDeviceLink::write(int addr, const QVector<quint16> &words, bool multiple)
{
    if ((!m_transport || m_transport->state() != ICommunication::ConnectedState) && !open())
        return false;
    for (int done = 0; done < words.size();) {
        const int n = std::min(int(words.size()) - done, int(ModbusLimits::MaxWriteCount));
        const int r = n == 1 && words.size() == 1 && !multiple
                          ? m_transport->write(m_id, addr + done, int(words.at(done)))
                          : m_transport->write(m_id, addr + done, n, words.constData() + done);
        if (r != n)
            return fail(QStringLiteral("write %1+%2").arg(addr + done).arg(n));
        done += n;
    }
    return true;
}
