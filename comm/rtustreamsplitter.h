#pragma once

#include "corvane_global.h"
#include "rtustreamframe.h"

#include <QByteArray>
#include <QList>
#include <QPair>

#include <cstdint>

// Splits the byte stream of a shared RTU line, both directions interleaved, into frames,
// by their content rather than by timing: a USB adapter delivers bytes in batches, so two
// frames may come glued in one chunk and one frame in several. A frame's length follows
// from its function code, its byte count or the function's fixed size; its CRC must
// match; a reply is paired with the request before it (same id and function, a byte
// count or echo that fits the request). Bytes that start no valid frame are kept and
// reported as one garbled frame once the stream resynchronises on the next valid frame.
// Free of I/O: the caller hands over chunks with their time stamps.
class CORVANE_EXPORT RtuStreamSplitter
{
public:
    // The silence after which bytes held back can no longer be continued: far longer
    // than any gap inside a frame, a USB adapter's latency timer included (300 character
    // times of the line's format, at least 100 ms). Every listener waits as long.
    static qint64 quietUs(int baudRate, int dataBits, bool parity, int stopBits);

    // Takes one chunk of bytes as it came at timeUs and returns the frames it completed,
    // in stream order. silenceBefore: the line was quiet before this chunk for longer
    // than any frame's bytes are apart, so that nothing before it continues into it
    // (what is left over then is garbled).
    QList<RtuStreamFrame> feed(const uint8_t *data, int length, qint64 timeUs,
                               bool silenceBefore = false);
    QList<RtuStreamFrame> feed(const QByteArray &chunk, qint64 timeUs,
                               bool silenceBefore = false);
    // The stream ended or fell silent for good: the bytes left over are garbled.
    QList<RtuStreamFrame> flush();
    // Forgets everything, the request awaiting its reply included.
    void reset();

    // Bytes held back because they may still become a frame.
    int pendingBytes() const { return int(m_buffer.size()); }

private:
    enum Fit { NoFit, NeedMore, Complete };
    struct Match
    {
        Fit fit = NoFit;
        RtuStreamFrame::Kind kind = RtuStreamFrame::Garbled;
        int length = 0;
        bool paired = false;
    };
    Match tryAt(const uint8_t *p, int n) const;
    RtuStreamFrame::Cause causeOf(const QByteArray &bytes) const;
    void take(const Match &match, QList<RtuStreamFrame> *out);
    void dropGarbage(int length);
    void emitGarbage(QList<RtuStreamFrame> *out);
    void erase(int length);
    void split(QList<RtuStreamFrame> *out);
    qint64 timeAt(int offset) const;

    QByteArray m_buffer;
    // Where each chunk begins in m_buffer and when it came.
    QList<QPair<int, qint64>> m_stamps;
    QByteArray m_garbage;
    qint64 m_garbageTime = 0;
    qint64 m_garbageEnd = 0;
    // The last request that no reply has answered yet; empty when none.
    QByteArray m_request;
    qint64 m_requestEnd = -1;
};
