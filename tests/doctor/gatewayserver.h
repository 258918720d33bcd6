#pragma once

#include <QList>
#include <QProcess>
#include <QString>

// A Modbus TCP gateway with no device behind it (tests/support/gateway_server.py): it
// answers every request with one exception code. Stopped by its own PID.
class GatewayServer
{
public:
    GatewayServer() = default;
    ~GatewayServer();
    GatewayServer(const GatewayServer &) = delete;
    GatewayServer &operator=(const GatewayServer &) = delete;

    // Starts it and waits (bounded) for the port it listens on.
    bool start(int exceptionCode);
    // The same with the devices `ids` behind it: the Modbus TCP server at host:port.
    bool start(int exceptionCode, const QString &host, int port, const QList<int> &ids);
    int port() const { return m_port; }

private:
    QProcess m_proc;
    int m_port = 0;
};
