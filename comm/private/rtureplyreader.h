#pragma once

#include "comm/corvane_global.h"
#include "comm/failurecause.h"
#include "comm/rtuconnectparam.h"
#include "rtuframing.h"

#include <cstdint>

// Tells, from the bytes a serial line delivers after a request and from the line's
// silences, when the reply is complete and what it was. Free of I/O: the reader of
// the line feeds it bytes and reports a silence of one frame gap (quiet()) or the end
// of the response time (timedOut()); the verdict is the same for a byte vector in a
// test as on a real port.
//
// Length: once a reply's first bytes fit the request (device id, function, and the byte
// count a read calls for, or a write's fixed length), the reader waits for the bytes
// they announce, through pauses of up to the response time: an adapter or converter
// may hand a reply over in pieces. A silence ends only bytes whose length is unknown or
// whose first bytes do not fit, so a damaged length still ends at once. A complete unit
// with a good CRC is taken at once, without waiting for the silence after it.
//
// Stale bytes: what arrives in front of the reply (the tail of an earlier reply, noise)
// is passed over by finding the unit that fits the request and has a good CRC; whole
// units with a good CRC that answer something else leave the reply still due. The
// bytes passed over are counted (staleDiscarded()).
//
// Echo: a two-wire adapter hands the request back before the reply. Whether the line
// does so is remembered between requests (EchoKnowledge), as Auto learns it.
class CORVANE_EXPORT RtuReplyReader
{
public:
    enum Verdict { Reading, Done, Failed };
    enum EchoKnowledge { EchoUnknown, EchoSeen, EchoAbsent };
    // Bytes kept at most: an echo, stale bytes of up to a unit's length, a reply and
    // some to spare; a line that babbles on longer ends the reply as garbled.
    static constexpr int MaxBytes = 3 * RtuFraming::MaxUnitLength + 16;
    // What the reader waits for next: the reply to begin (until the response time
    // ends), the rest of a reply whose length is known (up to the response time after
    // the last byte), or a frame gap of silence.
    enum Wait { WaitReply, WaitRest, WaitGap };

    RtuReplyReader(const uint8_t *request, int requestLength, RTUConnectParam::Echo mode,
                   EchoKnowledge known);

    Verdict feed(const uint8_t *bytes, int count);
    // The line has been silent for a frame gap after the last byte. It ends nothing
    // while the reader waits for a reply or for the rest of one.
    Verdict quiet();
    // The wait that wait() asked for ran out (the response time).
    Verdict timedOut();

    Verdict verdict() const { return m_verdict; }
    // Whether the reader waits for a reply to begin (nothing of it has arrived yet),
    // so the wait lasts until the response time ends rather than one frame gap.
    bool awaitingReply() const;
    // Whether a reply of known length has begun and its rest is due, so the wait lasts
    // up to the response time after the last byte rather than one frame gap.
    bool awaitingRest() const { return m_verdict == Reading && m_wait == WaitRest; }
    Wait wait() const { return m_wait; }
    // Registers read or written on Done (as RtuFraming::checkReply counts them).
    int result() const { return m_result; }
    // Why it failed: the kind, and its code (bytes received, or the exception code).
    FailureCause::Kind failureKind() const { return m_kind; }
    int failureCode() const { return m_code; }
    // Words of a read reply, valid after Done.
    const uint16_t *words() const { return m_words; }
    // Everything the line delivered, echo included.
    const uint8_t *bytes() const { return m_buf; }
    int length() const { return m_length; }
    EchoKnowledge echoKnowledge() const { return m_known; }
    // Whether this reply came after an echo that was removed.
    bool echoRemoved() const { return m_echoRemoved; }
    // Bytes passed over in front of the reply taken on Done (not the echo).
    int staleDiscarded() const { return m_stale; }

private:
    enum class Body { Incomplete, Valid, BadCrc, Garbled };
    Verdict evaluate(bool final);
    Body examine(const uint8_t *body, int n, int *unitLength) const;
    Verdict takeUnit(const uint8_t *unit, int n);
    Verdict fail(FailureCause::Kind kind, int code);
    Verdict judge(const uint8_t *body, int n);
    bool startsWithRequest() const;
    int requestCopyAt() const;
    bool damagedEchoInFront(const uint8_t *body, int offset) const;
    bool isSingleWrite() const;

    uint8_t m_request[RtuFraming::MaxUnitLength] = {};
    int m_requestLength = 0;
    RTUConnectParam::Echo m_mode;
    EchoKnowledge m_known;
    uint8_t m_buf[MaxBytes] = {};
    int m_length = 0;
    Verdict m_verdict = Reading;
    int m_result = 0;
    FailureCause::Kind m_kind = FailureCause::NoCause;
    int m_code = 0;
    uint16_t m_words[RtuFraming::MaxReadCount] = {};
    bool m_echoRemoved = false;
    // The request's own copy has come and the reply it answers may follow.
    bool m_echoComplete = false;
    Wait m_wait = WaitReply;
    int m_stale = 0;
};
