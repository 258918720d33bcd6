#pragma once

#include "model/devicesnapshot.h"

#include <QDateTime>
#include <QMap>
#include <QString>

class HistoryStore;

// A device's parameters as they were at a point of its history: the last snapshot kept
// at or before that time, with the values read back from every write after it up to that
// time laid over it (verified writes and those whose read-back differed: the read-back
// is what the device held). What compare and restore start from.
struct HistoryAsOf
{
    bool found = false;       // false: no snapshot of the device at or before the time
    DeviceSnapshot base;      // the snapshot it starts from
    QMap<int, quint16> words; // the parameter words by address as of the time
    int writesApplied = 0;    // writes laid over the snapshot

    static HistoryAsOf compute(HistoryStore &store, const QString &productId,
                               const QDateTime &asOf);
};
