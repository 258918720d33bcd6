/*
 * Connects ModbusTransport to a ModbusRotContext built from ROTCP parameters. The last reply is
 * read from the live context, or from a copy taken when that context is closed.
 */
#include "modbusrot.h"

#include <cstdio>

ModbusROT::~ModbusROT() = default;

bool ModbusROT::createContext(const ConnectParam *param)
{
    const auto *p = dynamic_cast<const ROTCPConnectParam *>(param);
    if (!p)
        return false;
    // The caller may pass the object that connectParam() returned, which needs no copy.
    if (p != &m_param)
        m_param = *p;
    m_closedReply.clear();
    // The context refuses an empty or over-long address (and says so on stderr).
    const QByteArray ip = p->ip.toLatin1();
    return adoptContext(ModbusRotContext::create(ip.constData(), p->port).release());
}

int ModbusROT::write(int id, int addr, int num, const unsigned short *src)
{
    if (!hasContext())
        std::fprintf(stderr, "Write error, no libmodbus context\n");
    return ModbusTransport::write(id, addr, num, src);
}

QString ModbusROT::targetText() const
{
    return QStringLiteral("%1:%2").arg(m_param.ip).arg(m_param.port);
}

void ModbusROT::contextCloseAndFree()
{
    // Must precede the base call, which ends the context that lastReply() reads from.
    m_closedReply = lastReply();
    ContextTransport::contextCloseAndFree();
}

QByteArray ModbusROT::lastReply() const
{
    if (!context())
        return m_closedReply;
    const uint8_t *unit = nullptr;
    const int length = context()->lastReply(&unit);
    return QByteArray(reinterpret_cast<const char *>(unit), length);
}
