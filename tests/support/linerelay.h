#pragma once

#include "lineformat.h"
#include "uartreceiver.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// An emulated two-wire RS-485 line between two pseudo terminals: the master's end and the
// device's end. Bytes cross at the line's baud rate, one character after the other and one
// direction at a time; optionally with the master's own bytes echoed back, a USB adapter's
// latency timer, pauses inside frames, bit errors and a device set up with other line
// settings than the master; replies that reach the master in two pieces, with stale bytes
// in front, or (when the master closed its end in the middle of one) only after it opened
// its end again, in front of the next reply.
class LineRelay
{
public:
    struct Options
    {
        LineFormat master;
        LineFormat device;
        bool echo = false;
        int latencyMs = 0;
        bool split = false;
        double bitErrorRate = 0;
        uint64_t seed = 1;
        bool corruptAll = false;
        // Replies of this device id arrive damaged (two devices answering at once).
        int collideId = -1;
        // The master's rate and framing are what its program sets on its end, read
        // before each character, as a real line takes whatever the master's UART sends.
        bool followMaster = false;
        // Every frame from the device reaches the master in two pieces: its first
        // pauseAfter bytes, and the rest pauseMs later (a converter or adapter that
        // forwards a reply in parts). Bytes keep their order.
        int pauseMs = 0;
        int pauseAfter = 3;
        // This many bytes reach the master just in front of every frame from the device:
        // the tail of what the device sent before (0xFF while it has sent less).
        int staleBytes = 0;
        // When the master closes its end in the middle of a frame from the device, the
        // rest of that frame (and whatever the device sends while the end is closed) is
        // kept, and reaches the master after it opened its end again, just in front of
        // the next frame from the device (an adapter's buffer, read by the next session).
        bool reopenStale = false;
        std::string masterLink;
        std::string deviceLink;
        // A third terminal, a listener's adapter on the same two wires: it receives a copy
        // of every character on the wire, from either end, as the line carries it (after
        // the line's own errors), at the end of its wire time. Empty: no tap.
        std::string tapLink;
        // The listener's adapter hands over what it holds every tapLatencyMs.
        int tapLatencyMs = 0;
        // Errors of the listener's own receiver, from a generator of its own, so that the
        // line's errors stay the same with or without a tap.
        double tapBitErrorRate = 0;
        uint64_t tapSeed = 1;
        bool watchStdin = true;
    };

    explicit LineRelay(Options options);
    ~LineRelay();
    LineRelay(const LineRelay &) = delete;
    LineRelay &operator=(const LineRelay &) = delete;

    // Creates both pseudo terminals (and the links to them); false after a message on stderr.
    bool open();
    // The paths the master and the device open.
    std::string masterPath() const { return path(Master); }
    std::string devicePath() const { return path(Device); }
    // The tap's path; empty without one.
    std::string tapPath() const;
    // Relays until SIGTERM, SIGINT or SIGHUP, the end of stdin or the parent's death.
    // SIGUSR1 or a line "stats" on stdin prints the counts; they are printed at the end too.
    int run();
    std::string statsJson(bool final) const;

private:
    enum Side { Master = 0, Device = 1 };
    struct End
    {
        int fd = -1;   // our side of the pseudo terminal
        int held = -1; // its terminal side, kept open so that ours never hangs up
        std::string name;
        std::string link;
        std::deque<uint8_t> waiting; // read from this end, not yet on the wire
        double arrived = 0;          // when the oldest waiting bytes were read
        std::vector<uint8_t> out;    // delivered to this end, not yet written
        uint64_t carried = 0;        // characters this end sent over the wire
        uint64_t frames = 0;
        uint64_t delivered = 0;      // bytes this end received from the other end
        double lastEnd = -1e9;       // end of this end's last character on the wire
    };

    std::string path(Side side) const;
    bool openEnd(End &end);
    double now() const;
    const LineFormat &format(Side side) const;
    void readEnd(Side side, double t);
    void writeEnd(End &end);
    void advance(double t);
    void followMaster();
    bool startNext(double t);
    void finishChar();
    uint8_t disturb(uint8_t byte, Side from);
    void deliver(Side to, const std::vector<uint8_t> &bytes, double t);
    // Bytes for the master go through here: pieces, stale bytes, a closed end.
    void toMaster(const std::vector<uint8_t> &bytes, double t, bool frameStart, bool pause);
    void releaseToMaster(double t);
    bool watchMaster();
    void readMasterEvents();
    double nextEvent() const;
    bool openTap();
    void toTap(uint8_t byte, int bits, double t);
    void readTap();
    void readTapEvents();
    void advanceTap(double t);
    bool handleStdin();
    static uint64_t random(uint64_t &state);
    uint64_t random() { return random(m_random); }

    Options m_opt;
    End m_end[2];
    UartReceiver m_rx[2]; // what each end reads when the framings differ
    double m_origin = 0;
    uint64_t m_random = 0;

    // The character on the wire (or a pause inside a frame).
    bool m_busy = false;
    bool m_pause = false;
    Side m_from = Master;
    uint8_t m_byte = 0;
    double m_start = 0;
    double m_wireEnd = 0;
    int m_burst = 0; // characters sent back to back in the current burst
    int m_frameId = -1; // first byte of the frame on the wire

    std::vector<uint8_t> m_batch; // for the master, held until the latency timer fires
    double m_flushAt = 0;
    std::string m_stdinLine;

    // The master's terminal as we parked it after reading its parity (followMaster).
    bool m_parked = false;
    unsigned m_parkedFlags = 0;

    // Bytes on their way to the master with the time each may reach it.
    std::deque<std::pair<double, uint8_t>> m_toMaster;
    double m_lastRelease = 0;
    int m_frameIndex = 0;            // characters of the device's current frame so far
    std::deque<uint8_t> m_history;   // the device's last bytes, for stale ones
    std::vector<uint8_t> m_kept;     // for the master, kept while its end was closed
    int m_inotify = -1;
    int m_masterOpens = 0;           // the master's end as opened by others than us
    bool m_masterClosed = false;     // it was open, and now nobody has it open
    bool m_keepFrame = false;        // the device's frame in progress at the close

    // The tap: what is on the wire while no listener has it open is lost, as on an
    // adapter nobody reads; a listener that opens it starts with the next character.
    End m_tap;
    int m_tapInotify = -1;
    int m_tapOpens = 0;
    std::vector<uint8_t> m_tapBatch; // held until the tap's latency timer fires
    double m_tapFlushAt = 0;
    uint64_t m_tapRandom = 0;
    uint64_t m_tapWritten = 0;       // bytes a listener wrote into the tap
    uint64_t m_tapMissed = 0;        // characters on the wire while the tap was closed
    uint64_t m_tapBitsFlipped = 0;
    uint64_t m_tapDropped = 0;

    uint64_t m_stale = 0;
    uint64_t m_keptTotal = 0;
    uint64_t m_echoes = 0;
    uint64_t m_bitsFlipped = 0;
    uint64_t m_bytesFlipped = 0;
    uint64_t m_dropped = 0;
};
