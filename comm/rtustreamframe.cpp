#include "rtustreamframe.h"

namespace {

constexpr int ExceptionBit = 0x80;

} // namespace

int RtuStreamFrame::id() const
{
    return kind == Garbled || bytes.isEmpty() ? -1 : quint8(bytes.at(0));
}

int RtuStreamFrame::function() const
{
    if (kind == Garbled || bytes.size() < 2)
        return -1;
    return quint8(bytes.at(1)) & ~ExceptionBit;
}

int RtuStreamFrame::exceptionCode() const
{
    return kind == ExceptionReply && bytes.size() >= 3 ? quint8(bytes.at(2)) : 0;
}

QString RtuStreamFrame::causeText(Cause cause)
{
    switch (cause) {
    case NoCause:
        return QString();
    case BadCrc:
        return tr("bad CRC");
    case NoFrame:
        return tr("no valid frame");
    case Truncated:
        return tr("incomplete frame");
    }
    return QString();
}

const char *RtuStreamFrame::causeKey(Cause cause)
{
    switch (cause) {
    case NoCause:
        return "";
    case BadCrc:
        return "bad_crc";
    case NoFrame:
        return "no_frame";
    case Truncated:
        return "incomplete";
    }
    return "";
}
