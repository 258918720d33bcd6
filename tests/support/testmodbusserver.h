#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QVector>

#include <atomic>
#include <thread>

struct _modbus;
struct _modbus_mapping_t;

// A libmodbus server in a thread of its own: Modbus TCP on 127.0.0.1 or Modbus RTU
// on a serial device (one end of a pty pair). It keeps 3072 holding registers and a
// log of the requests it received, and can be told to stop answering.
class TestModbusServer
{
public:
    struct Request {
        int slave;
        int function;
        int addr;
        int count; // registers read (03, 23) or written (06: 1, 16)
        QVector<int> values; // written values (06, 16, 23)
        int readAddr; // 23 only
    };

    TestModbusServer();
    ~TestModbusServer();
    TestModbusServer(const TestModbusServer &) = delete;
    TestModbusServer &operator=(const TestModbusServer &) = delete;

    bool startTcp();
    bool startRtu(const QString &device, int slave = 1);
    // Closes every socket and ends the thread: the server "goes away".
    void stop();

    int port() const { return m_port; }
    void setSilent(bool silent) { m_silent.store(silent); }
    void setReplyDelayMs(int ms) { m_delayMs.store(ms); }

    int registerValue(int addr);
    void setRegister(int addr, int value);
    QList<Request> requests();
    void clearRequests();

private:
    void serveTcp();
    void serveRtu();
    void handle(const unsigned char *query, int length);

    _modbus *m_ctx = nullptr;
    _modbus_mapping_t *m_mapping = nullptr;
    int m_listenSocket = -1;
    int m_port = -1;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_silent{false};
    std::atomic<int> m_delayMs{0};
    QMutex m_mutex;
    QList<Request> m_requests;
};
