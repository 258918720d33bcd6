#pragma once

#include <string>

// Character framing of a serial line. A character on the wire is a start bit, the data
// bits (least significant first), an optional parity bit and the stop bits.
struct LineFormat
{
    int baud = 9600;
    int dataBits = 8;
    char parity = 'N'; // 'N', 'E' or 'O'
    int stopBits = 1;

    // Reads "8N1", "8E1", "7O2"... (5 to 8 data bits, 1 or 2 stop bits).
    bool parse(const std::string &text);
    int bitsPerChar() const { return 1 + dataBits + (parity == 'N' ? 0 : 1) + stopBits; }
    double bitSeconds() const { return 1.0 / baud; }
    double charSeconds() const { return bitsPerChar() * bitSeconds(); }
    // The parity bit sent with these data bits (0 without parity).
    int parityBit(unsigned data) const;
    bool operator==(const LineFormat &other) const;
    bool operator!=(const LineFormat &other) const { return !(*this == other); }
};
