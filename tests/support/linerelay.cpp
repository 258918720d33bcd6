#include "linerelay.h"

#include "comm/serialspeed.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {
// A reader that never reads must not make us hold gigabytes.
constexpr size_t kMaxBuffered = 1 << 20;
// With --split a frame pauses after every third character, for less than the 1.5
// character times after which a receiver may end the frame.
constexpr int kSplitEvery = 3;
constexpr double kSplitPause = 1.25;
// Silence on the wire that ends a frame, in character times.
constexpr double kFrameGap = 3.5;
// The device's bytes remembered for stale ones.
constexpr size_t kHistory = 512;
} // namespace

LineRelay::LineRelay(Options options)
    : m_opt(std::move(options)), m_rx{UartReceiver(m_opt.master), UartReceiver(m_opt.device)},
      m_random(m_opt.seed), m_tapRandom(m_opt.tapSeed)
{
    m_end[Master].link = m_opt.masterLink;
    m_end[Device].link = m_opt.deviceLink;
    m_tap.link = m_opt.tapLink;
}

LineRelay::~LineRelay()
{
    if (m_inotify >= 0)
        ::close(m_inotify);
    if (m_tapInotify >= 0)
        ::close(m_tapInotify);
    for (End *end : {&m_end[Master], &m_end[Device], &m_tap}) {
        if (!end->link.empty() && end->fd >= 0)
            ::unlink(end->link.c_str());
        if (end->held >= 0)
            ::close(end->held);
        if (end->fd >= 0)
            ::close(end->fd);
    }
}

std::string LineRelay::path(Side side) const
{
    return m_end[side].link.empty() ? m_end[side].name : m_end[side].link;
}

std::string LineRelay::tapPath() const
{
    return m_opt.tapLink;
}

const LineFormat &LineRelay::format(Side side) const
{
    return side == Master ? m_opt.master : m_opt.device;
}

bool LineRelay::openEnd(End &end)
{
    end.fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    char name[128] = {};
    if (end.fd < 0 || ::grantpt(end.fd) != 0 || ::unlockpt(end.fd) != 0
        || ::ptsname_r(end.fd, name, sizeof name) != 0) {
        std::perror("tarvik-line: pseudo terminal");
        return false;
    }
    end.name = name;
    end.held = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (end.held < 0) {
        std::perror("tarvik-line: terminal side");
        return false;
    }
    // Raw: no echo, no line editing, no translation by the terminal itself.
    termios tio{};
    ::tcgetattr(end.held, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(end.held, TCSANOW, &tio);
    if (end.link.empty())
        return true;
    // Replace a stale link of an earlier run, never another kind of file.
    struct stat st{};
    if (::lstat(end.link.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            std::fprintf(stderr, "tarvik-line: %s exists and is not a link\n", end.link.c_str());
            return false;
        }
        ::unlink(end.link.c_str());
    }
    if (::symlink(name, end.link.c_str()) != 0) {
        std::perror("tarvik-line: link");
        return false;
    }
    return true;
}

bool LineRelay::open()
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    m_origin = double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
    if (!openEnd(m_end[Master]))
        return false;
    if (!openEnd(m_end[Device]) || (m_opt.reopenStale && !watchMaster())
        || (!m_opt.tapLink.empty() && !openTap())) {
        for (End *end : {&m_end[Master], &m_end[Device]}) {
            if (!end->link.empty() && end->fd >= 0)
                ::unlink(end->link.c_str());
        }
        return false;
    }
    return true;
}

bool LineRelay::openTap()
{
    if (!openEnd(m_tap))
        return false;
    // Who has the tap open decides whether the wire's characters reach it.
    m_tapInotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_tapInotify < 0
        || ::inotify_add_watch(m_tapInotify, m_tap.name.c_str(),
                               IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE)
               < 0) {
        std::perror("tarvik-line: watching the tap");
        ::unlink(m_tap.link.c_str());
        return false;
    }
    return true;
}

void LineRelay::readTapEvents()
{
    alignas(inotify_event) char buf[4096];
    for (;;) {
        const ssize_t n = ::read(m_tapInotify, buf, sizeof buf);
        if (n <= 0)
            return;
        for (ssize_t i = 0; i < n;) {
            const auto *ev = reinterpret_cast<const inotify_event *>(buf + i);
            if (ev->mask & IN_OPEN) {
                // A new listener hears the wire from now on, not what an earlier one left
                // unread or what the adapter would have held while nobody listened.
                if (m_tapOpens++ == 0) {
                    ::tcflush(m_tap.held, TCIFLUSH);
                    m_tap.out.clear();
                    m_tapBatch.clear();
                }
            }
            if (ev->mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE))
                m_tapOpens = std::max(0, m_tapOpens - 1);
            i += ssize_t(sizeof(inotify_event) + ev->len);
        }
    }
}

