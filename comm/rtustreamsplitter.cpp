#include "rtustreamsplitter.h"

#include "comm/modbuscrc.h"
#include "comm/private/rtuframing.h"

namespace {

constexpr int ExceptionBit = 0x80;
constexpr int MaxDeviceId = 247;
// The shortest unit of any function: id, function, CRC.
constexpr int MinUnitLength = 4;

int wordAt(const uint8_t *p)
{
    return (p[0] << 8) | p[1];
}

using MissingFunction = int (*)(const uint8_t *, int);

// Walks a unit's phases as a reader would: 0 while the bytes do not yet tell, the
// unit's length once they do and are all there, -1 when they cannot start such a unit.
// *more is set when the bytes end before the unit does.
int unitLength(MissingFunction missing, const uint8_t *p, int n, bool *more)
{
    *more = false;
    int length = 0;
    for (;;) {
        const int m = missing(p, length);
        if (m < 0)
            return -1;
        if (m == 0)
            return length;
        if (length + m > n) {
            *more = true;
            return 0;
        }
        length += m;
    }
}

// Whether the reply's first fields fit the request: same id, the request's function
// (or its exception), a byte count the request's quantity calls for, the quantity and
// address a write of several values echoes.
bool fitsRequest(const QByteArray &request, const uint8_t *p, int n)
{
    const auto *r = reinterpret_cast<const uint8_t *>(request.constData());
    if (p[0] != r[0])
        return false;
    if (n < 2)
        return true;
    const int function = r[1];
    if (p[1] == (function | ExceptionBit))
        return true;
    if (p[1] != function)
        return false;
    int byteCount = -1;
    switch (function) {
    case 0x01:
    case 0x02:
        byteCount = (wordAt(r + 4) + 7) / 8;
        break;
    case 0x03:
    case 0x04:
    case 0x17:
        byteCount = 2 * wordAt(r + 4);
        break;
    case 0x0F:
    case 0x10:
        if (n >= 4 && wordAt(p + 2) != wordAt(r + 2))
            return false;
        return n < 6 || wordAt(p + 4) == wordAt(r + 4);
    default:
        return true;
    }
    return n < 3 || p[2] == byteCount;
}

} // namespace

QList<RtuStreamFrame> RtuStreamSplitter::feed(const QByteArray &chunk, qint64 timeUs,
                                              bool silenceBefore)
{
    return feed(reinterpret_cast<const uint8_t *>(chunk.constData()), int(chunk.size()), timeUs,
                silenceBefore);
}

QList<RtuStreamFrame> RtuStreamSplitter::feed(const uint8_t *data, int length, qint64 timeUs,
                                              bool silenceBefore)
{
    QList<RtuStreamFrame> out;
    if (silenceBefore)
        out = flush();
    if (!data || length <= 0)
        return out;
    m_stamps.append({int(m_buffer.size()), timeUs});
    m_buffer.append(reinterpret_cast<const char *>(data), length);
    split(&out);
    return out;
}

QList<RtuStreamFrame> RtuStreamSplitter::flush()
{
    QList<RtuStreamFrame> out;
    if (!m_buffer.isEmpty())
        dropGarbage(int(m_buffer.size()));
    emitGarbage(&out);
    return out;
}

void RtuStreamSplitter::reset()
{
    m_buffer.clear();
    m_stamps.clear();
    m_garbage.clear();
    m_request.clear();
    m_requestEnd = -1;
}

RtuStreamSplitter::Match RtuStreamSplitter::tryAt(const uint8_t *p, int n) const
{
    Match none;
    if (n < 1 || p[0] > MaxDeviceId)
        return none;
    bool waiting = false;
    const auto judge = [&](MissingFunction missing, RtuStreamFrame::Kind kind, bool paired,
                           Match *found) {
        bool more = false;
        const int length = unitLength(missing, p, n, &more);
        waiting = waiting || more;
        if (length < MinUnitLength || !ModbusCrc::check(p, size_t(length)))
            return false;
        if (kind != RtuStreamFrame::Request && (p[1] & ExceptionBit))
            kind = RtuStreamFrame::ExceptionReply;
        *found = Match{Complete, kind, length, paired};
        return true;
    };
    Match m;
    // The reply that is due first, then a request, then a reply whose request the
    // listener missed (it started listening in between, or the request was damaged).
    if (!m_request.isEmpty() && fitsRequest(m_request, p, n)
        && judge(RtuFraming::listenedReplyBytesMissing, RtuStreamFrame::Reply, true, &m))
        return m;
    if (judge(RtuFraming::listenedRequestBytesMissing, RtuStreamFrame::Request, false, &m))
        return m;
    if (p[0] != RtuFraming::BroadcastAddress
        && judge(RtuFraming::listenedReplyBytesMissing, RtuStreamFrame::Reply, false, &m))
        return m;
    if (waiting)
        none.fit = NeedMore;
    return none;
}

