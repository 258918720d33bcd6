/*
 * Lays out a request unit as device id, function, two words and an optional tail, then lets the
 * subclass's wrap() put it into frame. The public methods check the counts and prepare the tail,
 * while build() checks the id and the two head words. A refused request gives -1 and leaves frame
 * untouched; otherwise the result is what wrap() returns.
 */
#include "protocolmodbus.h"

#include "modbustransport.h"

#include <QDebug>
#include <QString>

#include <cstring>

namespace {

constexpr uint8_t FnReadHolding = 0x03;
constexpr uint8_t FnWriteSingle = 0x06;
constexpr uint8_t FnWriteMultiple = 0x10;
constexpr uint8_t FnWriteAndRead = 0x17;
// Id, function and two words: 1 + 1 + 2 + 2 bytes.
constexpr int HeadLength = 6;

bool isWord(int v)
{
    return v >= 0 && v <= 0xFFFF;
}

void putWord(uint8_t *p, int v)
{
    // High byte first: 0x1234 is stored as 0x12, 0x34.
    p[0] = static_cast<uint8_t>((v >> 8) & 0xFF);
    p[1] = static_cast<uint8_t>(v & 0xFF);
}

} // namespace

ProtocolModbus::~ProtocolModbus() = default;

int ProtocolModbus::build(int id, uint8_t function, int a, int b, const uint8_t *tail,
                          int tailLength, unsigned char *frame)
{
    if (!frame || id < 0 || id > 0xFF || !isWord(a) || !isWord(b))
        return -1;
    uint8_t unit[MaxFrameLength];
    unit[0] = static_cast<uint8_t>(id);
    unit[1] = function;
    putWord(unit + 2, a);
    putWord(unit + 4, b);
    // The tail's size is not checked here, so callers have to bound it. Requests without a tail
    // pass null, which memcpy must not be given.
    if (tailLength > 0)
        std::memcpy(unit + HeadLength, tail, static_cast<size_t>(tailLength));
    return wrap(unit, HeadLength + tailLength, frame);
}

int ProtocolModbus::readRegisters(int id, int addr, int num, unsigned char *frame)
{
    if (num > ModbusTransport::MaxReadCount) {
        qCritical().noquote() << QStringLiteral("ERROR Too many registers requested (%1 > %2)")
                                     .arg(num)
                                     .arg(ModbusTransport::MaxReadCount);
        return -1;
    }
    if (num < 1)
        return -1;
    return build(id, FnReadHolding, addr, num, nullptr, 0, frame);
}

int ProtocolModbus::writeRegister(int id, int addr, unsigned short value, unsigned char *frame)
{
    return build(id, FnWriteSingle, addr, value, nullptr, 0, frame);
}

int ProtocolModbus::writeRegisters(int id, int addr, int num, const unsigned short *values,
                                   unsigned char *frame)
{
    // The byte count is one byte and the frame must fit its buffer.
    if (!values || num < 1 || num > ModbusTransport::MaxWriteCount)
        return -1;
    uint8_t tail[1 + 2 * ModbusTransport::MaxWriteCount];
    tail[0] = static_cast<uint8_t>(2 * num);
    for (int i = 0; i < num; ++i)
        putWord(tail + 1 + 2 * i, values[i]);
    return build(id, FnWriteMultiple, addr, num, tail, 1 + 2 * num, frame);
}

int ProtocolModbus::writeAndReadRegisters(int id, int addr, int num, const unsigned short *values,
                                          int readAddr, int readNum, unsigned char *frame)
{
    // The write address travels in the tail, where build() does not see it, so its range is
    // checked here.
    if (!values || num < 1 || num > ModbusTransport::MaxWriteAndReadWriteCount || !isWord(addr)
        || readNum < 1 || readNum > ModbusTransport::MaxReadCount)
        return -1;
    uint8_t tail[5 + 2 * ModbusTransport::MaxWriteAndReadWriteCount];
    // The read block fills the head and the write block opens the tail. Writing two registers
    // makes a tail of 5 + 4 = 9 bytes.
    putWord(tail, addr);
    putWord(tail + 2, num);
    tail[4] = static_cast<uint8_t>(2 * num);
    for (int i = 0; i < num; ++i)
        putWord(tail + 5 + 2 * i, values[i]);
    return build(id, FnWriteAndRead, readAddr, readNum, tail, 5 + 2 * num, frame);
}
