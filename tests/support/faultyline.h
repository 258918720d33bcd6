#pragma once

#include "ptypair.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <thread>

// A serial line between a master and a device made of two socat pty pairs with a
// relay thread in the middle, so that the line can misbehave as real ones do: an
// adapter that echoes what the master sends (optionally with one bit changed, as a
// collision would), and bit errors on the device's replies from a fixed seed. The
// master opens clientPort(), the device serves devicePort(); another line (an
// emulator, a real adapter pair) only has to offer the same two paths.
class FaultyLine
{
public:
    FaultyLine();
    ~FaultyLine();
    FaultyLine(const FaultyLine &) = delete;
    FaultyLine &operator=(const FaultyLine &) = delete;

    bool start();
    void stop();
    QString clientPort() const { return m_client.endA(); }
    QString devicePort() const { return m_device.endB(); }

    // May be changed while the relay runs.
    void setEcho(bool on) { m_echo = on; }
    // The echo's fourth byte of each request comes back with its lowest bit changed.
    void setEchoCorrupted(bool on) { m_echoCorrupted = on; }
    // Each byte from the device has one bit flipped with this probability (per mille).
    void setBitErrors(int perMille, uint32_t seed);
    // The device's bytes reach the master this much later (a slow device or gateway).
    void setReplyDelayMs(int ms) { m_delayMs = ms; }
    // Bytes changed by bit errors so far.
    int corruptedBytes() const { return m_corrupted; }

private:
    void run();

    PtyPair m_client;
    PtyPair m_device;
    int m_clientFd = -1;
    int m_deviceFd = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_echo{false};
    std::atomic<bool> m_echoCorrupted{false};
    std::atomic<int> m_errorPerMille{0};
    std::atomic<uint32_t> m_seed{1};
    std::atomic<bool> m_reseed{false};
    std::atomic<int> m_corrupted{0};
    std::atomic<int> m_delayMs{0};
};
