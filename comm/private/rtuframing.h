#pragma once

#include "comm/corvane_global.h"
#include "comm/modbuslimits.h"

#include <cstddef>
#include <cstdint>

// Framing and checks of Modbus RTU units (device id, PDU, CRC-16) as they travel over a
// byte stream. Free of I/O: everything takes byte vectors, so it is tested and fuzzed
// without a socket, and the RTU-over-TCP context and its test servers share it.
//
// Failures return -1 and leave the reason in errno, with the protocol library's EMB*
// codes for protocol faults so that modbus_strerror() describes them.
class CORVANE_EXPORT RtuFraming
{
public:
    static constexpr int MaxUnitLength = 260;
    static constexpr int BroadcastAddress = 0;
    static constexpr int MaxReadCount = ModbusLimits::MaxReadCount;
    static constexpr int MaxWriteCount = ModbusLimits::MaxWriteCount;
    static constexpr int MaxWriteAndReadWriteCount = ModbusLimits::MaxWriteAndReadWriteCount;
    static constexpr int MaxWriteAndReadReadCount = ModbusLimits::MaxWriteAndReadReadCount;

    // How many more bytes the reply unit in unit[0..length) needs before it is complete,
    // read phase by phase (id and function; then the fields whose size the function
    // fixes; then the byte count's data and the CRC). 0 when complete; -1 with
    // EMBBADDATA when the unit would pass MaxUnitLength. length + result never exceeds
    // MaxUnitLength, so a reader that asks for exactly the result cannot overrun.
    static int replyBytesMissing(const uint8_t *unit, int length);

    // The same for a request unit as a server receives it (functions 03, 06, 16, 23);
    // -1 with EMBBADDATA for another function or a unit that would pass the limit.
    static int requestBytesMissing(const uint8_t *unit, int length);

    // The same two for a listener on a line that another master drives, for every
    // function it decodes: 01..08, 0B, 0F, 10, 11, 16, 17 and 2B with MEI type 0E
    // (device identification). A request's byte count must agree with its quantity and
    // the quantity keep to the protocol's limits; -1 with EMBBADDATA otherwise.
    static int listenedRequestBytesMissing(const uint8_t *unit, int length);
    static int listenedReplyBytesMissing(const uint8_t *unit, int length);

    // Checks a complete reply unit against the request unit it answers: device id,
    // CRC, exception replies, length, function and quantity. On success copies the
    // words read (functions 03 and 23) to dest and returns the number of registers read
    // or written (1 for 06). dest must hold the number of registers the request asks
    // for and is left untouched on failure. With debug set, rejections are described
    // on stderr.
    static int checkReply(const uint8_t *request, int requestLength, const uint8_t *reply,
                          int replyLength, uint16_t *dest, bool debug = false);

    // Takes a reply from a byte stream exactly as the socket reader does (never more
    // than the unit needs) and checks it. A stream that ends before the unit is complete
    // fails with ETIMEDOUT, like a peer that falls silent. *consumed, when given,
    // receives the number of stream bytes taken.
    static int decodeReply(const uint8_t *request, int requestLength, const uint8_t *stream,
                           size_t streamLength, uint16_t *dest, size_t *consumed = nullptr);

    // The length of the reply that answers the request, judged by the first bytes of a
    // unit at unit[0..length): id, function, and for reads the byte count. 0 while only
    // the id has come; -1 as soon as a field does not fit (another device id, another
    // function, a byte count other than the request calls for). An exception reply to
    // the request's function fits, with 5 bytes; a read's reply has the length its
    // count calls for, a write's its fixed 8. With anyId the device id is not looked
    // at. Fields only, never the CRC.
    static int fittingReplyLength(const uint8_t *request, int requestLength,
                                  const uint8_t *unit, int length, bool anyId = false);

    // Where the reply to the request lies in bytes[0..length) that a line or stream
    // delivered, with whatever came in front of it (the tail of an earlier reply, noise).
    // Valid: a whole unit that fits the request and has a good CRC, at offset; at the
    // very front one from another device id counts too, so that checkReply names it.
    // Partial: a fitting unit has begun at offset and still lacks bytes (length is its
    // total, 0 while not yet known); away from the front it needs at least id and
    // function, since a lone byte that equals the id is as likely noise. None: neither.
    // The first Valid unit wins; else the first Partial one.
    struct ReplyScan
    {
        enum State { None, Partial, Valid };
        State state = None;
        int offset = 0;
        int length = 0;
    };
    static ReplyScan findReply(const uint8_t *request, int requestLength,
                               const uint8_t *bytes, int length);

    // How many bytes at the front of bytes[0..length) are whole units with a good CRC,
    // one after the other, as they would be when earlier replies arrive in front.
    static int wholeUnitsLength(const uint8_t *bytes, int length);

    // Request units a client sends (functions 03, 06, 16, 23), CRC included, built into
    // unit (MaxUnitLength bytes); the unit's length. A count above the protocol's limit
    // fails with EMBMDATA before anything else is looked at, as the protocol library's
    // own contexts do; a count below 1, missing values or a field that does not fit its
    // place in the unit fail with EINVAL.
    static int readRequest(int slave, int addr, int count, uint8_t *unit);
    static int writeRequest(int slave, int addr, uint16_t value, uint8_t *unit);
    static int writeMultipleRequest(int slave, int addr, int count, const uint16_t *values,
                                    uint8_t *unit);
    static int writeAndReadRequest(int slave, int writeAddr, int writeCount,
                                   const uint16_t *values, int readAddr, int readCount,
                                   uint8_t *unit);
};
