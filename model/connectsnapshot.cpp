#include "connectsnapshot.h"

#include "registermap.h"

ConnectSnapshot::ConnectSnapshot()
    : m_words(RegisterMap::RegisterCount, 0), m_have(RegisterMap::RegisterCount)
{
}

void ConnectSnapshot::reset()
{
    m_words.fill(0);
    m_have.fill(false);
    m_taken = 0;
}

void ConnectSnapshot::capture(int address, const QVector<quint16> &words)
{
    for (int i = 0; i < words.size(); ++i) {
        const int a = address + i;
        if (a < 0 || a >= RegisterMap::RegisterCount || m_have.testBit(a))
            continue;
        m_have.setBit(a);
        m_words[a] = words[i];
        ++m_taken;
    }
}

bool ConnectSnapshot::has(int address, int count) const
{
    if (count <= 0 || address < 0 || address + count > RegisterMap::RegisterCount)
        return false;
    for (int i = 0; i < count; ++i) {
        if (!m_have.testBit(address + i))
            return false;
    }
    return true;
}

QVector<quint16> ConnectSnapshot::words(int address, int count) const
{
    QVector<quint16> out;
    for (int i = 0; i < count; ++i) {
        const int a = address + i;
        out.append(a >= 0 && a < RegisterMap::RegisterCount ? m_words[a] : 0);
    }
    return out;
}
