#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The YMODEM protocol engine (CRC-16 variant, 128- and 1024-byte blocks, one file per
// transfer), free of I/O and clocks. Each call of transmitStep() or receiveStep() is
// one poll: it reads whatever bytes the peer has sent so far, through readBytes(),
// and writes at most one reply through writeBytes(). Timeouts are counted in polls,
// so the caller decides how long a poll is (10 ms in the program) and tests can run
// half a minute of silence in a few microseconds.
//
// A derived class supplies the byte source and sink and the file side through
// handleEvent(): the engine reports each step there and the answer decides whether
// the transfer goes on (ACK), has no more data (EOT) or stops (CAN).
class Ymodem
{
public:
    enum Code : uint8_t {
        CodeNone = 0x00,
        CodeSoh = 0x01,
        CodeStx = 0x02,
        CodeEot = 0x04,
        CodeAck = 0x06,
        CodeNak = 0x15,
        CodeCan = 0x18,
        CodeC = 0x43,
        CodeA1 = 0x41,
        CodeA2 = 0x61,
    };

    enum Status {
        Establishing = 0,
        Transferring = 1,
        Finished = 2,
        Aborted = 3,
        TimedOut = 4,
        Failed = 5,
    };

    // Where a transfer stands. The two directions walk the same steps, each from its
    // own side.
    enum Stage {
        StageIdle = 0,      // nothing started; the next step starts a transfer
        StageStarting = 1,  // sender waits for the receiver's C; receiver for the header
        StageHeader = 2,    // header sent and waiting for its answer / header accepted
        StageData = 3,      // data blocks
        StageEnd = 4,       // end of file sent / seen once
        StageClosing = 5,   // closing block 0 sent / awaited
    };

    // Why the engine gave up with Failed or TimedOut.
    enum Cause {
        CauseNone = 0,
        CauseSilence,   // the peer stopped answering
        CauseErrors,    // too many negative answers or repeats
        CauseHandler,   // the file side refused (its handler said why)
    };

    static constexpr uint32_t ShortBlockSize = 128;
    static constexpr uint32_t LongBlockSize = 1024;
    static constexpr uint32_t ShortPacketSize = ShortBlockSize + 5;
    static constexpr uint32_t LongPacketSize = LongBlockSize + 5;

    Ymodem(uint32_t pollDivisor = 499, uint32_t timeLimit = 5, uint32_t errorLimit = 999);
    virtual ~Ymodem();

    Ymodem(const Ymodem &) = delete;
    Ymodem &operator=(const Ymodem &) = delete;

    void setPollDivisor(uint32_t divisor);
    uint32_t pollDivisor() const { return m_pollDivisor; }
    void setTimeLimit(uint32_t limit);
    uint32_t timeLimit() const { return m_timeLimit; }
    void setErrorLimit(uint32_t limit);
    uint32_t errorLimit() const { return m_errorLimit; }

    // One poll of the sending side and of the receiving side.
    void transmitStep();
    void receiveStep();

    // Back to StageIdle, so the next step starts a new transfer.
    void reset();
    Stage stage() const { return m_stage; }
    Cause cause() const { return m_cause; }

    // CRC-16 with polynomial 0x1021, initial value 0, no reflection and no final XOR:
    // the checksum of YMODEM blocks (not the Modbus one).
    static uint16_t crc16(const uint8_t *data, size_t length);

    // Data length of the next block for a file with `remaining` bytes still to send:
    // short blocks only for a tail that fits one, to keep the padding small.
    static uint32_t blockLength(uint64_t remaining);

    // Fills a 128-byte header data area with "name\0size" (decimal). False, with the
    // area untouched, when name and size do not fit together with their terminator.
    static bool buildHeader(uint8_t *data, const std::string &name, uint64_t size);

    struct Header {
        std::string name;
        bool hasSize = false;
        uint64_t size = 0;
    };
    // Reads "name\0size[ ...]" from a header data area of `length` bytes. The size is
    // left out when it is missing or not a plain decimal number that fits 64 bits.
    static Header parseHeader(const uint8_t *data, uint32_t length);

    // The file name to write for a name sent by the peer: its last path component,
    // or an empty string when that is not a plain file name (empty, "." or "..",
    // or holding control characters), which the receiver then refuses.
    static std::string safeFileName(const std::string &name);

protected:
    // `data` points to the data area of the send or receive buffer. On the sending
    // side the handler sets `*length` (128 or 1024) for the block it filled; on the
    // receiving side `*length` is the size of the block received.
    virtual Code handleEvent(Status status, uint8_t *data, uint32_t *length) = 0;
    // Never blocks: returns the number of bytes read, 0 when none are there.
    virtual uint32_t readBytes(uint8_t *buffer, uint32_t maxLength) = 0;
    virtual uint32_t writeBytes(const uint8_t *buffer, uint32_t length) = 0;

private:
    enum Unit { UnitNothing, UnitByte, UnitShortBlock, UnitLongBlock };
    enum Reception { ReceptionNone, ReceptionShort, ReceptionLong };

    Unit receiveUnit(uint8_t *byte);
    // The sender's reading: one of the bytes a receiver may send, or nothing. Any other
    // byte is line noise and skipped; it never starts a block.
    bool receiveAnswer(uint8_t *byte);
    // After a bad block: reads and drops whatever arrives; true once a few polls in a
    // row found the line quiet, so the answer reaches a sender that has stopped.
    bool purgeDone();
    void answerBadBlock(uint8_t answer);
    void dropPartialBlock();
    Stage stageAfterHeader() const;
    bool isCancel(uint8_t byte) const;
    bool blockIsValid(uint32_t packetSize) const;
    uint8_t receivedNumber() const { return m_rxBuffer[1]; }

    // Silence: true when the peer has been silent for too long; `repeat` is set when a
    // whole time unit has passed and the last unit should be sent again.
    bool silenceExpired(bool *repeat);
    // Counts one negative answer or repeat; true while still within the error limit.
    bool countError();
    void clearCounts();

    void resetState();
    void giveUp(Status status, Cause cause);
    void report(Status status);
    void sendCancel();
    void sendBuffer();
    void sendCodes(uint8_t first, int count = 1);
    void sendCodePair(uint8_t first, uint8_t second);
    void buildBlock(uint8_t number, uint32_t length);

    uint32_t m_pollDivisor;
    uint32_t m_timeLimit;
    uint32_t m_errorLimit;
    uint32_t m_timeCount = 0;
    uint32_t m_errorCount = 0;
    uint8_t m_blockNumber = 0;
    Reception m_reception = ReceptionNone;
    Stage m_stage = StageIdle;
    Cause m_cause = CauseNone;
    // The receiver is dropping the rest of a bad block before it answers.
    bool m_purging = false;
    uint8_t m_purgeAnswer = CodeNak;
    uint32_t m_quietPolls = 0;

    uint8_t m_rxBuffer[LongPacketSize] = {};
    uint32_t m_rxCount = 0;
    uint8_t m_txBuffer[LongPacketSize] = {};
    uint32_t m_txLength = 0;
};
