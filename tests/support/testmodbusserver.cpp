/*
 * Answers Modbus requests on a worker thread while a test drives and inspects it from another.
 * Either start function prepares m_ctx and launches a serve loop, which hands each received frame
 * to handle() to be logged and answered. m_mutex guards the register mapping and the request log,
 * and atomics carry the switches. Once the thread runs, m_ctx belongs to it until stop() has
 * joined it. Call one start function per run, since both assign m_ctx and m_thread.
 */
#include "testmodbusserver.h"

#include <QMutexLocker>
#include <QThread>

#include <modbus.h>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace {
constexpr int kRegisters = 3072;
// select() wakes at least this often to look at m_running, which bounds how long stop() waits for
// an idle loop.
constexpr int kPollMs = 20;

int word(const unsigned char *p)
{
    return (p[0] << 8) | p[1];
}
} // namespace

TestModbusServer::TestModbusServer()
{
    m_mapping = modbus_mapping_new_start_address(0, 0, 0, 0, 0, kRegisters, 0, 0);
}

TestModbusServer::~TestModbusServer()
{
    stop();
    modbus_mapping_free(m_mapping);
}

bool TestModbusServer::startTcp()
{
    // Port 0 lets the system pick a free port, read back with getsockname() below.
    m_ctx = modbus_new_tcp("127.0.0.1", 0);
    if (!m_ctx)
        return false;
    m_listenSocket = modbus_tcp_listen(m_ctx, 4);
    if (m_listenSocket < 0)
        return false;
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    getsockname(m_listenSocket, reinterpret_cast<sockaddr *>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    m_running.store(true);
    m_thread = std::thread([this] { serveTcp(); });
    return true;
}

bool TestModbusServer::startRtu(const QString &device, int slave)
{
    const QByteArray path = device.toLocal8Bit();
    m_ctx = modbus_new_rtu(path.constData(), 115200, 'N', 8, 1);
    if (!m_ctx || modbus_set_slave(m_ctx, slave) == -1 || modbus_connect(m_ctx) == -1)
        return false;
    m_running.store(true);
    m_thread = std::thread([this] { serveRtu(); });
    return true;
}

void TestModbusServer::stop()
{
    m_running.store(false);
    // Join before closing: the loop may still be using the sockets and m_ctx.
    if (m_thread.joinable())
        m_thread.join();
    if (m_listenSocket >= 0) {
        ::close(m_listenSocket);
        m_listenSocket = -1;
    }
    if (m_ctx) {
        modbus_close(m_ctx);
        modbus_free(m_ctx);
        m_ctx = nullptr;
    }
}

void TestModbusServer::handle(const unsigned char *query, int length)
{
    const int h = modbus_get_header_length(m_ctx);
    if (length < h + 5)
        return;
    // The header length h counts the slave byte, so the function code is at h and the address at h
    // + 1; h is 7 for TCP and 1 for RTU.
    Request r{query[h - 1], query[h], word(query + h + 1), 0, {}, -1};
    const unsigned char *data = query + h + 1;
    switch (r.function) {
    case 0x03:
        r.count = word(data + 2);
        break;
    case 0x06:
        r.count = 1;
        r.values = {word(data + 2)};
        break;
    case 0x10:
        r.count = word(data + 2);
        // Values start after address, count and byte count, at h + 6. Over TCP two registers make
        // 17 bytes, and i = 1 ends at index 16; a shorter frame yields fewer values.
        for (int i = 0; i < r.count && h + 6 + 2 * i + 1 < length; ++i)
            r.values.append(word(data + 5 + 2 * i));
        break;
    case 0x17:
        // Here count is the number of words read; the number written is values.size().
        r.readAddr = word(data);
        r.count = word(data + 2);
        r.addr = word(data + 4);
        for (int i = 0; i < word(data + 6) && h + 10 + 2 * i + 1 < length; ++i)
            r.values.append(word(data + 9 + 2 * i));
        break;
    default:
        break;
    }
    {
        // Logged before any silence or delay, and unlocked again so that requests() need not wait
        // for the reply.
        QMutexLocker lock(&m_mutex);
        m_requests.append(r);
    }
    if (m_silent.load())
        return;
    if (const int delay = m_delayMs.load())
        QThread::msleep(static_cast<unsigned long>(delay));
    QMutexLocker lock(&m_mutex);
    modbus_reply(m_ctx, query, length, m_mapping);
}

void TestModbusServer::serveTcp()
{
    std::vector<int> clients;
    std::vector<unsigned char> query(MODBUS_TCP_MAX_ADU_LENGTH);
    while (m_running.load()) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(m_listenSocket, &set);
        int top = m_listenSocket;
        for (int c : clients) {
            FD_SET(c, &set);
            top = std::max(top, c);
        }
        timeval tv{0, kPollMs * 1000};
        if (select(top + 1, &set, nullptr, nullptr, &tv) <= 0)
            continue;
        if (FD_ISSET(m_listenSocket, &set)) {
            const int c = accept(m_listenSocket, nullptr, nullptr);
            if (c >= 0)
                clients.push_back(c);
        }
        for (auto it = clients.begin(); it != clients.end();) {
            if (!FD_ISSET(*it, &set)) {
                ++it;
                continue;
            }
            // m_ctx holds one socket at a time; this makes both the receive and the reply in
            // handle() use this client.
            modbus_set_socket(m_ctx, *it);
            const int rc = modbus_receive(m_ctx, query.data());
            if (rc > 0) {
                handle(query.data(), rc);
                ++it;
            } else if (rc == -1) {
                ::close(*it);
                it = clients.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (int c : clients)
        ::close(c);
    // The client sockets are closed already; -1 keeps modbus_close() in stop() from closing such a
    // descriptor number again.
    modbus_set_socket(m_ctx, -1);
}

void TestModbusServer::serveRtu()
{
    std::vector<unsigned char> query(MODBUS_RTU_MAX_ADU_LENGTH);
    const int fd = modbus_get_socket(m_ctx);
    while (m_running.load()) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        timeval tv{0, kPollMs * 1000};
        if (select(fd + 1, &set, nullptr, nullptr, &tv) <= 0)
            continue;
        const int rc = modbus_receive(m_ctx, query.data());
        if (rc > 0)
            handle(query.data(), rc);
        else if (rc == -1 && errno != ETIMEDOUT)
            modbus_flush(m_ctx);
    }
}

int TestModbusServer::registerValue(int addr)
{
    QMutexLocker lock(&m_mutex);
    return (addr >= 0 && addr < kRegisters) ? m_mapping->tab_registers[addr] : -1;
}

void TestModbusServer::setRegister(int addr, int value)
{
    QMutexLocker lock(&m_mutex);
    // The cast keeps the low 16 bits, so -1 is stored as 65535.
    if (addr >= 0 && addr < kRegisters)
        m_mapping->tab_registers[addr] = static_cast<uint16_t>(value);
}

QList<TestModbusServer::Request> TestModbusServer::requests()
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

void TestModbusServer::clearRequests()
{
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
}
