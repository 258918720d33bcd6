#pragma once

#include "corvane_global.h"
#include "pcapcodec.h"
#include "rtustreamframe.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

// The frames of a capture file: RTU units of the monitor's own link type, and Modbus TCP
// from Ethernet (or Linux cooked, or raw IP) captures, IPv4, TCP port 502. TCP segments
// are put back together per connection; a unit to port 502 is a request, one from it a
// reply, paired with its request by transaction id. Every frame comes out as an RTU
// unit (id, PDU, CRC) so that one decoder serves both.
class CORVANE_EXPORT BusCapture
{
    Q_DECLARE_TR_FUNCTIONS(BusCapture)

public:
    static constexpr quint16 ModbusTcpPort = 502;

    struct Result
    {
        bool ok = false;
        QString error;
        QList<RtuStreamFrame> frames;
        int packets = 0;
        int skipped = 0; // packets that held no Modbus
    };

    static Result frames(const PcapCodec::File &file);
    static Result read(const QByteArray &fileBytes);
};