void LineRelay::readTap()
{
    // A listener never transmits: whatever it writes is counted and goes nowhere.
    uint8_t buf[4096];
    for (;;) {
        const ssize_t n = ::read(m_tap.fd, buf, sizeof buf);
        if (n <= 0)
            return;
        m_tapWritten += uint64_t(n);
    }
}

void LineRelay::toTap(uint8_t byte, int bits, double t)
{
    if (m_tap.fd < 0)
        return;
    if (m_tapOpens == 0) {
        ++m_tapMissed;
        return;
    }
    if (m_opt.tapBitErrorRate > 0) {
        for (int i = 0; i < bits; ++i) {
            if (double(random(m_tapRandom) >> 11) * 0x1.0p-53 < m_opt.tapBitErrorRate) {
                byte ^= uint8_t(1u << i);
                ++m_tapBitsFlipped;
            }
        }
    }
    ++m_tap.delivered;
    std::vector<uint8_t> &target = m_opt.tapLatencyMs > 0 ? m_tapBatch : m_tap.out;
    if (&target == &m_tapBatch && m_tapBatch.empty()) {
        const double tick = m_opt.tapLatencyMs / 1000.0;
        m_tapFlushAt = (std::floor(t / tick) + 1) * tick;
    }
    if (target.size() >= kMaxBuffered)
        ++m_tapDropped;
    else
        target.push_back(byte);
}

void LineRelay::advanceTap(double t)
{
    if (m_tap.fd < 0)
        return;
    if (!m_tapBatch.empty() && m_tapFlushAt <= t) {
        m_tap.out.insert(m_tap.out.end(), m_tapBatch.begin(), m_tapBatch.end());
        m_tapBatch.clear();
    }
    writeEnd(m_tap);
}

bool LineRelay::watchMaster()
{
    // The terminal's opens and closes by the master's program; our own end was opened
    // before the watch, so it is not among them.
    m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_inotify < 0
        || ::inotify_add_watch(m_inotify, m_end[Master].name.c_str(),
                               IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE)
               < 0) {
        std::perror("tarvik-line: watching the master's end");
        return false;
    }
    return true;
}

void LineRelay::readMasterEvents()
{
    alignas(inotify_event) char buf[4096];
    for (;;) {
        const ssize_t n = ::read(m_inotify, buf, sizeof buf);
        if (n <= 0)
            return;
        // Event by event: a close and the next session's open may come in one read.
        for (ssize_t i = 0; i < n;) {
            const auto *ev = reinterpret_cast<const inotify_event *>(buf + i);
            if (ev->mask & IN_OPEN)
                ++m_masterOpens;
            if (ev->mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE))
                m_masterOpens = std::max(0, m_masterOpens - 1);
            i += ssize_t(sizeof(inotify_event) + ev->len);
            if (m_masterOpens == 0 && !m_masterClosed) {
                m_masterClosed = true;
                m_keepFrame = true;
                // What had not reached the master yet stays for its next session.
                for (const auto &held : m_toMaster)
                    m_kept.push_back(held.second);
                m_toMaster.clear();
            } else if (m_masterOpens > 0) {
                m_masterClosed = false;
            }
        }
    }
}

double LineRelay::now() const
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9 - m_origin;
}

