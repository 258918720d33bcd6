#include "transportfactory.h"

#include "comm/private/modbusrot.h"
#include "comm/private/modbusrtu.h"
#include "comm/private/modbustcp.h"
#include "comm/rotcpconnectparam.h"
#include "comm/rtuconnectparam.h"
#include "comm/tcpconnectparam.h"

namespace {

// Gives the transport the held settings of type Param, or that type's defaults when
// the QVariant holds something else; true when the settings were of that type.
template <class Param>
bool assign(ICommunication *transport, const QVariant &settings)
{
    auto *own = static_cast<Param *>(transport->connectParam());
    const bool ofKind = settings.canConvert<Param>();
    *own = ofKind ? settings.value<Param>() : Param();
    return ofKind;
}

} // namespace

std::unique_ptr<ICommunication> TransportFactory::create(ICommunication::CommunicationType type)
{
    switch (type) {
    case ICommunication::ModbusRTUType:
        return std::make_unique<ModbusRTU>();
    case ICommunication::ModbusTCPType:
        return std::make_unique<ModbusTCP>();
    case ICommunication::ModbusROTType:
        return std::make_unique<ModbusROT>();
    }
    return nullptr;
}

std::unique_ptr<ICommunication> TransportFactory::create(ICommunication::CommunicationType type,
                                                         const QVariant &settings)
{
    std::unique_ptr<ICommunication> transport = create(type);
    if (transport)
        configure(transport.get(), settings);
    return transport;
}

bool TransportFactory::configure(ICommunication *transport, const QVariant &settings)
{
    if (!transport)
        return false;
    switch (transport->communicationType()) {
    case ICommunication::ModbusRTUType: {
        const bool ofKind = assign<RTUConnectParam>(transport, settings);
        auto *own = static_cast<RTUConnectParam *>(transport->connectParam());
        own->portName = RTUConnectParam::systemPortName(own->portName);
        return ofKind;
    }
    case ICommunication::ModbusTCPType:
        return assign<TCPConnectParam>(transport, settings);
    case ICommunication::ModbusROTType:
        return assign<ROTCPConnectParam>(transport, settings);
    }
    return false;
}

QVariant TransportFactory::settingsOf(ICommunication *transport)
{
    if (!transport || !transport->connectParam())
        return QVariant();
    ConnectParam *param = transport->connectParam();
    switch (transport->communicationType()) {
    case ICommunication::ModbusRTUType:
        return QVariant::fromValue(*static_cast<RTUConnectParam *>(param));
    case ICommunication::ModbusTCPType:
        return QVariant::fromValue(*static_cast<TCPConnectParam *>(param));
    case ICommunication::ModbusROTType:
        return QVariant::fromValue(*static_cast<ROTCPConnectParam *>(param));
    }
    return QVariant();
}

QString TransportFactory::lineOf(ICommunication *transport)
{
    ConnectParam *param = transport ? transport->connectParam() : nullptr;
    if (!param)
        return QString();
    switch (transport->communicationType()) {
    case ICommunication::ModbusRTUType:
        return static_cast<RTUConnectParam *>(param)->portName;
    case ICommunication::ModbusTCPType: {
        const auto *p = static_cast<TCPConnectParam *>(param);
        return QStringLiteral("%1:%2").arg(p->ip).arg(p->port);
    }
    case ICommunication::ModbusROTType: {
        const auto *p = static_cast<ROTCPConnectParam *>(param);
        return QStringLiteral("%1:%2").arg(p->ip).arg(p->port);
    }
    }
    return QString();
}
