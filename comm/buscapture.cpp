#include "buscapture.h"

#include "comm/modbuscrc.h"
#include "rtustreamsplitter.h"

#include <QHash>
#include <QtEndian>

namespace {

constexpr quint32 LinkTypeNull = 0;
constexpr quint32 LinkTypeLinuxCooked2 = 276;
constexpr quint16 EtherIpv4 = 0x0800;
constexpr quint16 EtherVlan = 0x8100;
constexpr quint8 ProtocolTcp = 6;
constexpr quint8 TcpSyn = 0x02;
constexpr int MbapHeaderLength = 7; // transaction, protocol, length, unit
constexpr int MaxMbapLength = 254;  // unit id and a PDU of at most 253 bytes
constexpr int ExceptionBit = 0x80;

quint16 be16(const QByteArray &b, qsizetype pos)
{
    return qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(b.constData() + pos));
}

quint32 be32(const QByteArray &b, qsizetype pos)
{
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(b.constData() + pos));
}

// Where the IPv4 header starts in a packet of that link type; -1 when it holds none.
qsizetype ipv4Start(const PcapCodec::Packet &packet)
{
    const QByteArray &d = packet.data;
    switch (packet.linkType) {
    case PcapCodec::LinkTypeEthernet: {
        qsizetype pos = 12;
        while (d.size() >= pos + 2 && be16(d, pos) == EtherVlan)
            pos += 4;
        return d.size() >= pos + 2 && be16(d, pos) == EtherIpv4 ? pos + 2 : -1;
    }
    case PcapCodec::LinkTypeLinuxCooked:
        return d.size() >= 16 && be16(d, 14) == EtherIpv4 ? 16 : -1;
    case LinkTypeLinuxCooked2:
        return d.size() >= 20 && be16(d, 0) == EtherIpv4 ? 20 : -1;
    case PcapCodec::LinkTypeRaw:
        return 0;
    case LinkTypeNull: {
        // The address family in the capturing host's byte order: 2 is IPv4 on all.
        if (d.size() < 4)
            return -1;
        const quint32 family = qFromLittleEndian<quint32>(d.constData());
        return family == 2 || family == 0x02000000 ? 4 : -1;
    }
    default:
        return -1;
    }
}

struct Segment
{
    QByteArray flow;      // source and destination address and port
    QByteArray client;    // the client's address and port, either way
    bool toServer = false;
    quint32 seq = 0;
    bool syn = false;
    QByteArray payload;
};

bool tcpSegment(const PcapCodec::Packet &packet, Segment *segment)
{
    const qsizetype ip = ipv4Start(packet);
    const QByteArray &d = packet.data;
    if (ip < 0 || d.size() < ip + 20 || (quint8(d.at(ip)) >> 4) != 4)
        return false;
    const int ipHeader = (quint8(d.at(ip)) & 0x0F) * 4;
    const int total = be16(d, ip + 2);
    const bool fragment = (be16(d, ip + 6) & 0x3FFF) != 0;
    if (ipHeader < 20 || quint8(d.at(ip + 9)) != ProtocolTcp || fragment
        || total < ipHeader + 20 || d.size() < ip + total)
        return false;
    const qsizetype tcp = ip + ipHeader;
    const int tcpHeader = (quint8(d.at(tcp + 12)) >> 4) * 4;
    if (tcpHeader < 20 || ipHeader + tcpHeader > total)
        return false;
    const quint16 source = be16(d, tcp);
    const quint16 destination = be16(d, tcp + 2);
    if (source != BusCapture::ModbusTcpPort && destination != BusCapture::ModbusTcpPort)
        return false;
    const QByteArray sourceAddress = d.mid(ip + 12, 4) + d.mid(tcp, 2);
    const QByteArray destinationAddress = d.mid(ip + 16, 4) + d.mid(tcp + 2, 2);
    segment->toServer = destination == BusCapture::ModbusTcpPort;
    segment->flow = sourceAddress + destinationAddress;
    segment->client = segment->toServer ? sourceAddress : destinationAddress;
    segment->seq = be32(d, tcp + 4);
    segment->syn = quint8(d.at(tcp + 13)) & TcpSyn;
    segment->payload = d.mid(tcp + tcpHeader, total - ipHeader - tcpHeader);
    return true;
}

