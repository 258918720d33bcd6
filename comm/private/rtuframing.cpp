#include "rtuframing.h"

#include "comm/modbuscrc.h"
#include "protocolmodbusrtu.h"

#include <modbus.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint8_t FnReadHolding = 0x03;
constexpr uint8_t FnWriteSingle = 0x06;
constexpr uint8_t FnWriteMultiple = 0x10;
constexpr uint8_t FnWriteAndRead = 0x17;
constexpr uint8_t ExceptionBit = 0x80;
constexpr int CrcLength = 2;
// Smallest request: id, function, two words, CRC.
constexpr int MinRequestLength = 8;

int fail(int code)
{
    errno = code;
    return -1;
}

uint16_t wordAt(const uint8_t *p)
{
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

// Size of the fields that follow id and function in a reply, before any byte count
// data: the echo of address and value/count for the writes, the byte count (or the
// exception code) otherwise.
int replyFixedFieldLength(uint8_t function)
{
    switch (function) {
    case 0x05:
    case 0x06:
    case 0x0F:
    case 0x10:
        return 4;
    case 0x16:
        return 6;
    default:
        return 1;
    }
}

// Whether the reply's third byte is a byte count with that many data bytes after it.
bool replyHasByteCount(uint8_t function)
{
    return (function >= 0x01 && function <= 0x04) || function == 0x11 || function == 0x17;
}

// Exception codes the protocol defines; the others are reported as a bad exception.
bool isKnownException(uint8_t code)
{
    return code >= MODBUS_EXCEPTION_ILLEGAL_FUNCTION && code < MODBUS_EXCEPTION_MAX
           && code != MODBUS_EXCEPTION_NOT_DEFINED;
}

} // namespace

int RtuFraming::replyBytesMissing(const uint8_t *unit, int length)
{
    if (length < 0 || length > MaxUnitLength || (length > 0 && !unit))
        return fail(EINVAL);
    if (length < 2)
        return 2 - length;
    const uint8_t function = unit[1];
    const int head = 2 + replyFixedFieldLength(function);
    if (length < head)
        return head - length;
    int total = head + CrcLength;
    if (replyHasByteCount(function))
        total += unit[2];
    if (total > MaxUnitLength || length > total)
        return fail(EMBBADDATA);
    return total - length;
}

int RtuFraming::requestBytesMissing(const uint8_t *unit, int length)
{
    if (length < 0 || length > MaxUnitLength || (length > 0 && !unit))
        return fail(EINVAL);
    if (length < 2)
        return 2 - length;
    int head = 0;
    switch (unit[1]) {
    case FnReadHolding:
    case FnWriteSingle:
        // Fixed size: nothing in the unit changes its length.
        if (length > MinRequestLength)
            return fail(EMBBADDATA);
        return MinRequestLength - length;
    case FnWriteMultiple:
        head = 7; // id, function, address, count, byte count
        break;
    case FnWriteAndRead:
        head = 11; // id, function, read address/count, write address/count, byte count
        break;
    default:
        return fail(EMBBADDATA);
    }
    if (length < head)
        return head - length;
    int total = head + CrcLength;
    if (unit[1] == FnWriteMultiple || unit[1] == FnWriteAndRead)
        total += unit[head - 1];
    if (total > MaxUnitLength || length > total)
        return fail(EMBBADDATA);
    return total - length;
}

