#pragma once

#include <QList>
#include <QString>

// One write-multiple that an import makes, with where it stands in the file so the
// progress display can follow it.
struct ConfigWrite
{
    int address = 0;
    QList<int> values;      // 16-bit words, in address order
    QString regionKey;      // as the file spells it, e.g. "0x05"
    QString entryKey;       // e.g. "0x0521"
    int regionIndex = 0;    // among the regions applied, from 0
    int entryIndex = 0;     // among the entry keys of its region, from 0
    int entryCount = 0;     // entry keys in its region
};
