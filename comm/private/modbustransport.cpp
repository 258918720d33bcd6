#include "modbustransport.h"

#include <utility>

#include "comm/connectparam.h"
#include "comm/linestatistics.h"

#include <QtGlobal>

#include <cerrno>
#include <chrono>

namespace {

ICommunication::Error errorOf(int op)
{
    // op is the integer value of Op, so these cases follow the order Read, Write, WriteAndRead;
    // reordering the enum would report the wrong error.
    switch (op) {
    case 0:
        return ICommunication::ReadError;
    case 1:
        return ICommunication::WriteError;
    default:
        return ICommunication::ReadAndWriteError;
    }
}

// Arguments outside the protocol's limits never reach the wire.
bool validHead(int id, int addr, int num, int maxNum)
{
    // The sum keeps a block within the 16-bit address space: addr 65535 with num 1 gives 65536 and
    // passes, with num 2 it is refused.
    return id >= 0 && id <= 255 && addr >= 0 && num >= 1 && num <= maxNum
           && addr + num <= 0x10000;
}

} // namespace

ModbusTransport::~ModbusTransport() = default;

bool ModbusTransport::connectDevice()
{
    return connect(connectParam());
}

bool ModbusTransport::connect(ConnectParam *param)
{
    setError(NoError);
    m_cause = FailureCause();
    m_openAfterSilence = false;
    if (state() == ConnectedState)
        return true;
    setState(ConnectingState);
    if (!param || !createContext(param)) {
        setState(NoContextState);
        setError(NoContextError);
        m_cause.error = NoContextError;
        m_cause.kind = FailureCause::BadSettings;
        m_cause.target = targetText();
        return false;
    }
    errno = 0;
    if (contextConnect() == -1) {
        const int err = errno;
        disconnectDevice();
        setError(ConnectionError);
        m_cause = FailureCause::fromErrno(err, responseTimeoutMs());
        m_cause.error = ConnectionError;
        m_cause.target = targetText();
        return false;
    }
    // A timeout the protocol layer does not take would leave the previous one in force.
    if (!applyTimeout(responseTimeoutMs())) {
        disconnectDevice();
        setError(ConnectionError);
        m_cause.error = ConnectionError;
        m_cause.kind = FailureCause::BadTimeout;
        m_cause.timeoutMs = responseTimeoutMs();
        m_cause.target = targetText();
        return false;
    }
    // Whatever a previous session left on the line does not belong to this one.
    contextSettle();
    setState(ConnectedState);
    return true;
}

void ModbusTransport::disconnectDevice()
{
    // Without a context only the state changes, so a repeated call does no harm to the link.
    if (hasContext())
        contextCloseAndFree();
    setState(UnconnectedState);
}

bool ModbusTransport::applyTimeout(int ms)
{
    if (ms < 0)
        ms = 0;
    // 1500 ms becomes 1 s and 500000 us, which keeps the second part below one second. Without a
    // context the values are only stored, and that counts as success.
    m_timeoutSec = static_cast<uint32_t>(ms / 1000);
    m_timeoutUsec = static_cast<uint32_t>((ms % 1000) * 1000);
    return !hasContext() || contextSetResponseTimeout(m_timeoutSec, m_timeoutUsec) != -1;
}

int ModbusTransport::noContext()
{
    setState(NoContextState);
    setError(NoContextError);
    m_cause = FailureCause();
    m_cause.error = NoContextError;
    return -1;
}

int ModbusTransport::retries()
{
    const ConnectParam *param = connectParam();
    // A negative setting means no repeats, and one above MaxRetries is cut to it.
    return param ? qBound(0, param->retries, ConnectParam::MaxRetries) : 0;
}

// A request the caller got wrong is refused without touching the wire or the link:
// the connection stays up, only this request fails.
int ModbusTransport::refuse(int id, Op op, int function, int addr)
{
    m_nextOnce = false; // it was meant for this request
    setError(errorOf(int(op)));
    m_cause = FailureCause();
    m_cause.error = error();
    m_cause.kind = FailureCause::BadArgument;
    m_cause.deviceId = id;
    m_cause.function = function;
    m_cause.address = addr;
    return -1;
}

