/*
 * Runs either side of a file transfer as a state machine that advances by one poll per call and
 * keeps its progress in m_stage between calls. The sending side keeps its last block or EOT in
 * m_txBuffer, so a repeat is just another sendBuffer(); the receiving side collects a block in
 * m_rxBuffer over as many polls as it takes, then checks it before the handler sees it. Both
 * directions share the stage, the block number and the silence and error counters, so one object
 * can run only one transfer in one direction at a time. Progress clears the counters, while
 * silence and refusals raise them until giveUp() ends the transfer. Every ending passes through
 * resetState(), so the next step starts a new transfer.
 */
#include "ymodem.h"

#include <cstring>

namespace {

// Also the size of the buffer in sendCodes(), and so the largest count that may be passed to it.
constexpr int CancelCount = 5;
// Polls without a byte after which a purged line counts as quiet.
constexpr uint32_t PurgeQuietPolls = 3;
constexpr uint32_t HeaderDataSize = Ymodem::ShortBlockSize;

} // namespace

Ymodem::Ymodem(uint32_t pollDivisor, uint32_t timeLimit, uint32_t errorLimit)
    : m_pollDivisor(pollDivisor), m_timeLimit(timeLimit), m_errorLimit(errorLimit)
{
}

Ymodem::~Ymodem() = default;

void Ymodem::setPollDivisor(uint32_t divisor)
{
    // Read afresh by silenceExpired() on each silent poll, so a change also applies to a running
    // transfer, against the polls already counted.
    m_pollDivisor = divisor;
}

void Ymodem::setTimeLimit(uint32_t limit)
{
    m_timeLimit = limit;
}

void Ymodem::setErrorLimit(uint32_t limit)
{
    m_errorLimit = limit;
}

void Ymodem::reset()
{
    // Purely local: the peer gets no cancel, the handler gets no event, and cause() keeps its last
    // value until the next transfer starts.
    resetState();
}

// Works bit by bit from the top, without a table. For the single byte 0x01 the register starts at
// 0x0100, seven shifts bring it to 0x8000, and the eighth pushes the set bit out and leaves
// 0x1021.
uint16_t Ymodem::crc16(const uint8_t *data, size_t length)
{
    uint16_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        crc ^= static_cast<uint16_t>(data[i]) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021)
                                 : static_cast<uint16_t>(crc << 1);
    }
    return crc;
}

uint32_t Ymodem::blockLength(uint64_t remaining)
{
    // 128 bytes left still give a short block, 129 give a long one; 0 gives a short one, so the
    // caller must notice the end of the file itself.
    return remaining <= ShortBlockSize ? ShortBlockSize : LongBlockSize;
}

bool Ymodem::buildHeader(uint8_t *data, const std::string &name, uint64_t size)
{
    const std::string sizeText = std::to_string(size);
    // name, its terminator, the size, and at least one zero after it
    if (name.empty() || name.size() + 1 + sizeText.size() + 1 > HeaderDataSize)
        return false;
    // The zeros written here provide both the terminator after the name and the one after the
    // size. With a size of 1024 (four digits) the name may take up to 122 bytes: 122 + 1 + 4 + 1 =
    // 128.
    std::memset(data, 0, HeaderDataSize);
    std::memcpy(data, name.data(), name.size());
    std::memcpy(data + name.size() + 1, sizeText.data(), sizeText.size());
    return true;
}