namespace {

constexpr int MaxReadBits = 2000;
constexpr int MaxWriteBits = 1968;
constexpr uint8_t FnEncapsulated = 0x2B;
constexpr uint8_t MeiDeviceId = 0x0E;

int bytesForBits(int bits)
{
    return (bits + 7) / 8;
}

// The request's quantity and byte count must agree for the writes of several values.
bool listenedCountsFit(const uint8_t *unit)
{
    const int quantity = wordAt(unit + 4);
    switch (unit[1]) {
    case 0x0F:
        return quantity >= 1 && quantity <= MaxWriteBits && unit[6] == bytesForBits(quantity);
    case FnWriteMultiple:
        return quantity >= 1 && quantity <= RtuFraming::MaxWriteCount && unit[6] == 2 * quantity;
    case FnWriteAndRead: {
        const int write = wordAt(unit + 8);
        return quantity >= 1 && quantity <= RtuFraming::MaxWriteAndReadReadCount && write >= 1
               && write <= RtuFraming::MaxWriteAndReadWriteCount && unit[10] == 2 * write;
    }
    default:
        return true;
    }
}

// Device identification replies list their objects, each with its own length byte:
// id, function, MEI type, code, conformity, more, next object, object count, then per
// object its id, length and value.
int deviceIdReplyMissing(const uint8_t *unit, int length)
{
    constexpr int head = 8;
    if (length < head)
        return head - length;
    int pos = head;
    for (int i = 0; i < unit[7]; ++i) {
        if (length < pos + 2)
            return pos + 2 - length;
        pos += 2 + unit[pos + 1];
        if (pos + CrcLength > RtuFraming::MaxUnitLength)
            return fail(EMBBADDATA);
    }
    const int total = pos + CrcLength;
    if (length > total)
        return fail(EMBBADDATA);
    return total - length;
}

} // namespace

int RtuFraming::listenedRequestBytesMissing(const uint8_t *unit, int length)
{
    if (length < 0 || length > MaxUnitLength || (length > 0 && !unit))
        return fail(EINVAL);
    if (length < 2)
        return 2 - length;
    int total = 0;
    switch (unit[1]) {
    case 0x01:
    case 0x02:
    case FnReadHolding:
    case 0x04: {
        if (length >= 6) {
            const int quantity = wordAt(unit + 4);
            const int limit = unit[1] <= 0x02 ? MaxReadBits : MaxReadCount;
            if (quantity < 1 || quantity > limit)
                return fail(EMBBADDATA);
        }
        total = MinRequestLength;
        break;
    }
    case 0x05:
    case FnWriteSingle:
    case 0x08:
        total = MinRequestLength;
        break;
    case 0x07:
    case 0x0B:
    case 0x0C:
    case 0x11:
        total = 2 + CrcLength;
        break;
    case 0x16:
        total = 8 + CrcLength;
        break;
    case FnEncapsulated:
        if (length >= 3 && unit[2] != MeiDeviceId)
            return fail(EMBBADDATA);
        total = 5 + CrcLength;
        break;
    case 0x0F:
    case FnWriteMultiple:
    case FnWriteAndRead: {
        const int head = unit[1] == FnWriteAndRead ? 11 : 7;
        if (length < head)
            return head - length;
        if (!listenedCountsFit(unit))
            return fail(EMBBADDATA);
        total = head + unit[head - 1] + CrcLength;
        break;
    }
    default:
        return fail(EMBBADDATA);
    }
    if (length > total)
        return fail(EMBBADDATA);
    return total - length;
}

int RtuFraming::listenedReplyBytesMissing(const uint8_t *unit, int length)
{
    if (length < 0 || length > MaxUnitLength || (length > 0 && !unit))
        return fail(EINVAL);
    if (length < 2)
        return 2 - length;
    const uint8_t function = unit[1];
    if (function & ExceptionBit)
        return replyBytesMissing(unit, length);
    switch (function) {
    case 0x01:
    case 0x02:
    case FnReadHolding:
    case 0x04:
    case 0x05:
    case FnWriteSingle:
    case 0x07:
    case 0x0F:
    case FnWriteMultiple:
    case 0x11:
    case 0x16:
    case FnWriteAndRead:
        return replyBytesMissing(unit, length);
    case 0x0C: {
        // Event log: a byte count like the reads'.
        if (length < 3)
            return 3 - length;
        const int total = 3 + unit[2] + CrcLength;
        return length > total ? fail(EMBBADDATA) : total - length;
    }
    case 0x08:
    case 0x0B: {
        // Echo of sub-function and data, or status and event count.
        const int total = 6 + CrcLength;
        return length > total ? fail(EMBBADDATA) : total - length;
    }
    case FnEncapsulated:
        if (length >= 3 && unit[2] != MeiDeviceId)
            return fail(EMBBADDATA);
        return deviceIdReplyMissing(unit, length);
    default:
        return fail(EMBBADDATA);
    }
}