// One direction of a TCP connection: its bytes in order, retransmissions left out.
struct Stream
{
    QByteArray bytes;
    quint32 next = 0;
    bool known = false;

    void add(const Segment &s)
    {
        if (s.syn) {
            next = s.seq + 1;
            known = true;
            bytes.clear();
        }
        if (s.payload.isEmpty())
            return;
        const quint32 seq = s.syn ? s.seq + 1 : s.seq;
        const auto ahead = qint32(seq - next);
        if (!known || ahead > 0) {
            // A first look at the connection, or a segment lost before this one.
            bytes.clear();
            bytes = s.payload;
        } else if (-qint64(ahead) < s.payload.size()) {
            bytes.append(s.payload.mid(-ahead));
        } else {
            return; // all of it seen before
        }
        known = true;
        next = seq + quint32(s.payload.size());
    }
};

struct Pending
{
    QByteArray request;
    qint64 endUs = 0;
};

} // namespace

BusCapture::Result BusCapture::read(const QByteArray &fileBytes)
{
    const PcapCodec::File file = PcapCodec::decode(fileBytes);
    Result result = frames(file);
    if (!file.ok) {
        result.ok = false;
        result.error = file.error;
    }
    return result;
}

BusCapture::Result BusCapture::frames(const PcapCodec::File &file)
{
    Result result;
    result.packets = int(file.packets.size());
    RtuStreamSplitter rtu;
    QHash<QByteArray, Stream> streams;
    QHash<QByteArray, Pending> pending; // client and transaction id
    for (const PcapCodec::Packet &packet : file.packets) {
        if (packet.linkType == PcapCodec::LinkTypeUser0) {
            // One unit per packet: the packet's end is the unit's end.
            result.frames += rtu.feed(packet.data, packet.timeUs, true);
            continue;
        }
        Segment segment;
        if (!tcpSegment(packet, &segment)) {
            ++result.skipped;
            continue;
        }
        Stream &stream = streams[segment.flow];
        stream.add(segment);
        while (stream.bytes.size() >= MbapHeaderLength) {
            const int transaction = be16(stream.bytes, 0);
            const int length = be16(stream.bytes, 4);
            if (be16(stream.bytes, 2) != 0 || length < 2 || length > MaxMbapLength) {
                RtuStreamFrame garbled;
                garbled.cause = RtuStreamFrame::NoFrame;
                garbled.bytes = stream.bytes;
                garbled.timeUs = garbled.endUs = packet.timeUs;
                result.frames.append(garbled);
                stream.bytes.clear();
                break;
            }
            if (stream.bytes.size() < 6 + length)
                break;
            RtuStreamFrame frame;
            frame.bytes = stream.bytes.mid(6, length);
            frame.bytes.resize(length + 2);
            ModbusCrc::append(reinterpret_cast<uint8_t *>(frame.bytes.data()), size_t(length));
            frame.timeUs = frame.endUs = packet.timeUs;
            frame.transaction = transaction;
            stream.bytes.remove(0, 6 + length);
            QByteArray key = segment.client;
            key.append(char(transaction >> 8)).append(char(transaction & 0xFF));
            if (segment.toServer) {
                frame.kind = RtuStreamFrame::Request;
                pending.insert(key, Pending{frame.bytes, frame.endUs});
            } else {
                frame.kind = (quint8(frame.bytes.at(1)) & ExceptionBit)
                                 ? RtuStreamFrame::ExceptionReply
                                 : RtuStreamFrame::Reply;
                const auto it = pending.find(key);
                if (it != pending.end()) {
                    frame.request = it->request;
                    frame.requestEndUs = it->endUs;
                    pending.erase(it);
                }
            }
            result.frames.append(frame);
        }
    }
    result.frames += rtu.flush();
    result.ok = true;
    return result;
}
