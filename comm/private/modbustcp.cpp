/*
 * Turns stored TCP parameters into a libmodbus context that the base class adopts, and hands over
 * null when the address or port is out of range.
 */
#include "modbustcp.h"

#include <modbus.h>

ModbusTCP::~ModbusTCP() = default;

QString ModbusTCP::targetText() const
{
    return QStringLiteral("%1:%2").arg(m_param.ip).arg(m_param.port);
}

bool ModbusTCP::createContext(const ConnectParam *param)
{
    const auto *p = dynamic_cast<const TCPConnectParam *>(param);
    if (!p)
        return false;
    // connectDevice() passes m_param itself, which needs no copy.
    if (p != &m_param)
        m_param = *p;
    const QByteArray ip = p->ip.toLatin1();
    if (ip.isEmpty() || ip.size() > MaxAddressLength || p->port < 0 || p->port > 65535)
        return adoptContext(nullptr);
    return adoptContext(modbus_new_tcp(ip.constData(), p->port));
}
