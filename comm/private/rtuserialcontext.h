#pragma once

#include "comm/corvane_global.h"
#include "comm/failurecause.h"
#include "comm/rtuconnectparam.h"
#include "rtureplyreader.h"
#include "rtuclient.h"
#include "rtuframing.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

// Modbus RTU client on a serial port (termios on a POSIX file descriptor). Every byte
// in and out passes through here, framed by RtuFraming and judged by RtuReplyReader,
// so a failed request says what the wire showed and its bytes can be shown.
//
// Frames whose length is not known end at a silence of 3.5 character times at the
// line's rate, but never less than MinFrameGapUs: a USB adapter hands bytes over in
// batches (its latency timer, 16 ms by default on common chips), so a pause inside one
// reply can last that long. A reply whose first bytes fit the request may pause for up
// to the response time (a converter that forwards it in pieces). A complete unit with
// a good CRC ends the reply at once, so the floor costs time only when a reply is
// damaged.
//
// Failures return -1 and leave the reason in errno (ETIMEDOUT, EMBBADCRC, ...);
// lastFailureKind() tells what the line showed in the transport's own terms.
class CORVANE_EXPORT RtuSerialContext : public RtuClient<RtuSerialContext>
{
public:
    static constexpr int64_t MinFrameGapUs = 20000;
    // After silence, how long the line is still watched for a reply that comes late;
    // only for requests whose response timeout is at least LateWatchMinTimeoutMs.
    static constexpr int LateWindowMs = 100;
    static constexpr int LateWatchMinTimeoutMs = 200;

    // Null with errno EINVAL for an empty device, a rate the system has no setting
    // for, a parity other than N, E or O, or other than 7/8 data and 1/2 stop bits.
    static std::unique_ptr<RtuSerialContext> create(const char *device, int baud, char parity,
                                                    int dataBits, int stopBits);
    // The silence that ends a frame at this line setting, in microseconds.
    static int64_t frameGapUs(int baud, char parity, int dataBits, int stopBits);
    // Time one character takes on the wire, in microseconds.
    static int64_t charTimeUs(int baud, char parity, int dataBits, int stopBits);

    ~RtuSerialContext();
    RtuSerialContext(const RtuSerialContext &) = delete;
    RtuSerialContext &operator=(const RtuSerialContext &) = delete;

    int connect();
    void close();
    // Reads and discards whatever has arrived; the number of bytes thrown away.
    int flush();
    int socket() const { return m_fd; }

    void setEcho(RTUConnectParam::Echo mode) { m_echo = mode; }
    RtuReplyReader::EchoKnowledge echoKnowledge() const { return m_known; }
    // True once, after the first reply whose echo was removed in Auto.
    bool takeEchoNotice();
    // Whether the adapter's echo was taken off the last request's reply.
    bool lastEchoRemoved() const { return m_echoRemoved; }
    // Stale bytes passed over in front of the last request's reply.
    int lastStaleDiscarded() const { return m_staleDiscarded; }

    // The device addressed, the response timeout and the register requests
    // (readRegisters, writeRegister, ...) come from RtuClient.

    // Every byte the line delivered for the last request, echo included; its length.
    int lastReply(const uint8_t **bytes) const
    {
        *bytes = m_reply;
        return m_replyLength;
    }
    // What the line showed when the last request failed, and its code (bytes
    // received, or an exception code).
    FailureCause::Kind lastFailureKind() const { return m_lastKind; }
    int lastFailureCode() const { return m_lastCode; }
    // Bytes the last flush threw away.
    int lastDiscarded() const { return m_discarded; }

private:
    friend class RtuClient<RtuSerialContext>;

    RtuSerialContext() = default;
    int transact(const uint8_t *request, int requestLength, uint16_t *dest);
    int sendAll(const uint8_t *data, int length);
    void takeLateReply(std::chrono::microseconds gap);

    std::string m_device;
    int m_baud = 0;
    char m_parity = 'N';
    int m_dataBits = 8;
    int m_stopBits = 1;
    int m_fd = -1;
    RTUConnectParam::Echo m_echo = RTUConnectParam::EchoAuto;
    RtuReplyReader::EchoKnowledge m_known = RtuReplyReader::EchoUnknown;
    bool m_echoNoticePending = false;
    bool m_echoNoticeGiven = false;
    bool m_echoRemoved = false;
    int m_staleDiscarded = 0;
    uint8_t m_reply[RtuReplyReader::MaxBytes] = {};
    int m_replyLength = 0;
    FailureCause::Kind m_lastKind = FailureCause::NoCause;
    int m_lastCode = 0;
    int m_discarded = 0;
};