Ymodem::Header Ymodem::parseHeader(const uint8_t *data, uint32_t length)
{
    Header header;
    uint32_t i = 0;
    while (i < length && data[i] != 0)
        ++i;
    // Without a terminator the whole area becomes the name; i then ends up beyond length, so the
    // checks below read nothing more and the size is reported as missing.
    header.name.assign(reinterpret_cast<const char *>(data), i);
    ++i; // the terminator
    uint64_t size = 0;
    uint32_t digits = 0;
    bool overflow = false;
    for (; i < length && data[i] >= '0' && data[i] <= '9'; ++i, ++digits) {
        const uint64_t digit = data[i] - '0';
        // Tests before multiplying, because the unsigned product would wrap silently.
        // 18446744073709551615 still passes; with a final 6 the limit drops to
        // 1844674407370955160, one less than the size so far, and overflow is set. The loop still
        // runs over the remaining digits, so that the end check looks at what follows the number.
        if (size > (UINT64_MAX - digit) / 10)
            overflow = true;
        else
            size = size * 10 + digit;
    }
    // The size ends at a space (more fields follow) or at the end of the text.
    const bool ended = i >= length || data[i] == ' ' || data[i] == 0;
    // "12x" has digits but does not end properly, so it counts as no size rather than as 12.
    if (digits > 0 && ended && !overflow) {
        header.hasSize = true;
        header.size = size;
    }
    return header;
}

std::string Ymodem::safeFileName(const std::string &name)
{
    // Names come from the peer: keep only the last component whatever the separator,
    // so a name can never point outside the receive directory.
    const size_t cut = name.find_last_of("/\\");
    std::string base = cut == std::string::npos ? name : name.substr(cut + 1);
    if (base.empty() || base == "." || base == "..")
        return std::string();
    // The unsigned type matters: where char is signed, the bytes of a UTF-8 name from 0x80 up
    // would be negative and fail the test against 0x20.
    for (unsigned char c : base) {
        if (c < 0x20 || c == 0x7f)
            return std::string();
    }
    return base;
}

bool Ymodem::isCancel(uint8_t byte) const
{
    // A single one of these bytes is enough to abort, although sendCancel() sends five CANs.
    return byte == CodeCan || byte == CodeA1 || byte == CodeA2;
}

bool Ymodem::receiveAnswer(uint8_t *byte)
{
    uint8_t b = 0;
    // Reads byte by byte and stops at the first answer, leaving later bytes for the next poll. An
    // ACK and C sent together are therefore handled in two polls, as StageHeader expects.
    while (readBytes(&b, 1) == 1) {
        if (b == CodeAck || b == CodeNak || b == CodeC || isCancel(b)) {
            *byte = b;
            return true;
        }
    }
    return false;
}

bool Ymodem::purgeDone()
{
    uint8_t scratch[LongPacketSize];
    bool quiet = true;
    while (readBytes(scratch, sizeof scratch) > 0)
        quiet = false;
    // One quiet poll is not enough: adapters hand bytes over in bursts some 16 ms
    // apart, so a single poll may fall between two bursts of the same block.
    m_quietPolls = quiet ? m_quietPolls + 1 : 0;
    return m_quietPolls >= PurgeQuietPolls;
}

// Returns a whole block, a single byte from between blocks, or nothing yet. An unfinished block
// stays in m_rxBuffer across polls, with m_reception and m_rxCount marking how far it has come.
// Once a block has begun, bytes equal to EOT or CAN are plain data and cannot end the transfer.
Ymodem::Unit Ymodem::receiveUnit(uint8_t *byte)
{
    if (m_reception == ReceptionNone) {
        uint8_t first = 0;
        if (readBytes(&first, 1) != 1 || first == CodeNone)
            return UnitNothing;
        if (first != CodeSoh && first != CodeStx) {
            *byte = first;
            return UnitByte;
        }
        m_rxBuffer[0] = first;
        m_rxCount = 1;
        m_reception = first == CodeSoh ? ReceptionShort : ReceptionLong;
    }
    const uint32_t packetSize =
        m_reception == ReceptionShort ? ShortPacketSize : LongPacketSize;
    // Asks only for what this block still lacks, so bytes of the next one are not drawn into it.
    if (m_rxCount < packetSize)
        m_rxCount += readBytes(m_rxBuffer + m_rxCount, packetSize - m_rxCount);
    if (m_rxCount < packetSize)
        return UnitNothing;
    const Unit unit = m_reception == ReceptionShort ? UnitShortBlock : UnitLongBlock;
    // Only the bookkeeping is cleared; the finished block stays in m_rxBuffer for the caller,
    // until the next block begins.
    m_reception = ReceptionNone;
    m_rxCount = 0;
    return unit;
}