int ModbusTransport::failRequest(Op op, FailureCause cause)
{
    // A reply still on its way must not wait for the next connection's first request.
    contextFlush();
    refineAfterFlush(&cause);
    if (LineStatistics *stats = lineStatistics().get())
        stats->recordFailure(cause);
    // Plain silence leaves nothing behind that the next request's flush would not take
    // away: a scan's next probe goes out at once instead of opening the line again.
    const bool keepOpen = m_keepOpenAfterSilence && cause.kind == FailureCause::Timeout
                          && silenceLeavesLineClean();
    if (!keepOpen)
        disconnectDevice();
    m_openAfterSilence = keepOpen;
    setError(errorOf(int(op)));
    cause.error = error();
    m_cause = cause;
    return -1;
}

template <typename Call>
int ModbusTransport::request(int id, Op op, int function, int addr, Call call)
{
    const int timeoutMs = id == 0 ? BroadcastTimeoutMs : responseTimeoutMs();
    if (contextSetSlave(id) == -1 || !applyTimeout(timeoutMs))
        return refuse(id, op, function, addr);
    // What arrived since a silent request that left the line open is that request's late
    // reply: thrown away here, so that the flush below does not count it against this
    // request.
    if (m_openAfterSilence)
        contextFlush();
    m_openAfterSilence = false;
    // A broadcast has no answer, so there is nothing to repeat.
    const bool once = std::exchange(m_nextOnce, false);
    const int attempts = 1 + (id == 0 || once ? 0 : retries());
    for (int attempt = 1;; ++attempt) {
        contextFlush();
        errno = 0;
        const auto sent = std::chrono::steady_clock::now();
        const int result = call();
        const int err = errno;
        if (id == 0)
            return 0; // the call only waited out its timeout
        LineStatistics *stats = lineStatistics().get();
        if (stats && contextEchoRemoved())
            stats->recordEchoRemoved();
        if (result != -1) {
            m_cause = FailureCause();
            if (stats && contextStaleDiscarded() > 0)
                stats->recordStaleDiscarded(contextStaleDiscarded());
            if (stats) {
                stats->recordAnswer(std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now() - sent)
                                        .count());
            }
            return result;
        }
        FailureCause cause = contextFailure(err, timeoutMs);
        cause.deviceId = id;
        cause.function = function;
        cause.address = addr;
        if (!cause.isRepeatable() || attempt >= attempts)
            return failRequest(op, cause);
        // A reply that came after the timeout shows only when the line is flushed; it
        // is counted as what it was, not as silence.
        contextFlush();
        refineAfterFlush(&cause);
        if (stats)
            stats->recordFailure(cause);
    }
}

int ModbusTransport::read(int id, int addr, int num, unsigned short *dest)
{
    if (!hasContext())
        return noContext();
    if (!dest || !validHead(id, addr, num, MaxReadCount))
        return refuse(id, Op::Read, FailureCause::ReadHolding, addr);
    return request(id, Op::Read, FailureCause::ReadHolding, addr,
                   [&] { return contextRead(addr, num, dest); });
}

int ModbusTransport::write(int id, int addr, int value)
{
    if (!hasContext())
        return noContext();
    if (!validHead(id, addr, 1, 1))
        return refuse(id, Op::Write, FailureCause::WriteSingle, addr);
    // Only the low 16 bits are sent: -1 goes out as 65535, and 65536 as 0.
    const auto word = static_cast<uint16_t>(value & 0xFFFF);
    return request(id, Op::Write, FailureCause::WriteSingle, addr,
                   [&] { return contextWrite(addr, word); });
}

int ModbusTransport::write(int id, int addr, int num, const unsigned short *src)
{
    if (!hasContext())
        return noContext();
    if (!src || !validHead(id, addr, num, MaxWriteCount))
        return refuse(id, Op::Write, FailureCause::WriteMultiple, addr);
    return request(id, Op::Write, FailureCause::WriteMultiple, addr,
                   [&] { return contextWriteMultiple(addr, num, src); });
}

int ModbusTransport::writeAndRead(int id, int addr, int num, const unsigned short *src,
                                  int readAddr, int readNum, unsigned short *dest)
{
    if (!hasContext())
        return noContext();
    // Each block is held to its own limit, and a refusal for either one reports the write address.
    if (!src || !dest || !validHead(id, addr, num, MaxWriteAndReadWriteCount)
        || !validHead(id, readAddr, readNum, MaxReadCount))
        return refuse(id, Op::WriteAndRead, FailureCause::WriteAndRead, addr);
    return request(id, Op::WriteAndRead, FailureCause::WriteAndRead, addr, [&] {
        return contextWriteAndRead(addr, num, src, readAddr, readNum, dest);
    });
}