uint64_t LineRelay::random(uint64_t &state)
{
    // splitmix64: the same seed gives the same errors on every machine.
    uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

void LineRelay::readEnd(Side side, double t)
{
    End &end = m_end[side];
    uint8_t buf[4096];
    const ssize_t n = ::read(end.fd, buf, sizeof buf);
    if (n <= 0)
        return;
    if (end.waiting.empty())
        end.arrived = t;
    for (ssize_t i = 0; i < n; ++i) {
        if (end.waiting.size() >= kMaxBuffered) {
            m_dropped += uint64_t(n - i);
            break;
        }
        end.waiting.push_back(buf[i]);
    }
}

void LineRelay::writeEnd(End &end)
{
    while (!end.out.empty()) {
        const ssize_t n = ::write(end.fd, end.out.data(), end.out.size());
        if (n <= 0)
            return; // the terminal's input is full: wait until it can take more
        end.out.erase(end.out.begin(), end.out.begin() + n);
    }
}

bool LineRelay::startNext(double t)
{
    // The end that sent last keeps the wire while it has more to send (a frame goes out
    // whole); the other end's bytes wait until the wire is free.
    const Side other = m_from == Master ? Device : Master;
    Side side = m_from;
    if (m_end[side].waiting.empty())
        side = other;
    End &end = m_end[side];
    if (end.waiting.empty())
        return false;
    const double start = std::max(t, end.arrived);
    const double charTime = format(side).charSeconds();
    const bool backToBack = side == m_from && start - end.lastEnd < 1e-9;
    m_burst = backToBack ? m_burst : 0;
    const bool newFrame = side != m_from || start - end.lastEnd >= kFrameGap * charTime;
    if (newFrame)
        ++end.frames;
    m_from = side;
    m_busy = true;
    m_pause = false;
    m_byte = end.waiting.front();
    if (newFrame) {
        m_frameId = m_byte; // an RTU frame starts with the device id
        m_frameIndex = 0;
    }
    end.waiting.pop_front();
    m_start = start;
    m_wireEnd = start + charTime;
    return true;
}

uint8_t LineRelay::disturb(uint8_t byte, Side from)
{
    const int bits = format(from).dataBits;
    uint8_t wire = byte;
    if (m_opt.bitErrorRate > 0) {
        for (int i = 0; i < bits; ++i) {
            // 53 random bits give a uniform number in [0, 1).
            if (double(random() >> 11) * 0x1.0p-53 < m_opt.bitErrorRate) {
                wire ^= uint8_t(1u << i);
                ++m_bitsFlipped;
            }
        }
    }
    // The device's replies all arrive damaged: bytes, but never a valid frame. With a
    // colliding id only the replies of that id do, as when two devices share it.
    const bool collide = m_opt.collideId >= 0 && m_frameId == m_opt.collideId;
    if ((m_opt.corruptAll || collide) && from == Device && wire == byte) {
        wire ^= uint8_t(1u << (random() % uint64_t(bits)));
        ++m_bitsFlipped;
    }
    if (wire != byte)
        ++m_bytesFlipped;
    return wire;
}

void LineRelay::deliver(Side to, const std::vector<uint8_t> &bytes, double t)
{
    End &end = m_end[to];
    std::vector<uint8_t> &target = (to == Master && m_opt.latencyMs > 0) ? m_batch : end.out;
    if (&target == &m_batch && m_batch.empty() && !bytes.empty()) {
        // The adapter hands over what it holds at the next tick of its timer.
        const double tick = m_opt.latencyMs / 1000.0;
        m_flushAt = (std::floor(t / tick) + 1) * tick;
    }
    for (uint8_t byte : bytes) {
        if (target.size() >= kMaxBuffered) {
            ++m_dropped;
            continue;
        }
        target.push_back(byte);
    }
}

void LineRelay::toMaster(const std::vector<uint8_t> &bytes, double t, bool frameStart,
                         bool pause)
{
    if (frameStart && m_from == Device) {
        m_keepFrame = false;
        std::vector<uint8_t> front;
        // Kept from a session that ended in the middle of a reply, once the master is back.
        if (!m_masterClosed && !m_kept.empty()) {
            front.swap(m_kept);
            m_keptTotal += front.size();
        }
        if (m_opt.staleBytes > 0) {
            const size_t n = size_t(m_opt.staleBytes);
            for (size_t i = 0; i < n; ++i) {
                const size_t back = n - i; // from the end of what the device sent
                front.push_back(back <= m_history.size() ? m_history[m_history.size() - back]
                                                         : uint8_t(0xFF));
            }
            m_stale += n;
        }
        for (uint8_t byte : front)
            m_toMaster.emplace_back(std::max(t, m_lastRelease), byte);
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
        double at = std::max(t, m_lastRelease);
        if (pause && i == 0 && m_from == Device && m_opt.pauseMs > 0)
            at = std::max(t, m_lastRelease + m_opt.pauseMs / 1000.0);
        m_lastRelease = at;
        if (m_masterClosed || (m_keepFrame && m_from == Device))
            m_kept.push_back(bytes[i]);
        else
            m_toMaster.emplace_back(at, bytes[i]);
    }
    if (!m_toMaster.empty())
        m_lastRelease = std::max(m_lastRelease, m_toMaster.back().first);
}

void LineRelay::releaseToMaster(double t)
{
    while (!m_toMaster.empty() && m_toMaster.front().first <= t) {
        const auto [at, byte] = m_toMaster.front();
        m_toMaster.pop_front();
        deliver(Master, {byte}, at);
    }
}

void LineRelay::finishChar()
{
    m_busy = false;
    if (m_pause)
        return;
    const Side from = m_from;
    const Side to = from == Master ? Device : Master;
    End &sender = m_end[from];
    const uint8_t wire = disturb(m_byte, from);
    ++sender.carried;
    sender.lastEnd = m_wireEnd;
    toTap(wire, format(from).dataBits, m_wireEnd);
    std::vector<uint8_t> received{wire};
    if (format(from) != format(to)) {
        m_rx[to].send(format(from), m_start, wire);
        received = m_rx[to].receive(sender.waiting.empty());
    }
    m_end[to].delivered += received.size();
    if (to == Master) {
        const bool frameStart = m_frameIndex == 0;
        toMaster(received, m_wireEnd, frameStart, m_frameIndex == m_opt.pauseAfter);
        for (uint8_t byte : received) {
            m_history.push_back(byte);
            if (m_history.size() > kHistory)
                m_history.pop_front();
        }
    } else {
        deliver(to, received, m_wireEnd);
    }
    ++m_frameIndex;
    // A two-wire adapter's receiver hears its own transmitter.
    if (m_opt.echo && from == Master) {
        ++m_echoes;
        toMaster({wire}, m_wireEnd, false, false);
    }
    ++m_burst;
    if (m_opt.split && m_burst % kSplitEvery == 0 && !sender.waiting.empty()) {
        // The sender stays on the wire through the pause.
        m_busy = true;
        m_pause = true;
        m_start = m_wireEnd;
        m_wireEnd += kSplitPause * format(from).charSeconds();
        sender.lastEnd = m_wireEnd;
    }
}

void LineRelay::followMaster()
{
    termios tio{};
    if (!m_opt.followMaster || ::tcgetattr(m_end[Master].held, &tio) != 0)
        return;
    // Still as we parked it below: the master's program has set nothing since.
    if (m_parked && tio.c_cflag == m_parkedFlags && ::cfgetospeed(&tio) == B50)
        return;
    m_parked = false;
    LineFormat f = m_opt.master;
    if (const int baud = SerialSpeed::baudOf(::cfgetospeed(&tio)))
        f.baud = baud;
    // A pseudo terminal keeps neither a character size below eight bits nor PARENB, but
    // it keeps PARODD and the input parity check that a program asking for parity sets.
    const bool parity = (tio.c_cflag & PARENB) || (tio.c_iflag & INPCK);
    f.dataBits = 8;
    f.parity = !parity ? 'N' : (tio.c_cflag & PARODD) ? 'O' : 'E';
    f.stopBits = (tio.c_cflag & CSTOPB) ? 2 : 1;
    if (f != m_opt.master) {
        m_opt.master = f;
        m_rx[Master] = UartReceiver(f);
    }
    if (!parity)
        return;
    // Since the terminal drops PARENB, a program that sets the same settings again (it
    // opens the line anew) changes nothing, and the system refuses that as invalid.
    // Park the terminal at 50 baud without parity (nothing here uses that rate): the
    // next open is a change, and the parked flags tell us nothing was set since.
    tio.c_iflag &= ~tcflag_t(INPCK);
    tio.c_cflag &= ~tcflag_t(PARENB | PARODD);
    ::cfsetispeed(&tio, B50);
    ::cfsetospeed(&tio, B50);
    if (::tcsetattr(m_end[Master].held, TCSANOW, &tio) == 0
        && ::tcgetattr(m_end[Master].held, &tio) == 0) {
        m_parked = true;
        m_parkedFlags = tio.c_cflag;
    }
}

void LineRelay::advance(double t)
{
    followMaster();
    // Characters follow each other on the line's own clock, not on our wake-ups: a late
    // wake-up delivers several at once but never stretches the line's timing.
    for (int guard = 0; guard < 1000000; ++guard) {
        if (m_busy) {
            if (m_wireEnd > t)
                break;
            finishChar();
            if (!m_busy && !startNext(m_wireEnd))
                break;
        } else if (!startNext(t)) {
            break;
        }
    }
    releaseToMaster(t);
    if (!m_batch.empty() && m_flushAt <= t) {
        std::vector<uint8_t> &out = m_end[Master].out;
        out.insert(out.end(), m_batch.begin(), m_batch.end());
        m_batch.clear();
    }
    for (End &end : m_end)
        writeEnd(end);
    advanceTap(t);
}

double LineRelay::nextEvent() const
{
    double next = 1e300;
    if (m_busy)
        next = m_wireEnd;
    if (!m_batch.empty())
        next = std::min(next, m_flushAt);
    if (!m_toMaster.empty())
        next = std::min(next, m_toMaster.front().first);
    if (!m_tapBatch.empty())
        next = std::min(next, m_tapFlushAt);
    return next;
}

bool LineRelay::handleStdin()
{
    char buf[256];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
        return false;
    for (ssize_t i = 0; i < n; ++i) {
        if (buf[i] != '\n') {
            if (m_stdinLine.size() < 64)
                m_stdinLine += buf[i];
            continue;
        }
        if (m_stdinLine == "stats") {
            std::printf("%s\n", statsJson(false).c_str());
            std::fflush(stdout);
        }
        m_stdinLine.clear();
    }
    return true;
}

int LineRelay::run()
{
    ::signal(SIGPIPE, SIG_IGN);
    sigset_t set;
    sigemptyset(&set);
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGUSR1})
        sigaddset(&set, sig);
    ::sigprocmask(SIG_BLOCK, &set, nullptr);
    const int sfd = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    bool running = sfd >= 0;
    while (running) {
        pollfd fds[7] = {};
        for (int i = 0; i < 2; ++i) {
            fds[i].fd = m_end[i].fd;
            fds[i].events = short(POLLIN | (m_end[i].out.empty() ? 0 : POLLOUT));
        }
        fds[2] = {sfd, POLLIN, 0};
        fds[3] = {m_opt.watchStdin ? STDIN_FILENO : -1, POLLIN, 0};
        fds[4] = {m_inotify, POLLIN, 0};
        fds[5] = {m_tap.fd, short(POLLIN | (m_tap.out.empty() ? 0 : POLLOUT)), 0};
        fds[6] = {m_tapInotify, POLLIN, 0};
        // Wake up for the next character's end, and at least once a second.
        const double wait = std::clamp(nextEvent() - now(), 0.0, 1.0);
        timespec timeout{time_t(wait), long((wait - std::floor(wait)) * 1e9)};
        const int ready = ::ppoll(fds, 7, &timeout, nullptr);
        if (ready < 0 && errno != EINTR)
            break;
        const double t = now();
        for (int i = 0; i < 2; ++i) {
            if (fds[i].revents & POLLIN)
                readEnd(Side(i), t);
        }
        if (fds[2].revents & POLLIN) {
            signalfd_siginfo info{};
            while (::read(sfd, &info, sizeof info) == ssize_t(sizeof info)) {
                if (info.ssi_signo == SIGUSR1) {
                    std::printf("%s\n", statsJson(false).c_str());
                    std::fflush(stdout);
                } else {
                    running = false;
                }
            }
        }
        if (fds[4].revents & POLLIN)
            readMasterEvents();
        // Opens before what the listener wrote: its writes count from its open on.
        if (fds[6].revents & POLLIN)
            readTapEvents();
        if (fds[5].revents & POLLIN)
            readTap();
        if (fds[3].revents & (POLLIN | POLLHUP | POLLERR))
            running = running && handleStdin();
        advance(t);
    }
    if (sfd >= 0)
        ::close(sfd);
    std::printf("%s\n", statsJson(true).c_str());
    std::fflush(stdout);
    return 0;
}

