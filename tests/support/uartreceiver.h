#pragma once

#include "lineformat.h"

#include <cstdint>
#include <deque>
#include <vector>

// A receiver that samples the line in the middle of each of its own bit times, as a UART
// does. Fed characters sent with another baud rate or framing, it reads what a receiver set
// up differently from the sender reads: fewer, more or other bytes. A character with a
// framing or parity error is read as 0x00, as a serial driver delivers it by default.
// Free of I/O: times are seconds on the line's own clock.
class UartReceiver
{
public:
    explicit UartReceiver(LineFormat format = {});

    // Puts a character on the line, sent with the sender's framing from `start` on.
    void send(const LineFormat &sender, double start, uint8_t byte);
    // The characters read so far. Until `idle`, only those whose every sampling point
    // lies on the part of the line already sent; once idle, the line stays high.
    std::vector<uint8_t> receive(bool idle);

private:
    struct Edge
    {
        double time;
        int level;
    };
    int levelAt(double time) const;

    LineFormat m_format;
    std::deque<Edge> m_edges; // level changes in time order
    double m_sentUntil = 0;
    double m_cursor = 0;
};
