#pragma once

#include <QByteArray>
#include <QList>

#include <atomic>
#include <mutex>
#include <thread>

// A TCP peer on 127.0.0.1 that plays a fixed script against one client: for each
// scripted reply it reads one request of a known length, then sends the reply's exact
// bytes. After the script it either closes the connection or keeps it open until the
// client closes it. Every wait is bounded, so a test that goes wrong cannot hang here.
class ScriptedPeer
{
public:
    enum class After { Hold, Close };

    ScriptedPeer();
    ~ScriptedPeer();
    ScriptedPeer(const ScriptedPeer &) = delete;
    ScriptedPeer &operator=(const ScriptedPeer &) = delete;

    bool isListening() const { return m_listen >= 0; }
    int port() const { return m_port; }

    // Starts serving one connection. An empty reply sends nothing for that request.
    void start(int requestLength, const QList<QByteArray> &replies, After after = After::Hold);
    // Waits for the script to end and returns every request byte received.
    QByteArray finish();

private:
    void run(int requestLength, QList<QByteArray> replies, After after);
    bool readExactly(int s, int count);

    int m_listen = -1;
    int m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    QByteArray m_received;
};