void RtuStreamSplitter::split(QList<RtuStreamFrame> *out)
{
    while (!m_buffer.isEmpty()) {
        const auto *bytes = reinterpret_cast<const uint8_t *>(m_buffer.constData());
        const int n = int(m_buffer.size());
        const Match front = tryAt(bytes, n);
        if (front.fit == Complete) {
            emitGarbage(out);
            take(front, out);
            continue;
        }
        if (front.fit == NeedMore) {
            // The front may be the start of a long frame, or noise that claims to be
            // one: a whole valid frame further on settles it.
            bool found = false;
            for (int k = 1; k + MinUnitLength <= n && !found; ++k) {
                const Match later = tryAt(bytes + k, n - k);
                if (later.fit != Complete)
                    continue;
                dropGarbage(k);
                emitGarbage(out);
                take(later, out);
                found = true;
            }
            if (found)
                continue;
            return;
        }
        dropGarbage(1);
        if (m_garbage.size() >= RtuFraming::MaxUnitLength)
            emitGarbage(out);
    }
}

void RtuStreamSplitter::take(const Match &match, QList<RtuStreamFrame> *out)
{
    RtuStreamFrame frame;
    frame.kind = match.kind;
    frame.bytes = m_buffer.left(match.length);
    frame.timeUs = timeAt(0);
    frame.endUs = timeAt(match.length - 1);
    if (match.paired) {
        frame.request = m_request;
        frame.requestEndUs = m_requestEnd;
        m_request.clear();
        m_requestEnd = -1;
    } else if (match.kind == RtuStreamFrame::Request) {
        // Nobody answers a broadcast.
        if (frame.id() == RtuFraming::BroadcastAddress) {
            m_request.clear();
            m_requestEnd = -1;
        } else {
            m_request = frame.bytes;
            m_requestEnd = frame.endUs;
        }
    }
    erase(match.length);
    out->append(frame);
}

void RtuStreamSplitter::dropGarbage(int length)
{
    if (m_garbage.isEmpty())
        m_garbageTime = timeAt(0);
    m_garbageEnd = timeAt(length - 1);
    m_garbage.append(m_buffer.left(length));
    erase(length);
}

void RtuStreamSplitter::emitGarbage(QList<RtuStreamFrame> *out)
{
    if (m_garbage.isEmpty())
        return;
    RtuStreamFrame frame;
    frame.kind = RtuStreamFrame::Garbled;
    frame.cause = causeOf(m_garbage);
    frame.bytes = m_garbage;
    frame.timeUs = m_garbageTime;
    frame.endUs = m_garbageEnd;
    out->append(frame);
    m_garbage.clear();
}

RtuStreamFrame::Cause RtuStreamSplitter::causeOf(const QByteArray &bytes) const
{
    const auto *p = reinterpret_cast<const uint8_t *>(bytes.constData());
    const int n = int(bytes.size());
    if (n < 2 || p[0] > MaxDeviceId)
        return RtuStreamFrame::NoFrame;
    bool prefix = false;
    const auto shapeOf = [&](MissingFunction missing) {
        bool more = false;
        const int length = unitLength(missing, p, n, &more);
        prefix = prefix || more;
        return length == n;
    };
    const bool due = !m_request.isEmpty() && fitsRequest(m_request, p, n);
    if ((due && shapeOf(RtuFraming::listenedReplyBytesMissing))
        || shapeOf(RtuFraming::listenedRequestBytesMissing)
        || shapeOf(RtuFraming::listenedReplyBytesMissing))
        return RtuStreamFrame::BadCrc;
    return prefix ? RtuStreamFrame::Truncated : RtuStreamFrame::NoFrame;
}

void RtuStreamSplitter::erase(int length)
{
    m_buffer.remove(0, length);
    // Keep the stamp of the chunk the new first byte belongs to, moved to offset 0.
    int keep = 0;
    while (keep + 1 < m_stamps.size() && m_stamps.at(keep + 1).first <= length)
        ++keep;
    m_stamps.remove(0, keep);
    if (m_buffer.isEmpty()) {
        m_stamps.clear();
        return;
    }
    for (auto &stamp : m_stamps)
        stamp.first = qMax(0, stamp.first - length);
}

qint64 RtuStreamSplitter::timeAt(int offset) const
{
    for (int i = int(m_stamps.size()) - 1; i >= 0; --i)
        if (m_stamps.at(i).first <= offset)
            return m_stamps.at(i).second;
    return m_stamps.isEmpty() ? 0 : m_stamps.first().second;
}

qint64 RtuStreamSplitter::quietUs(int baudRate, int dataBits, bool parity, int stopBits)
{
    const int bits = 1 + dataBits + (parity ? 1 : 0) + stopBits;
    const qint64 us = qint64(300) * bits * 1000000 / qMax(1, baudRate);
    return qMax<qint64>(us, 100000);
}