std::string LineRelay::statsJson(bool final) const
{
    const End &m = m_end[Master];
    const End &d = m_end[Device];
    char buf[1024];
    std::snprintf(buf, sizeof buf,
                  "{\"final\":%s,\"master_bytes\":%llu,\"master_frames\":%llu,"
                  "\"device_bytes\":%llu,\"device_frames\":%llu,\"to_device\":%llu,"
                  "\"to_master\":%llu,\"echo_bytes\":%llu,\"bits_flipped\":%llu,"
                  "\"bytes_flipped\":%llu,\"dropped\":%llu,\"stale_bytes\":%llu,"
                  "\"kept_bytes\":%llu,\"tap_bytes\":%llu,\"tap_written\":%llu,"
                  "\"tap_missed\":%llu,\"tap_bits_flipped\":%llu,\"tap_dropped\":%llu,"
                  "\"tap_listeners\":%d}",
                  final ? "true" : "false", (unsigned long long)m.carried,
                  (unsigned long long)m.frames, (unsigned long long)d.carried,
                  (unsigned long long)d.frames, (unsigned long long)d.delivered,
                  (unsigned long long)m.delivered, (unsigned long long)m_echoes,
                  (unsigned long long)m_bitsFlipped, (unsigned long long)m_bytesFlipped,
                  (unsigned long long)m_dropped, (unsigned long long)m_stale,
                  (unsigned long long)m_keptTotal, (unsigned long long)m_tap.delivered,
                  (unsigned long long)m_tapWritten, (unsigned long long)m_tapMissed,
                  (unsigned long long)m_tapBitsFlipped, (unsigned long long)m_tapDropped,
                  m_tapOpens);
    return buf;
}
