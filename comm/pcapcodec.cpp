#include "pcapcodec.h"

#include <QtEndian>

namespace {

constexpr quint32 MagicMicro = 0xA1B2C3D4;
constexpr quint32 MagicNano = 0xA1B23C4D;
constexpr quint32 BlockSectionHeader = 0x0A0D0D0A;
constexpr quint32 BlockInterface = 0x00000001;
constexpr quint32 BlockSimplePacket = 0x00000003;
constexpr quint32 BlockEnhancedPacket = 0x00000006;
constexpr quint32 ByteOrderMagic = 0x1A2B3C4D;
constexpr int FileHeaderLength = 24;
constexpr int RecordHeaderLength = 16;
// A packet longer than this is taken as a broken file rather than read.
constexpr quint32 MaxPacketLength = 256 * 1024;
// Time stamp units per second of pcapng interfaces, at most 10^12 (or 2^39), so that
// the microseconds computed from them cannot overflow.
constexpr int MaxDecimalExponent = 12;
constexpr int MaxBinaryExponent = 39;
// Seconds since the epoch beyond which a stamp is clamped (the year 33658).
constexpr quint64 MaxSeconds = 1000000000000ULL;

// Reads the file's numbers in the byte order its header set.
struct Reader
{
    const QByteArray &bytes;
    bool bigEndian = false;

    bool has(qsizetype pos, qsizetype n) const
    {
        return pos >= 0 && n >= 0 && pos + n <= bytes.size();
    }
    quint32 u32(qsizetype pos) const
    {
        const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + pos);
        return bigEndian ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
    }
    quint16 u16(qsizetype pos) const
    {
        const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + pos);
        return bigEndian ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
    }
};

void appendLe32(QByteArray *out, quint32 v)
{
    uchar b[4];
    qToLittleEndian(v, b);
    out->append(reinterpret_cast<const char *>(b), 4);
}

void appendLe16(QByteArray *out, quint16 v)
{
    uchar b[2];
    qToLittleEndian(v, b);
    out->append(reinterpret_cast<const char *>(b), 2);
}

PcapCodec::File decodePcap(const QByteArray &bytes)
{
    PcapCodec::File file;
    Reader r{bytes};
    quint32 magic = r.u32(0);
    if (magic != MagicMicro && magic != MagicNano) {
        r.bigEndian = true;
        magic = r.u32(0);
    }
    const bool nano = magic == MagicNano;
    const quint32 linkType = r.u32(20) & 0x0FFFFFFF;
    qsizetype pos = FileHeaderLength;
    while (pos < bytes.size()) {
        if (!r.has(pos, RecordHeaderLength)) {
            file.error = PcapCodec::tr("the file ends inside a packet header");
            return file;
        }
        const quint32 length = r.u32(pos + 8);
        if (length > MaxPacketLength || !r.has(pos + RecordHeaderLength, length)) {
            file.error = PcapCodec::tr("the file ends inside a packet");
            return file;
        }
        PcapCodec::Packet packet;
        const qint64 fraction = r.u32(pos + 4);
        packet.timeUs = qint64(r.u32(pos)) * 1000000 + (nano ? fraction / 1000 : fraction);
        packet.linkType = linkType;
        packet.originalLength = r.u32(pos + 12);
        packet.data = bytes.mid(pos + RecordHeaderLength, length);
        file.packets.append(packet);
        pos += RecordHeaderLength + length;
    }
    file.ok = true;
    return file;
}

struct Interface
{
    quint32 linkType = 0;
    qint64 unitsPerSecond = 1000000;
};

// The time stamp resolution option of an interface description: a power of ten, or
// of two when the high bit is set.
qint64 resolutionOf(const Reader &r, qsizetype pos, qsizetype end)
{
    while (r.has(pos, 4) && pos + 4 <= end) {
        const quint16 code = r.u16(pos);
        const quint16 length = r.u16(pos + 2);
        if (code == 0)
            break;
        if (code == 9 && length == 1 && r.has(pos + 4, 1)) {
            const quint8 v = quint8(r.bytes.at(pos + 4));
            const int exponent = v & 0x7F;
            // Finer than a picosecond is no capture's: taken as broken, not computed.
            if (exponent > ((v & 0x80) ? MaxBinaryExponent : MaxDecimalExponent))
                return 1000000;
            qint64 units = 1;
            for (int i = 0; i < exponent; ++i)
                units *= (v & 0x80) ? 2 : 10;
            return units;
        }
        pos += 4 + ((length + 3) & ~3);
    }
    return 1000000;
}

