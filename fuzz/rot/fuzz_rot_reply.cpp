// Arbitrary reply streams against the RTU-over-TCP reply framing and checks.
//
// Input layout: byte 0 picks the request (function and device id), bytes 1 and 2 the
// register counts, the rest is the byte stream the peer sends back. The same stream is
// also taken as a raw request unit and as a raw reply unit, so the checks see
// requests and replies that no builder would make. Every buffer handed over is
// allocated to its exact size, so AddressSanitizer catches a read or write past it.
#include "comm/private/protocolmodbusrtu.h"
#include "comm/private/rtuframing.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

int readCountOf(const uint8_t *request)
{
    return (request[4] << 8) | request[5];
}

// A request built the way the context builds it.
std::vector<uint8_t> buildRequest(uint8_t selector, uint8_t c1, uint8_t c2)
{
    ProtocolModbusRTU builder;
    uint8_t frame[RtuFraming::MaxUnitLength];
    uint16_t values[RtuFraming::MaxWriteCount];
    for (int i = 0; i < RtuFraming::MaxWriteCount; ++i)
        values[i] = static_cast<uint16_t>(i * 0x0101);
    const int slave = (selector >> 2) % 4 == 3 ? 0 : (selector >> 2) % 4;
    const int addr = (c1 << 4) | c2;
    int length = -1;
    switch (selector & 3) {
    case 0:
        length = builder.readRegisters(slave, addr, 1 + c1 % RtuFraming::MaxReadCount, frame);
        break;
    case 1:
        length = builder.writeRegister(slave, addr, static_cast<uint16_t>(c1 << 8 | c2), frame);
        break;
    case 2:
        length = builder.writeRegisters(slave, addr, 1 + c1 % RtuFraming::MaxWriteCount,
                                        values, frame);
        break;
    default:
        length = builder.writeAndReadRegisters(
            slave, addr, 1 + c1 % RtuFraming::MaxWriteAndReadWriteCount, values, addr,
            1 + c2 % RtuFraming::MaxWriteAndReadReadCount, frame);
        break;
    }
    require(length >= 8 && length <= RtuFraming::MaxUnitLength);
    return std::vector<uint8_t>(frame, frame + length);
}

// Room for exactly the registers the request reads (at least one word).
std::unique_ptr<uint16_t[]> destFor(const std::vector<uint8_t> &request, int *words)
{
    *words = 1;
    if (request.size() >= 8 && (request[1] == 0x03 || request[1] == 0x17))
        *words = std::clamp(readCountOf(request.data()), 1, RtuFraming::MaxReadCount);
    return std::unique_ptr<uint16_t[]>(new uint16_t[static_cast<size_t>(*words)]);
}

void checkResult(const std::vector<uint8_t> &request, int result, int words)
{
    if (result < 0)
        return;
    switch (request[1]) {
    case 0x03:
    case 0x17:
        require(result == readCountOf(request.data()) && result <= words);
        break;
    case 0x06:
        require(result == 1);
        break;
    case 0x10:
        require(result == readCountOf(request.data()));
        break;
    default:
        require(false);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const std::vector<uint8_t> request = buildRequest(data[0], data[1], data[2]);
    const uint8_t *streamStart = data + 3;
    const size_t streamLength = size - 3;
    // The stream in a buffer of its own exact size (never a view into a larger one).
    std::unique_ptr<uint8_t[]> stream(new uint8_t[streamLength ? streamLength : 1]);
    if (streamLength)
        std::memcpy(stream.get(), streamStart, streamLength);

    // 1. The receive-and-check path, as the socket reader takes a reply.
    int words = 0;
    auto dest = destFor(request, &words);
    size_t consumed = 0;
    int result = RtuFraming::decodeReply(request.data(), static_cast<int>(request.size()),
                                           streamLength ? stream.get() : nullptr, streamLength,
                                           dest.get(), &consumed);
    require(consumed <= streamLength && consumed <= size_t(RtuFraming::MaxUnitLength));
    checkResult(request, result, words);

    // 2. The framing step by step, as a reader that gets one byte per read.
    int have = 0;
    for (size_t i = 0; i < streamLength; ++i) {
        const int missing = RtuFraming::replyBytesMissing(stream.get(), have);
        if (missing <= 0)
            break;
        require(have + missing <= RtuFraming::MaxUnitLength);
        ++have;
    }
    have = 0;
    for (size_t i = 0; i < streamLength; ++i) {
        const int missing = RtuFraming::requestBytesMissing(stream.get(), have);
        if (missing <= 0)
            break;
        require(have + missing <= RtuFraming::MaxUnitLength);
        ++have;
    }

    // 3. The stream as a whole reply unit, however long, in an exact-size buffer.
    const int unitLength =
        static_cast<int>(std::min(streamLength, size_t(RtuFraming::MaxUnitLength + 4)));
    if (unitLength > 0) {
        std::unique_ptr<uint8_t[]> unit(new uint8_t[static_cast<size_t>(unitLength)]);
        std::memcpy(unit.get(), stream.get(), static_cast<size_t>(unitLength));
        result = RtuFraming::checkReply(request.data(), static_cast<int>(request.size()),
                                          unit.get(), unitLength, dest.get());
        checkResult(request, result, words);
    }

    // 4. The reply found among whatever the stream holds, as a resynchronising reader
    //    looks for it: inside the stream, and a found unit is one the check takes apart.
    if (streamLength > 0) {
        const int length =
            static_cast<int>(std::min(streamLength, size_t(3 * RtuFraming::MaxUnitLength)));
        const RtuFraming::ReplyScan scan = RtuFraming::findReply(
            request.data(), static_cast<int>(request.size()), stream.get(), length);
        require(scan.offset >= 0 && scan.offset < length && scan.length >= 0);
        if (scan.state == RtuFraming::ReplyScan::Valid) {
            require(scan.length >= 5 && scan.offset + scan.length <= length);
            result = RtuFraming::checkReply(request.data(), static_cast<int>(request.size()),
                                            stream.get() + scan.offset, scan.length,
                                            dest.get());
            checkResult(request, result, words);
        }
        const int whole = RtuFraming::wholeUnitsLength(stream.get(), length);
        require(whole >= 0 && whole <= length);
    }

    // 5. The stream as a request nobody built, answered by the start of the stream.
    if (streamLength >= 8) {
        const size_t requestLength = std::min(streamLength, size_t(RtuFraming::MaxUnitLength));
        const std::vector<uint8_t> raw(stream.get(), stream.get() + requestLength);
        int rawWords = 0;
        auto rawDest = destFor(raw, &rawWords);
        result = RtuFraming::decodeReply(raw.data(), static_cast<int>(raw.size()),
                                           stream.get() + 1, streamLength - 1, rawDest.get());
        if (result >= 0 && (raw[1] == 0x03 || raw[1] == 0x17))
            require(result <= rawWords);
    }
    return 0;
}
