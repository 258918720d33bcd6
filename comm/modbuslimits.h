#pragma once

// The Modbus protocol's limits of one request on holding registers, shared by every
// client transport, the RTU-over-TCP framing, the register map and the virtual
// gripper's server, so that all of them refuse and split at the same counts.
struct ModbusLimits
{
    static constexpr int MaxReadCount = 125;              // function 03
    static constexpr int MaxWriteCount = 123;             // function 16
    static constexpr int MaxWriteAndReadWriteCount = 121; // function 23, written part
    static constexpr int MaxWriteAndReadReadCount = 125;  // function 23, read part
};