int RtuFraming::checkReply(const uint8_t *request, int requestLength, const uint8_t *reply,
                             int replyLength, uint16_t *dest, bool debug)
{
    if (!request || requestLength < MinRequestLength || requestLength > MaxUnitLength)
        return fail(EINVAL);
    if (!reply || replyLength < 1 + 1 + CrcLength || replyLength > MaxUnitLength)
        return fail(EMBBADDATA);

    const uint8_t slave = request[0];
    if (reply[0] != slave && reply[0] != BroadcastAddress) {
        if (debug)
            std::fprintf(stderr, "Request for slave %d ignored (not %d)\n", reply[0], slave);
        return fail(EMBBADSLAVE);
    }

    const auto dataLength = static_cast<size_t>(replyLength - CrcLength);
    if (!ModbusCrc::check(reply, static_cast<size_t>(replyLength))) {
        if (debug) {
            // Both values in wire order, so they compare byte for byte with a capture.
            uint8_t expected[MaxUnitLength];
            std::memcpy(expected, reply, dataLength);
            ModbusCrc::append(expected, dataLength);
            std::fprintf(stderr, "ERROR CRC received 0x%0X != CRC calculated 0x%0X\n",
                         wordAt(reply + dataLength), wordAt(expected + dataLength));
        }
        return fail(EMBBADCRC);
    }

    const uint8_t function = request[1];
    if (reply[1] & ExceptionBit) {
        if (replyLength != 5 || reply[1] - ExceptionBit != function)
            return fail(EMBBADEXC);
        const uint8_t code = reply[2];
        return fail(isKnownException(code) ? MODBUS_ENOBASE + code : EMBBADEXC);
    }

    const uint16_t a = wordAt(request + 2);
    const uint16_t b = wordAt(request + 4);
    switch (function) {
    case FnReadHolding:
    case FnWriteAndRead: {
        // b is the number of registers read in both requests.
        if (b < 1 || b > MaxReadCount)
            return fail(EMBMDATA);
        const int n = b;
        if (replyLength != 5 + 2 * n || reply[1] != function || reply[2] != 2 * n)
            return fail(EMBBADDATA);
        if (!dest)
            return fail(EINVAL);
        for (int i = 0; i < n; ++i)
            dest[i] = wordAt(reply + 3 + 2 * i);
        return n;
    }
    case FnWriteSingle:
        // A device acknowledges a single write by echoing it; anything else did not
        // write what was asked.
        if (replyLength != 8 || reply[1] != function || wordAt(reply + 2) != a
            || wordAt(reply + 4) != b)
            return fail(EMBBADDATA);
        return 1;
    case FnWriteMultiple:
        if (b < 1 || b > MaxWriteCount)
            return fail(EMBMDATA);
        if (replyLength != 8 || reply[1] != function || wordAt(reply + 2) != a
            || wordAt(reply + 4) != b)
            return fail(EMBBADDATA);
        return b;
    default:
        return fail(EINVAL);
    }
}

int RtuFraming::decodeReply(const uint8_t *request, int requestLength, const uint8_t *stream,
                              size_t streamLength, uint16_t *dest, size_t *consumed)
{
    uint8_t unit[MaxUnitLength];
    int length = 0;
    size_t pos = 0;
    if (consumed)
        *consumed = 0;
    if (!stream && streamLength > 0)
        return fail(EINVAL);
    for (;;) {
        const int missing = replyBytesMissing(unit, length);
        if (missing < 0)
            return -1;
        if (missing == 0)
            break;
        if (pos >= streamLength)
            return fail(ETIMEDOUT);
        const size_t take = std::min(static_cast<size_t>(missing), streamLength - pos);
        std::memcpy(unit + length, stream + pos, take);
        length += static_cast<int>(take);
        pos += take;
        if (consumed)
            *consumed = pos;
    }
    return checkReply(request, requestLength, unit, length, dest);
}

