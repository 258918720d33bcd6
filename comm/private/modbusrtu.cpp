#include "modbusrtu.h"

#include <modbus.h>

ModbusRTU::~ModbusRTU() = default;

void ModbusRTU::contextSettle()
{
    drainUntilQuiet(SettleQuietMs, responseTimeoutMs());
}

bool ModbusRTU::createContext(const ConnectParam *param)
{
    const auto *p = dynamic_cast<const RTUConnectParam *>(param);
    if (!p)
        return false;
    if (p != &m_param)
        m_param = *p;
    const QByteArray device = p->portName.toLocal8Bit();
    const char parity = p->parity.toLatin1();
    if (device.isEmpty() || p->baudRate <= 0 || (parity != 'N' && parity != 'E' && parity != 'O')
        || (p->dataBits != 7 && p->dataBits != 8) || (p->stopBits != 1 && p->stopBits != 2))
        return adoptContext(nullptr);
    return adoptContext(
        modbus_new_rtu(device.constData(), p->baudRate, parity, p->dataBits, p->stopBits));
}
