#pragma once

#include <QByteArray>
#include <QList>

// Cuts a stream of bytes into RTU request frames. A serial line without inter-frame
// gaps (a pty, or RTU framing over a stream socket) gives no frame boundaries, so the
// length of a frame is judged from its function code and byte count, and the CRC
// decides whether the bytes really are a frame. Bytes that cannot start a good frame
// are dropped one at a time until the stream is in step again.
class RtuFrameParser
{
public:
    // Frames longer than this cannot be requests of any supported function.
    static constexpr int MaxFrameLength = 256;

    void feed(const QByteArray &bytes);
    // Takes the next complete frame with a good CRC: the unit id and the PDU, without
    // the CRC. False when the buffered bytes do not (yet) hold one.
    bool next(QByteArray *unit);
    // After a pause on the line the buffered bytes can no longer complete a frame: drop
    // them, keeping any good frame that starts later in the buffer.
    QList<QByteArray> flushStale();

    int pendingBytes() const { return int(m_buffer.size()); }
    qint64 discardedBytes() const { return m_discarded; }

private:
    void dropFirst();
    int goodFrameAfterStart() const;

    QByteArray m_buffer;
    qint64 m_discarded = 0;
};