bool Ymodem::blockIsValid(uint32_t packetSize) const
{
    // The five extra bytes are the start code, the number, its complement and two CRC bytes. A
    // short packet of 133 has 128 data bytes from index 3 and its CRC at 131 and 132, high byte
    // first.
    const uint32_t dataSize = packetSize - 5;
    if (static_cast<uint8_t>(m_rxBuffer[1] ^ m_rxBuffer[2]) != 0xff)
        return false;
    const uint16_t crc = static_cast<uint16_t>(m_rxBuffer[3 + dataSize] << 8
                                               | m_rxBuffer[4 + dataSize]);
    return crc16(m_rxBuffer + 3, dataSize) == crc;
}

bool Ymodem::silenceExpired(bool *repeat)
{
    ++m_timeCount;
    // With the defaults a unit is 500 polls: repeat is set at 500, 1000 and so on up to 2500, and
    // at poll 3000 the quotient 6 exceeds the limit of 5 and the silence has expired.
    const uint32_t unit = m_pollDivisor + 1;
    *repeat = false;
    if (m_timeCount / unit > m_timeLimit)
        return true;
    *repeat = m_timeCount % unit == 0;
    return false;
}

bool Ymodem::countError()
{
    ++m_errorCount;
    // A limit of 999 lets 999 errors pass; the thousandth one fails.
    return m_errorCount <= m_errorLimit;
}

void Ymodem::clearCounts()
{
    m_timeCount = 0;
    m_errorCount = 0;
}

void Ymodem::resetState()
{
    // m_cause is left alone on purpose of the callers that set it around this call: it must
    // outlive the reset so that cause() can still explain the ending.
    clearCounts();
    m_blockNumber = 0;
    m_reception = ReceptionNone;
    m_rxCount = 0;
    m_stage = StageIdle;
    m_purging = false;
}

void Ymodem::giveUp(Status status, Cause cause)
{
    // The handler is told last, so it already sees an idle engine and the final cause.
    resetState();
    m_cause = cause;
    sendCancel();
    report(status);
}

void Ymodem::report(Status status)
{
    uint32_t length = 0;
    // The handler's answer is ignored, since the transfer is already over; the length of 0 says
    // that no data comes with the event.
    handleEvent(status, m_txBuffer + 3, &length);
}

void Ymodem::sendCancel()
{
    sendCodes(CodeCan, CancelCount);
}

void Ymodem::sendBuffer()
{
    writeBytes(m_txBuffer, m_txLength);
}

void Ymodem::sendCodes(uint8_t code, int count)
{
    // Uses its own buffer, so m_txBuffer keeps the block that may have to be sent again.
    uint8_t codes[CancelCount];
    std::memset(codes, code, sizeof codes);
    writeBytes(codes, static_cast<uint32_t>(count));
}

void Ymodem::sendCodePair(uint8_t first, uint8_t second)
{
    const uint8_t codes[2] = {first, second};
    writeBytes(codes, 2);
}

// The data must already be in place from m_txBuffer + 3, because the CRC is taken over it here.
// The length has to be one of the two block sizes: the start code tells the peer only short or
// long.
void Ymodem::buildBlock(uint8_t number, uint32_t length)
{
    m_txBuffer[0] = length == ShortBlockSize ? CodeSoh : CodeStx;
    m_txBuffer[1] = number;
    m_txBuffer[2] = static_cast<uint8_t>(~number);
    const uint16_t crc = crc16(m_txBuffer + 3, length);
    m_txBuffer[3 + length] = static_cast<uint8_t>(crc >> 8);
    m_txBuffer[4 + length] = static_cast<uint8_t>(crc & 0xff);
    m_txLength = length + 5;
}

