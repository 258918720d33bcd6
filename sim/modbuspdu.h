#pragma once

#include "comm/modbuslimits.h"
#include "modbusrequest.h"
#include "model/registermap.h"

#include <QByteArray>
#include <QVector>

// Server-side Modbus protocol data units: decoding a request and encoding replies.
// Pure functions over bytes, free of I/O, shared by every framing.
class ModbusPdu
{
public:
    // The number of holding registers the server has (addresses 0..registerCount-1).
    static constexpr int RegisterCount = RegisterMap::RegisterCount;
    static constexpr int MaxReadCount = ModbusLimits::MaxReadCount;
    static constexpr int MaxWriteCount = ModbusLimits::MaxWriteCount;
    static constexpr int MaxReadWriteWriteCount = ModbusLimits::MaxWriteAndReadWriteCount;
    static constexpr int MaxPduLength = 253;

    // Decodes the PDU (function code and data) of a request for unit unitId. Limits
    // and address ranges are checked here: the result carries the exception to send
    // when the request cannot be served.
    static ModbusRequest decode(int unitId, const QByteArray &pdu);

    static QByteArray readReply(int function, const QVector<quint16> &values);
    static QByteArray writeSingleReply(int address, quint16 value);
    static QByteArray writeMultipleReply(int address, int count);
    static QByteArray exceptionReply(int function, int code);
    // The normal reply to an accepted request; readValues are the words read (03, 23).
    static QByteArray replyFor(const ModbusRequest &request, const QVector<quint16> &readValues);

    // RTU framing: the unit id, the PDU and the CRC, low byte first.
    static QByteArray rtuFrame(int unitId, const QByteArray &pdu);
    // Modbus TCP framing: the MBAP header (transaction id, protocol 0, length, unit id)
    // followed by the PDU.
    static QByteArray mbapFrame(int transactionId, int unitId, const QByteArray &pdu);

    // The length in bytes of the RTU request frame that starts buf, judged from its
    // function code and byte count: 0 when more bytes are needed to tell, -1 when the
    // function code has no known request layout.
    static int rtuRequestLength(const QByteArray &buf);
};
