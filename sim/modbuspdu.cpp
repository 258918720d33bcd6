/*
 * Turns request bytes into a checked ModbusRequest, builds the reply PDUs and wraps a PDU for
 * serial or TCP. In decode each case settles the length before it picks out fields, so no read
 * runs past the PDU. A refused request comes back with exception set, and replyFor turns that into
 * an exception reply. rtuRequestLength looks at a whole RTU frame with the unit id in front, so
 * its offsets are one higher than those in decode.
 */
#include "modbuspdu.h"

#include "comm/modbuscrc.h"

namespace {

// High byte first: 0x01 0x2C gives 300. The caller must know that i + 1 lies inside b. Without the
// quint8 casts, bytes from 0x80 up could turn negative.
int word(const QByteArray &b, int i)
{
    return (quint8(b.at(i)) << 8) | quint8(b.at(i + 1));
}

void putWord(QByteArray &b, int v)
{
    b.append(char((v >> 8) & 0xFF));
    b.append(char(v & 0xFF));
}

bool inRange(int address, int count)
{
    // The end is exclusive, so a range may finish exactly at RegisterCount. Both numbers come from
    // 16-bit words, so the int sum cannot overflow.
    return address >= 0 && count >= 0 && address + count <= ModbusPdu::RegisterCount;
}

// Works on a copy and keeps the fields decoded so far; the exception reply needs the function.
ModbusRequest fail(ModbusRequest r, int code)
{
    r.exception = code;
    return r;
}

} // namespace

ModbusRequest ModbusPdu::decode(int unitId, const QByteArray &pdu)
{
    ModbusRequest r;
    r.unitId = unitId;
    if (pdu.isEmpty())
        return fail(r, ModbusRequest::IllegalDataValue);
    r.function = quint8(pdu.at(0));
    const int len = pdu.size();
    switch (r.function) {
    case ModbusRequest::ReadHoldingRegisters:
        if (len != 5)
            return fail(r, ModbusRequest::IllegalDataValue);
        r.address = word(pdu, 1);
        r.count = word(pdu, 3);
        // The count is judged before the address, so a request with both wrong gets
        // IllegalDataValue.
        if (r.count < 1 || r.count > MaxReadCount)
            return fail(r, ModbusRequest::IllegalDataValue);
        if (!inRange(r.address, r.count))
            return fail(r, ModbusRequest::IllegalDataAddress);
        return r;
    case ModbusRequest::WriteSingleRegister:
        if (len != 5)
            return fail(r, ModbusRequest::IllegalDataValue);
        r.address = word(pdu, 1);
        r.count = 1;
        r.values = {quint16(word(pdu, 3))};
        if (!inRange(r.address, 1))
            return fail(r, ModbusRequest::IllegalDataAddress);
        return r;
    case ModbusRequest::WriteMultipleRegisters: {
        if (len < 6)
            return fail(r, ModbusRequest::IllegalDataValue);
        r.address = word(pdu, 1);
        r.count = word(pdu, 3);
        const int bytes = quint8(pdu.at(5));
        // Count, byte count and total length must agree: 2 registers need 4 bytes and a PDU of 10.
        // This keeps the loop below inside the PDU.
        if (r.count < 1 || r.count > MaxWriteCount || bytes != 2 * r.count
            || len != 6 + bytes)
            return fail(r, ModbusRequest::IllegalDataValue);
        if (!inRange(r.address, r.count))
            return fail(r, ModbusRequest::IllegalDataAddress);
        for (int i = 0; i < r.count; ++i)
            r.values << quint16(word(pdu, 6 + 2 * i));
        return r;
    }
    case ModbusRequest::ReadWriteMultipleRegisters: {
        if (len < 10)
            return fail(r, ModbusRequest::IllegalDataValue);
        r.readAddress = word(pdu, 1);
        r.readCount = word(pdu, 3);
        r.address = word(pdu, 5);
        r.count = word(pdu, 7);
        const int bytes = quint8(pdu.at(9));
        // The byte count covers only the written words: writing 1 register means 2 bytes and a PDU
        // of 12, whatever readCount is.
        if (r.readCount < 1 || r.readCount > MaxReadCount || r.count < 1
            || r.count > MaxReadWriteWriteCount || bytes != 2 * r.count || len != 10 + bytes)
            return fail(r, ModbusRequest::IllegalDataValue);
        if (!inRange(r.readAddress, r.readCount) || !inRange(r.address, r.count))
            return fail(r, ModbusRequest::IllegalDataAddress);
        for (int i = 0; i < r.count; ++i)
            r.values << quint16(word(pdu, 10 + 2 * i));
        return r;
    }
    default:
        return fail(r, ModbusRequest::IllegalFunction);
    }
}

