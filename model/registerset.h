#pragma once

#include <QBitArray>
#include <QList>
#include <QPair>

// A set of register addresses (0 .. 0xFFFF), such as those read in one connection.
class RegisterSet
{
public:
    // Adds addr .. addr + num - 1, clipped to the address range.
    void add(int addr, int num)
    {
        if (m_bits.isEmpty())
            m_bits.resize(0x10000);
        const int first = qBound(0, addr, 0x10000);
        const int end = qBound(first, addr + num, 0x10000);
        if (end > first)
            m_bits.fill(true, first, end);
    }
    // Every address of addr .. addr + count - 1 is in the set.
    bool contains(int addr, int count = 1) const
    {
        if (m_bits.isEmpty() || addr < 0 || count < 1 || addr + count > m_bits.size())
            return false;
        for (int a = addr; a < addr + count; ++a) {
            if (!m_bits.testBit(a))
                return false;
        }
        return true;
    }
    void clear() { m_bits.clear(); }
    // The set as runs of consecutive addresses: (first, count), in address order.
    QList<QPair<int, int>> spans() const
    {
        QList<QPair<int, int>> out;
        for (int a = 0; a < m_bits.size();) {
            if (!m_bits.testBit(a)) {
                ++a;
                continue;
            }
            const int first = a;
            while (a < m_bits.size() && m_bits.testBit(a))
                ++a;
            out.append({first, a - first});
        }
        return out;
    }

private:
    QBitArray m_bits; // empty until the first add
};
