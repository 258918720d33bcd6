#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Which records a history query returns. Empty fields do not filter.
struct HistoryFilter
{
    QString productId;
    // A register's name, or its address (decimal or 0x hex), which matches the
    // records at that address whatever their name.
    QString registerName;
    QString user;         // the operating-system user
    QDateTime since;      // inclusive, UTC
    QDateTime until;      // exclusive, UTC
    QStringList outcomes; // outcome names (WriteRecord::outcomeName); empty: all
    int limit = 10000;    // newest first; 0 or less: no limit
};
