#include "modbustransport.h"

#include "connectparam.h"

ModbusTransport::~ModbusTransport() = default;

bool ModbusTransport::connectDevice()
{
    return connect(connectParam());
}

bool ModbusTransport::connect(ConnectParam *param)
{
    setError(NoError);
    if (state() == ConnectedState)
        return true;
    setState(ConnectingState);
    if (!param || !createContext(param)) {
        setState(NoContextState);
        setError(NoContextError);
        return false;
    }
    if (contextConnect() == -1) {
        disconnectDevice();
        setError(ConnectionError);
        return false;
    }
    applyTimeout(responseTimeoutMs());
    setState(ConnectedState);
    return true;
}

void ModbusTransport::disconnectDevice()
{
    if (hasContext())
        contextCloseAndFree();
    setState(UnconnectedState);
}

void ModbusTransport::applyTimeout(int ms)
{
    if (ms < 0)
        ms = 0;
    m_timeoutSec = static_cast<uint32_t>(ms / 1000);
    m_timeoutUsec = static_cast<uint32_t>((ms % 1000) * 1000);
    if (hasContext())
        contextSetResponseTimeout(m_timeoutSec, m_timeoutUsec);
}

int ModbusTransport::noContext()
{
    setState(NoContextState);
    setError(NoContextError);
    return -1;
}

bool ModbusTransport::prepareRequest(int id)
{
    if (contextSetSlave(id) == -1)
        return false;
    applyTimeout(id == 0 ? BroadcastTimeoutMs : responseTimeoutMs());
    return true;
}

int ModbusTransport::failRequest(Op op)
{
    disconnectDevice();
    switch (op) {
    case Op::Read:
        setError(ReadError);
        break;
    case Op::Write:
        setError(WriteError);
        break;
    case Op::WriteAndRead:
        setError(ReadAndWriteError);
        break;
    }
    return -1;
}

int ModbusTransport::finishRequest(int id, int result, Op op)
{
    if (id == 0)
        return 0; // a broadcast has no answer; the call only waited out its timeout
    if (result == -1)
        return failRequest(op);
    return result;
}

// Arguments outside the protocol's limits never reach the wire: they fail like any
// other request, so the caller sees the same error path as for a device fault.
static bool validHead(int id, int addr, int num, int maxNum)
{
    return id >= 0 && id <= 255 && addr >= 0 && num >= 1 && num <= maxNum
           && addr + num <= 0x10000;
}

int ModbusTransport::read(int id, int addr, int num, unsigned short *dest)
{
    if (!hasContext())
        return noContext();
    if (!dest || !validHead(id, addr, num, MaxReadCount))
        return failRequest(Op::Read);
    if (!prepareRequest(id))
        return failRequest(Op::Read);
    return finishRequest(id, contextRead(addr, num, dest), Op::Read);
}

int ModbusTransport::write(int id, int addr, int value)
{
    if (!hasContext())
        return noContext();
    if (!validHead(id, addr, 1, 1))
        return failRequest(Op::Write);
    if (!prepareRequest(id))
        return failRequest(Op::Write);
    const auto word = static_cast<uint16_t>(value & 0xFFFF);
    return finishRequest(id, contextWrite(addr, word), Op::Write);
}

int ModbusTransport::write(int id, int addr, int num, const unsigned short *src)
{
    if (!hasContext())
        return noContext();
    if (!src || !validHead(id, addr, num, MaxWriteCount))
        return failRequest(Op::Write);
    if (!prepareRequest(id))
        return failRequest(Op::Write);
    return finishRequest(id, contextWriteMultiple(addr, num, src), Op::Write);
}

int ModbusTransport::writeAndRead(int id, int addr, int num, const unsigned short *src,
                                  int readAddr, int readNum, unsigned short *dest)
{
    if (!hasContext())
        return noContext();
    if (!src || !dest || !validHead(id, addr, num, MaxWriteAndReadWriteCount)
        || !validHead(id, readAddr, readNum, MaxReadCount))
        return failRequest(Op::WriteAndRead);
    if (!prepareRequest(id))
        return failRequest(Op::WriteAndRead);
    return finishRequest(
        id, contextWriteAndRead(addr, num, src, readAddr, readNum, dest), Op::WriteAndRead);
}
