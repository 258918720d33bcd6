#pragma once

#include <QVector>

// One decoded register request. When exception is non-zero the request could not be
// accepted as it stands and the reply is that Modbus exception code.
struct ModbusRequest
{
    enum Function {
        ReadHoldingRegisters = 0x03,
        WriteSingleRegister = 0x06,
        WriteMultipleRegisters = 0x10,
        ReadWriteMultipleRegisters = 0x17,
    };
    enum Exception {
        IllegalFunction = 0x01,
        IllegalDataAddress = 0x02,
        IllegalDataValue = 0x03,
        ServerDeviceFailure = 0x04,
    };

    int unitId = 0;
    int function = 0;
    int address = 0;        // first register read (03) or written (06, 16, 23)
    int count = 0;          // registers read (03) or written (06: 1, 16, 23)
    QVector<quint16> values; // words written
    int readAddress = 0;    // 23 only
    int readCount = 0;      // 23 only
    int exception = 0;

    bool writes() const
    {
        return function == WriteSingleRegister || function == WriteMultipleRegisters
               || function == ReadWriteMultipleRegisters;
    }
    bool reads() const
    {
        return function == ReadHoldingRegisters || function == ReadWriteMultipleRegisters;
    }
    // Whether addr lies in a range this request reads or writes.
    bool touches(int addr) const
    {
        if (writes() && addr >= address && addr < address + count)
            return true;
        if (function == ReadHoldingRegisters)
            return addr >= address && addr < address + count;
        if (function == ReadWriteMultipleRegisters)
            return addr >= readAddress && addr < readAddress + readCount;
        return false;
    }
};
