#pragma once

#include "corvane_global.h"

#include <memory>

class ProtocolModbus;

// Renders the exact request bytes of a register operation for display; nothing is
// sent. Each function writes into frame (260 bytes always suffice) and returns the
// frame's length, or -1 when no builder is installed or the arguments are refused.
class CORVANE_EXPORT IModbus
{
public:
    enum ProtocolType {
        NoProtocol = 0,
        RTUProtocol = 1,
        TCPProtocol = 2,
    };

    IModbus();
    ~IModbus();
    IModbus(const IModbus &) = delete;
    IModbus &operator=(const IModbus &) = delete;

    bool setProtocol(int type);
    ProtocolType protocolType() const;

    int modbus_read_registers(int id, int addr, int num, unsigned char *frame);
    int modbus_write_register(int id, int addr, unsigned short value, unsigned char *frame);
    int modbus_write_registers(int id, int addr, int num, const unsigned short *values,
                               unsigned char *frame);
    int modbus_write_and_read_registers(int id, int addr, int num, const unsigned short *values,
                                        int readAddr, int readNum, unsigned char *frame);

private:
    std::unique_ptr<ProtocolModbus> m_protocol;
};
