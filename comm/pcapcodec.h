#pragma once

#include "corvane_global.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

// Capture files as byte vectors, free of I/O: the classic pcap format written (one
// packet per call, microsecond time stamps, little-endian), and both pcap (either byte
// order, micro- or nanosecond stamps) and pcapng read, as Wireshark saves them.
class CORVANE_EXPORT PcapCodec
{
    Q_DECLARE_TR_FUNCTIONS(PcapCodec)

public:
    static constexpr quint32 LinkTypeEthernet = 1;
    static constexpr quint32 LinkTypeRaw = 101;        // IPv4 or IPv6, no link header
    static constexpr quint32 LinkTypeLinuxCooked = 113;
    // The first link type reserved for private use; the monitor writes one RTU unit
    // (device id, PDU, CRC) per packet under it, and Wireshark's Modbus RTU dissector
    // decodes it once that link type is mapped to it (see the README).
    static constexpr quint32 LinkTypeUser0 = 147;
    static constexpr quint32 SnapLength = 65535;

    struct Packet
    {
        qint64 timeUs = 0;          // since the epoch
        quint32 linkType = 0;
        quint32 originalLength = 0; // on the wire; data may hold fewer bytes
        QByteArray data;
    };

    struct File
    {
        bool ok = false;
        QString error;              // why the bytes are no capture file, or where they broke
        QList<Packet> packets;      // those read before an error too
    };

    // The 24-byte file header.
    static QByteArray fileHeader(quint32 linkType = LinkTypeUser0);
    // One packet record: its header and the data.
    static QByteArray packetRecord(qint64 timeUs, const QByteArray &data);

    static File decode(const QByteArray &bytes);
};