void Ymodem::transmitStep()
{
    if (m_stage == StageIdle) {
        // The first poll only arms the sender; it reads nothing, so a C that is already waiting is
        // picked up by the next poll.
        resetState();
        m_cause = CauseNone;
        m_stage = StageStarting;
        return;
    }

    uint8_t byte = 0;
    const bool got = receiveAnswer(&byte);

    if (got && isCancel(byte)) {
        resetState();
        report(Aborted);
        return;
    }

    bool repeat = false;
    switch (m_stage) {
    case StageStarting:
        if (got && byte == CodeC) {
            // Bytes the handler does not fill go out as zeros instead of remains of an earlier
            // block.
            std::memset(m_txBuffer + 3, 0, ShortBlockSize);
            uint32_t length = ShortBlockSize;
            if (handleEvent(Establishing, m_txBuffer + 3, &length) != CodeAck) {
                // The handler has reported why.
                resetState();
                m_cause = CauseHandler;
                sendCancel();
                return;
            }
            buildBlock(0, ShortBlockSize);
            clearCounts();
            m_blockNumber = 0;
            sendBuffer();
            m_stage = StageHeader;
            return;
        }
        // No repeats: the receiver asks, the sender only waits.
        if (silenceExpired(&repeat))
            giveUp(TimedOut, CauseSilence);
        return;

    case StageHeader:
        if (got && byte == CodeAck) {
            std::memset(m_txBuffer + 3, 0, LongBlockSize);
            uint32_t length = LongBlockSize;
            const Code answer = handleEvent(Transferring, m_txBuffer + 3, &length);
            clearCounts();
            if (answer == CodeAck) {
                // Block 1 waits for the receiver's C before it goes out.
                buildBlock(1, length == ShortBlockSize ? ShortBlockSize : LongBlockSize);
                // The stage stays at StageHeader until the C arrives; this number is what tells
                // stageAfterHeader() that the header has been accepted.
                m_blockNumber = 1;
            } else if (answer == CodeEot) {
                // An empty file: the EOT takes the place of block 1 and, like it,
                // waits for the C. Sent at once it would reach a receiver that is not
                // reading data yet, which drops it or takes it for a bad block.
                m_txBuffer[0] = CodeEot;
                m_txLength = 1;
                m_blockNumber = 2;
            } else {
                resetState();
                m_cause = CauseHandler;
                sendCancel();
            }
            return;
        }
        if (got && byte == CodeC) {
            // Must be read before clearCounts() sets the count to zero.
            const bool exhausted = m_errorCount >= m_errorLimit;
            clearCounts();
            if (exhausted) {
                giveUp(Failed, CauseErrors);
                return;
            }
            // If the C comes without an ACK before it, the number is still 0, so the header is
            // sent again and the stage does not change.
            m_stage = stageAfterHeader();
            sendBuffer();
            return;
        }
        if (got && byte == CodeNak) {
            if (!countError()) {
                giveUp(Failed, CauseErrors);
                return;
            }
            // Once the header is acknowledged, what goes out is the first data block
            // (or the end of an empty file), so the transfer moves on with it; staying
            // here would number the next piece of data as block 1 again.
            m_stage = stageAfterHeader();
            sendBuffer();
            return;
        }
        if (silenceExpired(&repeat)) {
            giveUp(Failed, CauseSilence);
        } else if (repeat) {
            // Covers a lost C: after one silent unit block 1, or the EOT of an empty file, goes
            // out anyway.
            m_stage = stageAfterHeader();
            sendBuffer();
        }
        return;

    case StageData:
        if (got && byte == CodeAck) {
            std::memset(m_txBuffer + 3, 0, LongBlockSize);
            uint32_t length = LongBlockSize;
            const Code answer = handleEvent(Transferring, m_txBuffer + 3, &length);
            clearCounts();
            if (answer == CodeAck) {
                // An 8-bit counter that wraps, so block 255 is followed by block 0; the receiver
                // computes its expected number the same way.
                ++m_blockNumber;
                buildBlock(m_blockNumber,
                           length == ShortBlockSize ? ShortBlockSize : LongBlockSize);
                sendBuffer();
            } else if (answer == CodeEot) {
                // Placed in the send buffer like a block, so a NAK or a silent unit repeats it
                // through the same sendBuffer().
                m_txBuffer[0] = CodeEot;
                m_txLength = 1;
                sendBuffer();
                m_stage = StageEnd;
            } else {
                resetState();
                m_cause = CauseHandler;
                sendCancel();
            }
            return;
        }
        if (got && byte == CodeNak) {
            if (countError())
                sendBuffer();
            else
                giveUp(Failed, CauseErrors);
            return;
        }
        if (silenceExpired(&repeat))
            giveUp(Failed, CauseSilence);
        else if (repeat)
            sendBuffer();
        return;

    case StageEnd:
        if (got && byte == CodeNak) {
            // The first EOT is normally refused once; a receiver refusing it for ever
            // must not keep the transfer alive, so these count as errors too.
            if (countError()) {
                // Only the silence starts over; the error count has to keep growing, or the limit
                // would never be reached.
                m_timeCount = 0;
                sendBuffer();
            } else {
                giveUp(Failed, CauseErrors);
            }
            return;
        }
        // The ACK before this C has no branch of its own and simply passes as a silent poll; it is
        // the C that asks for the next header.
        if (got && byte == CodeC) {
            std::memset(m_txBuffer + 3, 0, ShortBlockSize);
            // A header block of zeros has an empty name, which in YMODEM means that no more files
            // follow.
            buildBlock(0, ShortBlockSize);
            clearCounts();
            sendBuffer();
            m_stage = StageClosing;
            return;
        }
        if (silenceExpired(&repeat))
            giveUp(Failed, CauseSilence);
        else if (repeat)
            sendBuffer();
        return;

    case StageClosing:
        if (got && byte == CodeAck) {
            resetState();
            report(Finished);
            return;
        }
        if (got && (byte == CodeNak || byte == CodeC)) {
            if (countError())
                sendBuffer();
            else
                giveUp(Failed, CauseErrors);
            return;
        }
        if (silenceExpired(&repeat))
            giveUp(Failed, CauseSilence);
        else if (repeat)
            sendBuffer();
        return;

    case StageIdle:
        break;
    }
    resetState();
}