QByteArray ModbusPdu::readReply(int function, const QVector<quint16> &values)
{
    QByteArray out;
    out.append(char(function));
    // The byte count is a single byte, so the caller must pass at most 127 values.
    out.append(char(values.size() * 2));
    for (quint16 v : values)
        putWord(out, v);
    return out;
}

QByteArray ModbusPdu::writeSingleReply(int address, quint16 value)
{
    QByteArray out;
    out.append(char(ModbusRequest::WriteSingleRegister));
    putWord(out, address);
    putWord(out, value);
    return out;
}

QByteArray ModbusPdu::writeMultipleReply(int address, int count)
{
    QByteArray out;
    out.append(char(ModbusRequest::WriteMultipleRegisters));
    putWord(out, address);
    putWord(out, count);
    return out;
}

QByteArray ModbusPdu::exceptionReply(int function, int code)
{
    QByteArray out;
    // The top bit marks an exception: function 0x03 is answered as 0x83.
    out.append(char((function | 0x80) & 0xFF));
    out.append(char(code));
    return out;
}

QByteArray ModbusPdu::replyFor(const ModbusRequest &request, const QVector<quint16> &readValues)
{
    // Checked first, because a refused request may have fields that were never filled in.
    if (request.exception)
        return exceptionReply(request.function, request.exception);
    switch (request.function) {
    case ModbusRequest::ReadHoldingRegisters:
    case ModbusRequest::ReadWriteMultipleRegisters:
        return readReply(request.function, readValues);
    case ModbusRequest::WriteSingleRegister:
        return writeSingleReply(request.address, request.values.value(0));
    case ModbusRequest::WriteMultipleRegisters:
        return writeMultipleReply(request.address, request.count);
    default:
        return exceptionReply(request.function, ModbusRequest::IllegalFunction);
    }
}

QByteArray ModbusPdu::rtuFrame(int unitId, const QByteArray &pdu)
{
    QByteArray out;
    out.reserve(pdu.size() + 3);
    out.append(char(unitId));
    out.append(pdu);
    // The two CRC bytes must exist before the call, which gets a bare pointer and the length
    // without them.
    out.resize(out.size() + 2);
    ModbusCrc::append(reinterpret_cast<uint8_t *>(out.data()), size_t(out.size() - 2));
    return out;
}

QByteArray ModbusPdu::mbapFrame(int transactionId, int unitId, const QByteArray &pdu)
{
    QByteArray out;
    putWord(out, transactionId);
    putWord(out, 0);
    // The unit id counts towards the length: a 5-byte PDU gives 6.
    putWord(out, pdu.size() + 1);
    out.append(char(unitId));
    out.append(pdu);
    return out;
}

int ModbusPdu::rtuRequestLength(const QByteArray &buf)
{
    if (buf.size() < 2)
        return 0;
    switch (quint8(buf.at(1))) {
    case ModbusRequest::ReadHoldingRegisters:
    case ModbusRequest::WriteSingleRegister:
        // Unit id, function, two words and the CRC: 1 + 1 + 4 + 2.
        return 8;
    case ModbusRequest::WriteMultipleRegisters:
        // Seven bytes up to and including the byte count, then the data and a 2-byte CRC: 2
        // registers make 13.
        return buf.size() < 7 ? 0 : 9 + quint8(buf.at(6));
    case ModbusRequest::ReadWriteMultipleRegisters:
        return buf.size() < 11 ? 0 : 13 + quint8(buf.at(10));
    default:
        return -1;
    }
}
