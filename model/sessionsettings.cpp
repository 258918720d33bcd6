#include "sessionsettings.h"

#include "comm/rotcpconnectparam.h"
#include "comm/rtuconnectparam.h"
#include "comm/tcpconnectparam.h"

QList<int> SessionSettings::addressedIds() const
{
    QList<int> ids;
    const int count = deviceId == 0 ? 1 : deviceNum;
    for (int i = 0; i < count; ++i) {
        const int id = deviceId + i;
        if (id >= 0)
            ids.append(id);
    }
    return ids;
}

QString SessionSettings::serialPort() const
{
    return link == Rtu && param.canConvert<RTUConnectParam>()
               ? param.value<RTUConnectParam>().portName
               : QString();
}

QString SessionSettings::lineName() const
{
    switch (link) {
    case Rtu:
        return serialPort();
    case Tcp: {
        const TCPConnectParam p = param.value<TCPConnectParam>();
        return QStringLiteral("%1:%2").arg(p.ip).arg(p.port);
    }
    case Rot: {
        const ROTCPConnectParam p = param.value<ROTCPConnectParam>();
        return QStringLiteral("%1:%2").arg(p.ip).arg(p.port);
    }
    case NoLink:
        break;
    }
    return QString();
}

int SessionSettings::baudRate() const
{
    return link == Rtu && param.canConvert<RTUConnectParam>()
               ? param.value<RTUConnectParam>().baudRate
               : 0;
}

namespace {

template <class Param>
bool sameNetwork(const QVariant &a, const QVariant &b)
{
    const Param x = a.value<Param>();
    const Param y = b.value<Param>();
    return x.ip == y.ip && x.port == y.port && x.timeout == y.timeout && x.retries == y.retries;
}

} // namespace

bool SessionSettings::sameLink(const SessionSettings &other) const
{
    if (link != other.link)
        return false;
    switch (link) {
    case Rtu: {
        const RTUConnectParam a = param.value<RTUConnectParam>();
        const RTUConnectParam b = other.param.value<RTUConnectParam>();
        return a.portName == b.portName && a.baudRate == b.baudRate && a.parity == b.parity
               && a.dataBits == b.dataBits && a.stopBits == b.stopBits && a.echo == b.echo
               && a.retries == b.retries;
    }
    case Tcp:
        return sameNetwork<TCPConnectParam>(param, other.param);
    case Rot:
        return sameNetwork<ROTCPConnectParam>(param, other.param);
    case NoLink:
        break;
    }
    return true;
}

ICommunication::CommunicationType SessionSettings::transportType() const
{
    switch (link) {
    case Rtu:
        return ICommunication::ModbusRTUType;
    case Tcp:
        return ICommunication::ModbusTCPType;
    case Rot:
        return ICommunication::ModbusROTType;
    case NoLink:
        break;
    }
    return ICommunication::CommunicationType(0);
}

SessionSettings::Link SessionSettings::linkOf(ICommunication::CommunicationType type)
{
    switch (type) {
    case ICommunication::ModbusRTUType:
        return Rtu;
    case ICommunication::ModbusTCPType:
        return Tcp;
    case ICommunication::ModbusROTType:
        return Rot;
    default:
        return NoLink;
    }
}
