#include "transportdevicelink.h"

#include "comm/communicationinterface.h"
#include "comm/failurecause.h"
#include "comm/modbuslimits.h"
#include "comm/private/modbusrot.h"
#include "comm/private/modbusrtu.h"
#include "comm/private/modbustcp.h"

#include <QCoreApplication>

#include <algorithm>

TransportDeviceLink::TransportDeviceLink(const RTUConnectParam &param, int deviceId)
    : m_type(ICommunication::ModbusRTUType), m_rtu(param), m_id(deviceId)
{
}

TransportDeviceLink::TransportDeviceLink(ICommunication::CommunicationType type,
                                         const TCPConnectParam &param, int deviceId)
    : m_type(type), m_tcp(param), m_id(deviceId)
{
}

TransportDeviceLink::~TransportDeviceLink()
{
    close();
}

std::unique_ptr<TransportDeviceLink> TransportDeviceLink::copyOf(ICommunication *transport,
                                                                 int deviceId)
{
    if (!transport || !transport->connectParam())
        return nullptr;
    ConnectParam *param = transport->connectParam();
    switch (transport->communicationType()) {
    case ICommunication::ModbusRTUType:
        if (auto *p = dynamic_cast<RTUConnectParam *>(param))
            return std::make_unique<TransportDeviceLink>(*p, deviceId);
        break;
    case ICommunication::ModbusTCPType:
        if (auto *p = dynamic_cast<TCPConnectParam *>(param))
            return std::make_unique<TransportDeviceLink>(ICommunication::ModbusTCPType, *p,
                                                         deviceId);
        break;
    case ICommunication::ModbusROTType:
        if (auto *p = dynamic_cast<ROTCPConnectParam *>(param)) {
            TCPConnectParam tcp;
            tcp.ip = p->ip;
            tcp.port = p->port;
            tcp.timeout = p->timeout;
            tcp.retries = p->retries;
            return std::make_unique<TransportDeviceLink>(ICommunication::ModbusROTType, tcp,
                                                         deviceId);
        }
        break;
    }
    return nullptr;
}

QString TransportDeviceLink::serialPort() const
{
    return m_type == ICommunication::ModbusRTUType ? m_rtu.portName : QString();
}

qint32 TransportDeviceLink::serialBaudRate() const
{
    return m_type == ICommunication::ModbusRTUType ? m_rtu.baudRate : 0;
}

bool TransportDeviceLink::open()
{
    close();
    m_failure.clear();
    switch (m_type) {
    case ICommunication::ModbusRTUType: {
        auto t = std::make_unique<ModbusRTU>();
        *static_cast<RTUConnectParam *>(t->connectParam()) = m_rtu;
        m_transport = std::move(t);
        break;
    }
    case ICommunication::ModbusTCPType: {
        auto t = std::make_unique<ModbusTCP>();
        *static_cast<TCPConnectParam *>(t->connectParam()) = m_tcp;
        m_transport = std::move(t);
        break;
    }
    case ICommunication::ModbusROTType: {
        auto t = std::make_unique<ModbusROT>();
        auto *p = static_cast<ROTCPConnectParam *>(t->connectParam());
        p->ip = m_tcp.ip;
        p->port = m_tcp.port;
        p->timeout = m_tcp.timeout;
        p->retries = m_tcp.retries;
        m_transport = std::move(t);
        break;
    }
    }
    if (m_transport->connectDevice())
        return true;
    return fail(QString());
}

void TransportDeviceLink::close()
{
    if (m_transport)
        m_transport->disconnectDevice();
    m_transport.reset();
}

bool TransportDeviceLink::fail(const QString &what)
{
    QString cause = m_transport ? m_transport->failureCause().text() : QString();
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

bool TransportDeviceLink::write(int addr, const QVector<quint16> &words)
{
    if ((!m_transport || m_transport->state() != ICommunication::ConnectedState) && !open())
        return false;
    for (int done = 0; done < words.size();) {
        const int n = std::min(int(words.size()) - done, int(ModbusLimits::MaxWriteCount));
        const int r = n == 1 && words.size() == 1
                          ? m_transport->write(m_id, addr + done, int(words.at(done)))
                          : m_transport->write(m_id, addr + done, n, words.constData() + done);
        if (r != n)
            return fail(QStringLiteral("write %1+%2").arg(addr + done).arg(n));
        done += n;
    }
    return true;
}