PcapCodec::File decodePcapng(const QByteArray &bytes)
{
    PcapCodec::File file;
    Reader r{bytes};
    QList<Interface> interfaces;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        if (!r.has(pos, 12)) {
            file.error = PcapCodec::tr("the file ends inside a block");
            return file;
        }
        const quint32 type = r.u32(pos);
        if (type == BlockSectionHeader) {
            r.bigEndian = false;
            if (r.u32(pos + 8) != ByteOrderMagic)
                r.bigEndian = true;
            if (r.u32(pos + 8) != ByteOrderMagic) {
                file.error = PcapCodec::tr("a section header of unknown byte order");
                return file;
            }
            interfaces.clear();
        }
        const quint32 length = r.u32(pos + 4);
        if (length < 12 || (length % 4) != 0 || !r.has(pos, length)) {
            file.error = PcapCodec::tr("a block of impossible length");
            return file;
        }
        const qsizetype end = pos + length - 4;
        if (type == BlockInterface && length >= 20) {
            Interface itf;
            itf.linkType = r.u16(pos + 8);
            itf.unitsPerSecond = resolutionOf(r, pos + 16, end);
            interfaces.append(itf);
        } else if (type == BlockEnhancedPacket && length >= 32) {
            const quint32 index = r.u32(pos + 8);
            const quint32 captured = r.u32(pos + 20);
            if (index >= quint32(interfaces.size()) || pos + 28 + qint64(captured) > end) {
                file.error = PcapCodec::tr("a packet of an unknown interface or too long");
                return file;
            }
            const Interface &itf = interfaces.at(index);
            const quint64 stamp = (quint64(r.u32(pos + 12)) << 32) | r.u32(pos + 16);
            PcapCodec::Packet packet;
            const qint64 per = itf.unitsPerSecond;
            const quint64 seconds = qMin(stamp / quint64(per), MaxSeconds);
            packet.timeUs = qint64(seconds) * 1000000
                            + qint64((stamp % quint64(per)) * 1000000 / quint64(per));
            packet.linkType = itf.linkType;
            packet.originalLength = r.u32(pos + 24);
            packet.data = bytes.mid(pos + 28, captured);
            file.packets.append(packet);
        } else if (type == BlockSimplePacket && length >= 16 && !interfaces.isEmpty()) {
            const quint32 original = r.u32(pos + 8);
            const qsizetype captured = qMin<qsizetype>(original, end - (pos + 12));
            PcapCodec::Packet packet;
            packet.linkType = interfaces.first().linkType;
            packet.originalLength = original;
            packet.data = bytes.mid(pos + 12, captured);
            file.packets.append(packet);
        }
        pos += length;
    }
    file.ok = true;
    return file;
}

} // namespace

QByteArray PcapCodec::fileHeader(quint32 linkType)
{
    QByteArray out;
    appendLe32(&out, MagicMicro);
    appendLe16(&out, 2);
    appendLe16(&out, 4);
    appendLe32(&out, 0); // time zone: stamps are UTC
    appendLe32(&out, 0); // accuracy of stamps
    appendLe32(&out, SnapLength);
    appendLe32(&out, linkType);
    return out;
}

QByteArray PcapCodec::packetRecord(qint64 timeUs, const QByteArray &data)
{
    QByteArray out;
    const qint64 seconds = timeUs >= 0 ? timeUs / 1000000 : 0;
    const qint64 micros = timeUs >= 0 ? timeUs % 1000000 : 0;
    appendLe32(&out, quint32(seconds));
    appendLe32(&out, quint32(micros));
    appendLe32(&out, quint32(data.size()));
    appendLe32(&out, quint32(data.size()));
    out.append(data);
    return out;
}

PcapCodec::File PcapCodec::decode(const QByteArray &bytes)
{
    if (bytes.size() >= 12) {
        Reader r{bytes};
        if (r.u32(0) == BlockSectionHeader)
            return decodePcapng(bytes);
    }
    if (bytes.size() >= FileHeaderLength) {
        Reader r{bytes};
        const quint32 le = r.u32(0);
        r.bigEndian = true;
        const quint32 be = r.u32(0);
        for (quint32 magic : {le, be})
            if (magic == MagicMicro || magic == MagicNano)
                return decodePcap(bytes);
    }
    File file;
    file.error = tr("not a pcap or pcapng capture file");
    return file;
}
