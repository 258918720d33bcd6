#include "doctortarget.h"

#include "comm/rotcpconnectparam.h"
#include "comm/tcpconnectparam.h"

QString DoctorTarget::lineText() const
{
    if (isSerial()) {
        return QStringLiteral("%1 %2%3%4")
            .arg(serial.baudRate)
            .arg(serial.dataBits)
            .arg(serial.parity)
            .arg(serial.stopBits);
    }
    return QStringLiteral("%1:%2").arg(host).arg(port);
}

QStringList DoctorTarget::cliOptions() const
{
    QStringList o;
    switch (type) {
    case ICommunication::ModbusRTUType:
        o << QStringLiteral("--rtu") << serial.portName << QStringLiteral("--baud")
          << QString::number(serial.baudRate);
        if (serial.parity != QLatin1Char('N'))
            o << QStringLiteral("--parity") << QString(serial.parity);
        if (serial.dataBits != 8)
            o << QStringLiteral("--data-bits") << QString::number(serial.dataBits);
        if (serial.stopBits != 1)
            o << QStringLiteral("--stop-bits") << QString::number(serial.stopBits);
        o << QStringLiteral("--echo")
          << (serial.echo == RTUConnectParam::EchoRemove ? QStringLiteral("remove")
              : serial.echo == RTUConnectParam::EchoOff  ? QStringLiteral("off")
                                                         : QStringLiteral("auto"));
        break;
    case ICommunication::ModbusTCPType:
        o << QStringLiteral("--tcp") << lineText();
        break;
    case ICommunication::ModbusROTType:
        o << QStringLiteral("--rot") << lineText();
        break;
    }
    o << QStringLiteral("--id") << QString::number(id);
    return o;
}

QVariant DoctorTarget::transportSettings(int timeoutMs) const
{
    switch (type) {
    case ICommunication::ModbusRTUType:
        return QVariant::fromValue(serial);
    case ICommunication::ModbusTCPType: {
        TCPConnectParam p;
        p.ip = host;
        p.port = port;
        p.timeout = timeoutMs;
        return QVariant::fromValue(p);
    }
    case ICommunication::ModbusROTType: {
        ROTCPConnectParam p;
        p.ip = host;
        p.port = port;
        p.timeout = timeoutMs;
        return QVariant::fromValue(p);
    }
    }
    return QVariant();
}

namespace {

template <class Param>
void takeNetwork(const QVariant &param, DoctorTarget *target)
{
    const Param p = param.value<Param>();
    target->host = p.ip;
    target->port = p.port;
    target->timeoutMs = p.timeout;
}

} // namespace

bool DoctorTarget::fromSession(const SessionSettings &settings, DoctorTarget *target)
{
    DoctorTarget t;
    t.id = settings.deviceId;
    switch (settings.link) {
    case SessionSettings::Rtu:
        t.type = ICommunication::ModbusRTUType;
        t.serial = settings.param.value<RTUConnectParam>();
        if (t.serial.portName.isEmpty())
            return false;
        break;
    case SessionSettings::Tcp:
        t.type = ICommunication::ModbusTCPType;
        takeNetwork<TCPConnectParam>(settings.param, &t);
        break;
    case SessionSettings::Rot:
        t.type = ICommunication::ModbusROTType;
        takeNetwork<ROTCPConnectParam>(settings.param, &t);
        break;
    case SessionSettings::NoLink:
        return false;
    }
    *target = t;
    return true;
}

SessionSettings DoctorTarget::toSession() const
{
    SessionSettings s;
    s.link = SessionSettings::linkOf(type);
    s.param = transportSettings(timeoutMs);
    s.deviceId = id;
    return s;
}