Ymodem::Stage Ymodem::stageAfterHeader() const
{
    // Block number 0: the header is still unanswered; 1: block 1 is what goes out;
    // 2: an empty file, whose EOT took the place of block 1.
    switch (m_blockNumber) {
    case 0:
        return StageHeader;
    case 1:
        return StageData;
    default:
        return StageEnd;
    }
}

void Ymodem::answerBadBlock(uint8_t answer)
{
    // The rest of the bad block (or of a resend that arrived while it was read) is
    // still coming; answered now, the sender's next block would be read out of step.
    m_purging = true;
    m_purgeAnswer = answer;
    m_quietPolls = 0;
}

void Ymodem::receiveStep()
{
    if (m_stage == StageIdle) {
        resetState();
        m_cause = CauseNone;
        m_stage = StageStarting;
        sendCodes(CodeC);
        return;
    }

    if (m_purging) {
        // While purging, neither silence nor errors are counted and no block is read; the stored
        // answer goes out once the line is quiet.
        if (purgeDone()) {
            m_purging = false;
            sendCodes(m_purgeAnswer);
        }
        return;
    }

    uint8_t byte = 0;
    const Unit unit = receiveUnit(&byte);
    const bool gotByte = unit == UnitByte;
    const bool gotBlock = unit == UnitShortBlock || unit == UnitLongBlock;
    const uint32_t packetSize = unit == UnitShortBlock ? ShortPacketSize : LongPacketSize;

    if (gotByte && isCancel(byte)) {
        resetState();
        report(Aborted);
        return;
    }

    bool repeat = false;
    switch (m_stage) {
    case StageStarting:
        if (gotBlock) {
            // Headers are accepted only as short blocks with number 0; anything else is asked for
            // again with C, the same request that opened the transfer.
            if (unit == UnitShortBlock && blockIsValid(packetSize) && receivedNumber() == 0) {
                uint32_t length = ShortBlockSize;
                if (handleEvent(Establishing, m_rxBuffer + 3, &length) != CodeAck) {
                    resetState();
                    m_cause = CauseHandler;
                    sendCancel();
                    return;
                }
                clearCounts();
                m_blockNumber = 0;
                m_stage = StageHeader;
                // The ACK accepts the header and the C asks for the data; the sender holds block 1
                // back until it sees the C.
                sendCodePair(CodeAck, CodeC);
                return;
            }
            if (countError())
                answerBadBlock(CodeC);
            else
                giveUp(Failed, CauseErrors);
            return;
        }
        if (silenceExpired(&repeat)) {
            giveUp(TimedOut, CauseSilence);
        } else if (repeat) {
            dropPartialBlock();
            sendCodes(CodeC);
        }
        return;

    case StageHeader:
    case StageData:
        if (gotBlock) {
            const bool valid = blockIsValid(packetSize);
            // The cast wraps the number: after block 255 the expected one is 0, not 256.
            const uint8_t expected = static_cast<uint8_t>(m_blockNumber + 1);
            if (valid && receivedNumber() == expected) {
                uint32_t length = packetSize - 5;
                if (handleEvent(Transferring, m_rxBuffer + 3, &length) != CodeAck) {
                    resetState();
                    m_cause = CauseHandler;
                    sendCancel();
                    return;
                }
                // Number and ACK follow only after the handler has taken the data, so a block is
                // not acknowledged before it is accepted.
                clearCounts();
                m_blockNumber = expected;
                m_stage = StageData;
                sendCodes(CodeAck);
                return;
            }
            // The sender missed our answer to the block before: answer it again.
            const bool previous = valid && receivedNumber() == m_blockNumber
                                  && (m_stage == StageData || unit == UnitShortBlock);
            // Repeats of the previous block count as errors too, so a sender stuck on one block
            // cannot go on for ever. They are answered but not given to the handler, which would
            // otherwise get the same data twice.
            if (!countError()) {
                giveUp(Failed, CauseErrors);
            } else if (previous && m_stage == StageHeader) {
                sendCodePair(CodeAck, CodeC);
            } else if (previous) {
                sendCodes(CodeAck);
            } else {
                answerBadBlock(CodeNak);
            }
            return;
        }
        if (gotByte && byte == CodeEot) {
            m_timeCount = 0;
            m_stage = StageEnd;
            // The first EOT is refused and only a second one is believed, so a stray byte with
            // that value does not end the file.
            sendCodes(CodeNak);
            return;
        }
        break;

    case StageEnd:
        if (gotByte && byte == CodeEot) {
            clearCounts();
            m_stage = StageClosing;
            sendCodePair(CodeAck, CodeC);
            return;
        }
        break;

    case StageClosing:
        if (gotBlock) {
            if (unit == UnitShortBlock && blockIsValid(packetSize) && receivedNumber() == 0) {
                // Any valid short block 0 closes the transfer; its contents are not examined. The
                // ACK leaves before the handler hears of the end.
                resetState();
                sendCodes(CodeAck);
                report(Finished);
                return;
            }
            if (countError())
                answerBadBlock(CodeNak);
            else
                giveUp(Failed, CauseErrors);
            return;
        }
        // Another EOT means the sender missed the ACK and C, so the pair is sent again.
        if (gotByte && byte == CodeEot) {
            if (countError())
                sendCodePair(CodeAck, CodeC);
            else
                giveUp(Failed, CauseErrors);
            return;
        }
        break;

    case StageIdle:
        resetState();
        return;
    }

    // Nothing useful arrived.
    if (silenceExpired(&repeat)) {
        giveUp(Failed, CauseSilence);
    } else if (repeat) {
        // Must come before the NAK: otherwise the first bytes of the resent block would be used to
        // fill up the old fragment, and the check would fail.
        dropPartialBlock();
        sendCodes(CodeNak);
    }
}

void Ymodem::dropPartialBlock()
{
    // A block still incomplete after a whole time unit lost bytes on the way; the
    // sender will send it again from its start.
    m_reception = ReceptionNone;
    m_rxCount = 0;
}