int RtuFraming::fittingReplyLength(const uint8_t *request, int requestLength,
                                   const uint8_t *unit, int length, bool anyId)
{
    if (!request || requestLength < MinRequestLength || length < 0 || (length > 0 && !unit))
        return -1;
    if (length < 1)
        return 0;
    if (!anyId && unit[0] != request[0])
        return -1;
    if (length < 2)
        return 0;
    const uint8_t function = request[1];
    if (unit[1] == (function | ExceptionBit))
        return 5;
    if (unit[1] != function)
        return -1;
    switch (function) {
    case FnReadHolding:
    case FnWriteAndRead: {
        const int count = wordAt(request + 4);
        if (count < 1 || count > MaxReadCount)
            return -1;
        // Told by the request already; the byte count, once there, must agree.
        return length < 3 || unit[2] == 2 * count ? 5 + 2 * count : -1;
    }
    case FnWriteSingle:
    case FnWriteMultiple:
        return 8;
    default:
        return -1;
    }
}

RtuFraming::ReplyScan RtuFraming::findReply(const uint8_t *request, int requestLength,
                                            const uint8_t *bytes, int length)
{
    ReplyScan partial;
    ReplyScan other; // another device's whole reply at the front
    if (!bytes || length <= 0)
        return partial;
    for (int s = 0; s < length; ++s) {
        const int n = length - s;
        int total = fittingReplyLength(request, requestLength, bytes + s, n);
        const bool ours = total >= 0;
        if (!ours && s == 0)
            total = fittingReplyLength(request, requestLength, bytes, n, true);
        if (total < 0)
            continue;
        if (total > 0 && n >= total) {
            if (!ModbusCrc::check(bytes + s, static_cast<size_t>(total)))
                continue; // damaged: perhaps the reply follows
            if (ours)
                return ReplyScan{ReplyScan::Valid, s, total};
            other = ReplyScan{ReplyScan::Valid, s, total};
            continue;
        }
        if (ours && partial.state == ReplyScan::None && (s == 0 || n >= 2))
            partial = ReplyScan{ReplyScan::Partial, s, total};
    }
    // Where the reply is due, another device's whole reply is taken, for the check to
    // reject it by name, unless ours has begun behind it.
    if (other.state == ReplyScan::Valid
        && (partial.state == ReplyScan::None || partial.offset < other.length))
        return other;
    return partial;
}

int RtuFraming::wholeUnitsLength(const uint8_t *bytes, int length)
{
    int p = 0;
    while (bytes && p < length) {
        int unit = 0;
        for (;;) {
            const int missing = replyBytesMissing(bytes + p, unit);
            if (missing < 0 || unit + missing > length - p)
                return p;
            if (missing == 0)
                break;
            unit += missing;
        }
        if (!ModbusCrc::check(bytes + p, static_cast<size_t>(unit)))
            return p;
        p += unit;
    }
    return p;
}

int RtuFraming::readRequest(int slave, int addr, int count, uint8_t *unit)
{
    if (count > MaxReadCount)
        return fail(EMBMDATA);
    if (count < 1)
        return fail(EINVAL);
    ProtocolModbusRTU builder;
    const int length = builder.readRegisters(slave, addr, count, unit);
    return length < 0 ? fail(EINVAL) : length;
}

int RtuFraming::writeRequest(int slave, int addr, uint16_t value, uint8_t *unit)
{
    ProtocolModbusRTU builder;
    const int length = builder.writeRegister(slave, addr, value, unit);
    return length < 0 ? fail(EINVAL) : length;
}

int RtuFraming::writeMultipleRequest(int slave, int addr, int count, const uint16_t *values,
                                     uint8_t *unit)
{
    if (count > MaxWriteCount)
        return fail(EMBMDATA);
    if (!values || count < 1)
        return fail(EINVAL);
    ProtocolModbusRTU builder;
    const int length = builder.writeRegisters(slave, addr, count, values, unit);
    return length < 0 ? fail(EINVAL) : length;
}

int RtuFraming::writeAndReadRequest(int slave, int writeAddr, int writeCount,
                                    const uint16_t *values, int readAddr, int readCount,
                                    uint8_t *unit)
{
    if (writeCount > MaxWriteAndReadWriteCount || readCount > MaxWriteAndReadReadCount)
        return fail(EMBMDATA);
    if (!values || writeCount < 1 || readCount < 1)
        return fail(EINVAL);
    ProtocolModbusRTU builder;
    const int length = builder.writeAndReadRegisters(slave, writeAddr, writeCount, values,
                                                     readAddr, readCount, unit);
    return length < 0 ? fail(EINVAL) : length;
}
