/*
 * Keeps a mutex-guarded array of register words that one thread can fill while others read,
 * clipping writes to the array and giving 0 for reads outside it.
 */
#include "tarvikdatamodel.h"

#include <QMutexLocker>

#include <algorithm>

TarvikDataModel::TarvikDataModel()
{
    std::fill(std::begin(m_words), std::end(m_words), 0);
}

void TarvikDataModel::setRegisters(int addr, int num, const unsigned short *values)
{
    if (!values || num <= 0)
        return;
    // Clip [addr, addr + num) to [0, RegisterCount) in 64 bits so no sum overflows.
    const qint64 first = std::max<qint64>(addr, 0);
    const qint64 end = std::min<qint64>(qint64(addr) + num, RegisterCount);
    if (first >= end)
        return;
    QMutexLocker lock(&m_mutex);
    // The source index keeps the caller's offset: addr -2 with num 5 stores values[2] to values[4]
    // at 0 to 2.
    for (qint64 a = first; a < end; ++a)
        m_words[a] = values[a - addr];
}

int TarvikDataModel::registerValue(int addr) const
{
    if (addr < 0 || addr >= RegisterCount)
        return 0;
    QMutexLocker lock(&m_mutex);
    return m_words[addr];
}

QVector<unsigned short> TarvikDataModel::registers(int addr, int num) const
{
    QVector<unsigned short> out(std::max(num, 0), 0);
    QMutexLocker lock(&m_mutex);
    for (int i = 0; i < out.size(); ++i) {
        // Widened so that addr + i cannot overflow near the int limit.
        const qint64 a = qint64(addr) + i;
        if (a >= 0 && a < RegisterCount)
            out[i] = m_words[a];
    }
    return out;
}
