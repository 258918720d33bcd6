#include "rtureplyreader.h"

#include "comm/modbuscrc.h"

#include <modbus.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr uint8_t FnWriteSingle = 0x06;

// The length the unit at body[0..n) will have by its function and byte count; 0 while
// too few bytes have come to tell, -1 when the fields give no possible unit.
int unitLengthOf(const uint8_t *body, int n)
{
    if (n < 2)
        return 0;
    const int headMissing = RtuFraming::replyBytesMissing(body, 2);
    if (headMissing < 0)
        return -1;
    const int head = 2 + headMissing;
    if (n < head)
        return 0;
    const int rest = RtuFraming::replyBytesMissing(body, head);
    return rest < 0 ? -1 : head + rest;
}

FailureCause::Kind kindOfCheck(int err)
{
    if (err > MODBUS_ENOBASE && err <= EMBXGTAR)
        return FailureCause::Exception;
    return err == EMBBADSLAVE ? FailureCause::WrongDevice : FailureCause::Malformed;
}

} // namespace

RtuReplyReader::RtuReplyReader(const uint8_t *request, int requestLength,
                               RTUConnectParam::Echo mode, EchoKnowledge known)
    : m_requestLength(std::clamp(requestLength, 0, RtuFraming::MaxUnitLength)),
      m_mode(mode),
      m_known(known)
{
    if (request && m_requestLength > 0)
        std::memcpy(m_request, request, static_cast<size_t>(m_requestLength));
}

bool RtuReplyReader::isSingleWrite() const
{
    return m_requestLength > 1 && m_request[1] == FnWriteSingle;
}

bool RtuReplyReader::startsWithRequest() const
{
    return m_length >= m_requestLength
           && std::memcmp(m_buf, m_request, static_cast<size_t>(m_requestLength)) == 0;
}

RtuReplyReader::Verdict RtuReplyReader::feed(const uint8_t *bytes, int count)
{
    if (m_verdict != Reading || count <= 0 || !bytes)
        return m_verdict;
    const int take = std::min(count, MaxBytes - m_length);
    std::memcpy(m_buf + m_length, bytes, static_cast<size_t>(take));
    m_length += take;
    if (m_length >= MaxBytes)
        return evaluate(true);
    return evaluate(false);
}

RtuReplyReader::Verdict RtuReplyReader::quiet()
{
    if (m_verdict != Reading)
        return m_verdict;
    // After the request's own copy the reply may still come: the device answers only
    // once it has the whole request. A reply whose length is known may pause.
    const Verdict v = evaluate(false);
    if (v != Reading || m_wait != WaitGap)
        return v;
    return evaluate(true);
}

RtuReplyReader::Verdict RtuReplyReader::timedOut()
{
    if (m_verdict != Reading)
        return m_verdict;
    return evaluate(true);
}

bool RtuReplyReader::awaitingReply() const
{
    return m_verdict == Reading && m_wait == WaitReply;
}

// Where a whole copy of the request begins, after bytes that came in front of it; -1
// when there is none.
int RtuReplyReader::requestCopyAt() const
{
    for (int at = 1; at + m_requestLength <= m_length; ++at) {
        if (std::memcmp(m_buf + at, m_request, static_cast<size_t>(m_requestLength)) == 0)
            return at;
    }
    return -1;
}

// Bytes the size of the request, nearly the same, in front of a reply: the echo of a
// request that a collision or noise damaged on the wire, not stale bytes to pass over.
bool RtuReplyReader::damagedEchoInFront(const uint8_t *body, int offset) const
{
    if (m_echoRemoved || m_known == EchoAbsent || m_mode == RTUConnectParam::EchoOff
        || offset != m_requestLength)
        return false;
    int differ = 0;
    for (int i = 0; i < m_requestLength; ++i)
        differ += body[i] != m_request[i];
    return differ <= 2;
}

RtuReplyReader::Verdict RtuReplyReader::fail(FailureCause::Kind kind, int code)
{
    m_kind = kind;
    m_code = code;
    m_verdict = Failed;
    return m_verdict;
}

RtuReplyReader::Body RtuReplyReader::examine(const uint8_t *body, int n, int *unitLength) const
{
    const int total = unitLengthOf(body, n);
    *unitLength = total;
    if (total < 0)
        return Body::Garbled;
    if (total == 0 || n < total)
        return Body::Incomplete;
    if (ModbusCrc::check(body, static_cast<size_t>(total)))
        return Body::Valid;
    // A damaged reply still has the length and function its request calls for; other
    // bytes of that length are noise that happens to fit.
    const uint8_t function = m_requestLength > 1 ? m_request[1] : 0;
    const bool answers = body[1] == function || body[1] == (function | 0x80);
    return n == total && answers ? Body::BadCrc : Body::Garbled;
}

// A unit with a good CRC is what the line said; whether it answers the request is
// the framing's check.
RtuReplyReader::Verdict RtuReplyReader::takeUnit(const uint8_t *unit, int n)
{
    errno = 0;
    const int r = RtuFraming::checkReply(m_request, m_requestLength, unit, n, m_words);
    if (r < 0)
        return fail(kindOfCheck(errno), errno > MODBUS_ENOBASE && errno <= EMBXGTAR
                                            ? errno - MODBUS_ENOBASE
                                            : 0);
    m_result = r;
    m_verdict = Done;
    return m_verdict;
}

