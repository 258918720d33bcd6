#pragma once

#include <QProcess>
#include <QString>

// The independent Modbus server: python3-pymodbus serving 3072 holding registers
// at protocol addresses 0..3071 over TCP, RTU frames over TCP, or a serial line.
class PyModbusServer
{
public:
    enum Framing { Tcp, RtuOverTcp };

    PyModbusServer() = default;
    ~PyModbusServer();
    PyModbusServer(const PyModbusServer &) = delete;
    PyModbusServer &operator=(const PyModbusServer &) = delete;

    static bool available();
    // Starts the server on a free port and waits (bounded) until it accepts.
    bool start(Framing framing, int unitId = 1);
    // Serves Modbus RTU on a serial line (the device's end of a pty pair, or any port)
    // and waits (bounded) until it says it is ready.
    bool startSerial(const QString &device, int unitId = 1);
    void stop();
    int port() const { return m_port; }

private:
    QProcess m_process;
    int m_port = -1;
};
