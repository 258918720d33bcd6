#include "uartreceiver.h"

UartReceiver::UartReceiver(LineFormat format) : m_format(format) {}

void UartReceiver::send(const LineFormat &sender, double start, uint8_t byte)
{
    std::vector<int> bits{0};
    for (int i = 0; i < sender.dataBits; ++i)
        bits.push_back((byte >> i) & 1);
    if (sender.parity != 'N')
        bits.push_back(sender.parityBit(byte));
    for (int i = 0; i < sender.stopBits; ++i)
        bits.push_back(1);
    int level = m_edges.empty() ? 1 : m_edges.back().level;
    for (size_t i = 0; i < bits.size(); ++i) {
        if (bits[i] != level) {
            level = bits[i];
            m_edges.push_back({start + double(i) * sender.bitSeconds(), level});
        }
    }
    m_sentUntil = start + sender.charSeconds();
}

int UartReceiver::levelAt(double time) const
{
    // Past the last character the line idles high.
    if (time >= m_sentUntil)
        return 1;
    int level = 1;
    for (const Edge &edge : m_edges) {
        if (edge.time > time)
            break;
        level = edge.level;
    }
    return level;
}

std::vector<uint8_t> UartReceiver::receive(bool idle)
{
    std::vector<uint8_t> out;
    const double bit = m_format.bitSeconds();
    // Sampling points: start bit, data bits, parity bit, first stop bit.
    const int samples = m_format.bitsPerChar() - m_format.stopBits + 1;
    // Each pass either reads a character or moves the cursor past an edge: bounded by the
    // number of edges.
    for (size_t guard = 0; guard <= 2 * m_edges.size() + 1; ++guard) {
        const Edge *fall = nullptr;
        for (const Edge &edge : m_edges) {
            if (edge.time >= m_cursor && edge.level == 0) {
                fall = &edge;
                break;
            }
        }
        if (!fall)
            break;
        const double t0 = fall->time;
        const double last = t0 + (samples - 0.5) * bit;
        if (last > m_sentUntil && !idle)
            break;
        if (levelAt(t0 + 0.5 * bit) != 0) { // a glitch shorter than half a bit
            m_cursor = t0 + 0.5 * bit;
            continue;
        }
        unsigned data = 0;
        for (int i = 0; i < m_format.dataBits; ++i)
            data |= unsigned(levelAt(t0 + (1.5 + i) * bit)) << i;
        bool bad = levelAt(last) == 0;
        if (m_format.parity != 'N')
            bad |= levelAt(t0 + (1.5 + m_format.dataBits) * bit) != m_format.parityBit(data);
        out.push_back(bad ? 0 : uint8_t(data));
        m_cursor = last;
    }
    // Keep the edge that gives the level at the cursor, drop those before it.
    while (m_edges.size() > 1 && m_edges[1].time <= m_cursor)
        m_edges.pop_front();
    if (idle && m_cursor >= m_sentUntil)
        m_edges.clear();
    return out;
}