RtuReplyReader::Verdict RtuReplyReader::evaluate(bool final)
{
    const bool expectEcho = m_mode == RTUConnectParam::EchoRemove
                            || (m_mode == RTUConnectParam::EchoAuto && m_known == EchoSeen);
    int unit = 0;
    int echoAt = 0;
    m_wait = WaitGap;

    if (expectEcho) {
        const int k = std::min(m_length, m_requestLength);
        if (std::memcmp(m_buf, m_request, static_cast<size_t>(k)) != 0) {
            // Stale bytes may come in front of the echo.
            echoAt = requestCopyAt();
            if (echoAt < 0) {
                if (!final)
                    return Reading;
                // The reply alone, where an echo was expected: the adapter does not echo.
                if (examine(m_buf, m_length, &unit) == Body::Valid && unit == m_length)
                    return fail(FailureCause::EchoMissing, m_length);
                return fail(FailureCause::EchoMismatch, m_length);
            }
        } else if (m_length < m_requestLength) {
            if (!final) {
                m_wait = m_length == 0 ? WaitReply : WaitGap;
                return Reading;
            }
            return m_length == 0 ? fail(FailureCause::Timeout, 0)
                                 : fail(FailureCause::Garbled, m_length);
        }
        m_echoComplete = true;
        m_echoRemoved = true;
    } else if (m_mode == RTUConnectParam::EchoAuto && startsWithRequest()) {
        // A single write's reply is the request itself, so only a second copy shows
        // an echo; any other reply never begins with the request.
        const bool more = m_length > m_requestLength;
        if (!isSingleWrite() || more) {
            m_known = EchoSeen;
            m_echoComplete = true;
            m_echoRemoved = true;
        } else if (m_known == EchoAbsent || final) {
            return takeUnit(m_buf, m_length);
        } else {
            m_echoComplete = true; // perhaps the echo; the reply may follow
            m_wait = WaitReply;
            return Reading;
        }
    } else if (m_mode == RTUConnectParam::EchoAuto && m_known != EchoAbsent
               && !isSingleWrite() && requestCopyAt() > 0) {
        // The request's copy behind stale bytes: the echo all the same.
        echoAt = requestCopyAt();
        m_known = EchoSeen;
        m_echoComplete = true;
        m_echoRemoved = true;
    }

    const int skip = m_echoRemoved ? echoAt + m_requestLength : 0;
    const uint8_t *body = m_buf + skip;
    const int n = m_length - skip;
    if (n == 0) {
        if (final)
            return fail(FailureCause::Timeout, 0);
        m_wait = WaitReply;
        return Reading;
    }
    // Echo removal off, and the request's copy in front: the line echoes although the
    // settings say it does not; that is what the user must hear, not a reply behind it.
    const bool unexpectedEcho = m_mode == RTUConnectParam::EchoOff && startsWithRequest()
                                && !isSingleWrite();
    const RtuFraming::ReplyScan scan =
        unexpectedEcho ? RtuFraming::ReplyScan()
                       : RtuFraming::findReply(m_request, m_requestLength, body, n);
    if (scan.state == RtuFraming::ReplyScan::Valid && !damagedEchoInFront(body, scan.offset)) {
        if (m_mode == RTUConnectParam::EchoAuto && m_known == EchoUnknown && !m_echoRemoved
            && scan.offset == 0)
            m_known = EchoAbsent;
        m_stale = echoAt + scan.offset;
        return takeUnit(body + scan.offset, scan.length);
    }
    if (!final) {
        if (scan.state == RtuFraming::ReplyScan::Partial)
            m_wait = WaitRest;
        else if (scan.state == RtuFraming::ReplyScan::None
                 && RtuFraming::wholeUnitsLength(body, n) == n)
            m_wait = WaitReply; // only others' whole replies so far: ours is still due
        return Reading;
    }
    if (unexpectedEcho)
        return fail(FailureCause::EchoPresent, m_length);
    // A whole reply after something the size of the request: an echo that was damaged.
    if (!m_echoRemoved && m_known != EchoAbsent && m_mode != RTUConnectParam::EchoOff
        && n > m_requestLength
        && examine(body + m_requestLength, n - m_requestLength, &unit) == Body::Valid
        && unit == n - m_requestLength)
        return fail(FailureCause::EchoMismatch, m_length);
    return judge(body, n);
}

// What the bytes were when no reply to the request came among them. Whole units that
// answer something else come first; the bytes after them say what went wrong, and
// without any, the first of those units does, as the framing's check names it.
RtuReplyReader::Verdict RtuReplyReader::judge(const uint8_t *body, int n)
{
    const int whole = RtuFraming::wholeUnitsLength(body, n);
    int unit = 0;
    if (whole == n) {
        examine(body, n, &unit);
        return takeUnit(body, unit);
    }
    // Counted without a removed echo: the bytes that should have been the reply.
    const Body b = examine(body + whole, n - whole, &unit);
    if (b == Body::BadCrc)
        return fail(FailureCause::BadCrc, n);
    return fail(FailureCause::Garbled, n);
}
