#include "faultyline.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <random>
#include <vector>

namespace {

int openRaw(const QString &path)
{
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    termios tio{};
    if (::tcgetattr(fd, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(fd, TCSANOW, &tio);
    }
    return fd;
}

// Writes everything, waiting (bounded) while the pty is full.
void writeAll(int fd, const uint8_t *data, ssize_t length)
{
    ssize_t done = 0;
    for (int tries = 0; done < length && tries < 200; ++tries) {
        const ssize_t n = ::write(fd, data + done, size_t(length - done));
        if (n > 0) {
            done += n;
            continue;
        }
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, 10);
    }
}

} // namespace

FaultyLine::FaultyLine() = default;

FaultyLine::~FaultyLine()
{
    stop();
}

bool FaultyLine::start()
{
    if (!m_client.start() || !m_device.start())
        return false;
    m_clientFd = openRaw(m_client.endB());
    m_deviceFd = openRaw(m_device.endA());
    if (m_clientFd < 0 || m_deviceFd < 0)
        return false;
    m_stop = false;
    m_thread = std::thread([this] { run(); });
    return true;
}

void FaultyLine::stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    for (int *fd : {&m_clientFd, &m_deviceFd}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    m_client.stop();
    m_device.stop();
}

void FaultyLine::setBitErrors(int perMille, uint32_t seed)
{
    m_seed = seed;
    m_reseed = true;
    m_errorPerMille = perMille;
}

void FaultyLine::run()
{
    using Clock = std::chrono::steady_clock;
    std::mt19937 random(m_seed);
    uint8_t buf[512];
    // Position of the next echoed byte within the current request; a reply or a pause
    // of a few milliseconds starts a new one.
    int echoIndex = 0;
    Clock::time_point lastFromClient;
    // The device's bytes held back by a reply delay, with the time they are due.
    std::deque<std::pair<Clock::time_point, std::vector<uint8_t>>> held;
    while (!m_stop) {
        while (!held.empty() && held.front().first <= Clock::now()) {
            const std::vector<uint8_t> &bytes = held.front().second;
            writeAll(m_clientFd, bytes.data(), ssize_t(bytes.size()));
            held.pop_front();
        }
        pollfd p[2] = {{m_clientFd, POLLIN, 0}, {m_deviceFd, POLLIN, 0}};
        if (::poll(p, 2, held.empty() ? 20 : 1) <= 0)
            continue;
        if (m_reseed.exchange(false))
            random.seed(m_seed);
        if (p[0].revents & POLLIN) {
            const ssize_t n = ::read(m_clientFd, buf, sizeof buf);
            if (n > 0) {
                const auto now = Clock::now();
                if (now - lastFromClient > std::chrono::milliseconds(5))
                    echoIndex = 0;
                lastFromClient = now;
                writeAll(m_deviceFd, buf, n);
                if (m_echo) {
                    if (m_echoCorrupted && echoIndex <= 3 && echoIndex + n > 3)
                        buf[3 - echoIndex] ^= 0x01;
                    writeAll(m_clientFd, buf, n);
                }
                echoIndex += int(n);
            }
        }
        if (p[1].revents & POLLIN) {
            const ssize_t n = ::read(m_deviceFd, buf, sizeof buf);
            if (n > 0) {
                echoIndex = 0; // the device answers: the next bytes are a new request
                const int perMille = m_errorPerMille;
                for (ssize_t i = 0; i < n && perMille > 0; ++i) {
                    if (int(random() % 1000) < perMille) {
                        buf[i] ^= uint8_t(1u << (random() % 8));
                        ++m_corrupted;
                    }
                }
                const int delay = m_delayMs;
                if (delay > 0 || !held.empty())
                    held.emplace_back(Clock::now() + std::chrono::milliseconds(delay),
                                      std::vector<uint8_t>(buf, buf + n));
                else
                    writeAll(m_clientFd, buf, n);
            }
        }
    }
}
