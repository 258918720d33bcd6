/*
 * Plays the server side of a TCP conversation on a thread of its own. The constructor opens the
 * listening socket, start() launches run(), which accepts one client and works through the
 * replies, and finish() joins the thread before handing back the bytes that arrived. Waiting is
 * done in short poll slices, so the stop flag set by the destructor is noticed soon. The received
 * bytes are guarded by a mutex.
 */
#include "scriptedpeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Longest single wait of the peer; the tests' own timeouts are far shorter.
constexpr int MaxWaitMs = 10000;
// Bounds how long a wait can go on after m_stop is set.
constexpr int SliceMs = 20;

} // namespace

ScriptedPeer::ScriptedPeer()
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname then reports which one it took.
    addr.sin_port = 0;
    socklen_t length = sizeof addr;
    if (::bind(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr) < 0 || ::listen(s, 4) < 0
        || ::getsockname(s, reinterpret_cast<sockaddr *>(&addr), &length) < 0) {
        ::close(s);
        // m_listen stays -1, so isListening() reports the failure.
        return;
    }
    m_listen = s;
    m_port = ntohs(addr.sin_port);
}

ScriptedPeer::~ScriptedPeer()
{
    // Set the flag before joining, or join() could last for the full wait. The listening socket is
    // closed afterwards because run() polls it.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listen >= 0)
        ::close(m_listen);
}

// Call finish() before starting again: assigning to a thread that is still joinable ends the
// program.
void ScriptedPeer::start(int requestLength, const QList<QByteArray> &replies, After after)
{
    m_thread = std::thread(&ScriptedPeer::run, this, requestLength, replies, after);
}

QByteArray ScriptedPeer::finish()
{
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

// waited grows only in slices without data, so it limits idle time, not the total.
bool ScriptedPeer::readExactly(int s, int count)
{
    int got = 0;
    for (int waited = 0; got < count && waited < MaxWaitMs && !m_stop;) {
        pollfd p{s, POLLIN, 0};
        const int rc = ::poll(&p, 1, SliceMs);
        if (rc == 0) {
            waited += SliceMs;
            continue;
        }
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc < 0)
            return false;
        char buffer[512];
        // Asks for no more than this request still lacks, leaving the bytes of a following one in
        // the socket.
        const int want = count - got < 512 ? count - got : 512;
        const ssize_t n = ::recv(s, buffer, static_cast<size_t>(want), 0);
        if (n <= 0)
            return false;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_received.append(buffer, static_cast<int>(n));
        got += static_cast<int>(n);
    }
    return got == count;
}

void ScriptedPeer::run(int requestLength, QList<QByteArray> replies, After after)
{
    int s = -1;
    for (int waited = 0; s < 0 && waited < MaxWaitMs && !m_stop; waited += SliceMs) {
        pollfd p{m_listen, POLLIN, 0};
        if (::poll(&p, 1, SliceMs) > 0)
            s = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    }
    if (s < 0)
        return;
    bool ok = true;
    for (const QByteArray &reply : replies) {
        if (!readExactly(s, requestLength)) {
            ok = false;
            break;
        }
        if (!reply.isEmpty()
            && ::send(s, reply.constData(), static_cast<size_t>(reply.size()), MSG_NOSIGNAL)
                   != reply.size()) {
            ok = false;
            break;
        }
    }
    // With no replies and Close, one request is read and then left unanswered.
    if (ok && after == After::Close && replies.isEmpty())
        readExactly(s, requestLength);
    if (ok && after == After::Hold) {
        // Keep the connection until the client closes it (or the bounded wait ends).
        for (int waited = 0; waited < MaxWaitMs && !m_stop; waited += SliceMs) {
            pollfd p{s, POLLIN, 0};
            if (::poll(&p, 1, SliceMs) > 0) {
                char buffer[512];
                const ssize_t n = ::recv(s, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                std::lock_guard<std::mutex> lock(m_mutex);
                m_received.append(buffer, static_cast<int>(n));
            }
        }
    }
    ::close(s);
}
