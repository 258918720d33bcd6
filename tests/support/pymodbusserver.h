#pragma once

#include <QProcess>
#include <QString>

// The independent Modbus server: python3-pymodbus serving 3072 holding registers
// at protocol addresses 0..3071 over TCP, RTU frames over TCP, or RTU on a serial line.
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
    // Serves RTU (8N1) on a serial line or pty and waits (bounded) until it has it open.
    // preset: words the registers hold from the start, as "ADDR=V,V,..." (decimal).
    bool startSerial(const QString &device, int baud, int unitId = 1,
                     const QString &preset = QString());
    void stop();
    int port() const { return m_port; }

private:
    QProcess m_process;
    int m_port = -1;
};
