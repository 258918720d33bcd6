#include "rtuframeparser.h"

#include "comm/modbuscrc.h"
#include "modbuspdu.h"

#include <algorithm>

namespace {

bool crcOk(const QByteArray &b, int len)
{
    return ModbusCrc::check(reinterpret_cast<const uint8_t *>(b.constData()), size_t(len));
}

} // namespace

void RtuFrameParser::feed(const QByteArray &bytes)
{
    m_buffer.append(bytes);
}

void RtuFrameParser::dropFirst()
{
    m_buffer.remove(0, 1);
    ++m_discarded;
}

bool RtuFrameParser::next(QByteArray *unit)
{
    while (m_buffer.size() >= 2) {
        const int len = ModbusPdu::rtuRequestLength(m_buffer);
        if (len == 0)
            return false;
        if (len > 0) {
            if (m_buffer.size() < len)
                return false;
            if (crcOk(m_buffer, len)) {
                *unit = m_buffer.left(len - 2);
                m_buffer.remove(0, len);
                return true;
            }
            dropFirst();
            continue;
        }
        // A function without a known layout: the frame ends where a CRC matches, so a
        // request with an unsupported function can still get its exception reply.
        const int limit = std::min<int>(int(m_buffer.size()), MaxFrameLength);
        for (int l = 4; l <= limit; ++l) {
            if (crcOk(m_buffer, l)) {
                *unit = m_buffer.left(l - 2);
                m_buffer.remove(0, l);
                return true;
            }
        }
        // No frame ends here yet. If a good frame starts further on, the bytes before
        // it were noise: skip them now rather than after a pause on the line.
        const int start = goodFrameAfterStart();
        if (start > 0) {
            m_buffer.remove(0, start);
            m_discarded += start;
            continue;
        }
        if (m_buffer.size() < MaxFrameLength)
            return false;
        dropFirst();
    }
    return false;
}

int RtuFrameParser::goodFrameAfterStart() const
{
    for (int k = 1; k + 4 <= m_buffer.size(); ++k) {
        const QByteArray rest = m_buffer.mid(k);
        const int len = ModbusPdu::rtuRequestLength(rest);
        if (len > 0 && rest.size() >= len && crcOk(rest, len))
            return k;
    }
    return 0;
}

QList<QByteArray> RtuFrameParser::flushStale()
{
    QList<QByteArray> frames;
    QByteArray unit;
    while (!m_buffer.isEmpty()) {
        dropFirst();
        while (next(&unit))
            frames << unit;
    }
    return frames;
}
