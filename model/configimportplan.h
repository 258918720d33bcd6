#pragma once

#include "configwrite.h"

#include <QList>
#include <QStringList>

// What an import of a parsed file will do for a chosen set of regions: the writes in
// file order, the skipped entries, and how many regions the writes come from.
struct ConfigImportPlan
{
    QList<ConfigWrite> writes;
    // Why malformed entries were skipped, in file order.
    QStringList errors;
    // Keys of the well-formed entries that the file does not mark for import.
    QStringList notImported;
    // Well-formed entries whose values the register table refuses (their reasons are in
    // errors too, and in refusedReasons in the same order): an import writes them only
    // when forced, and a comparison still compares their words.
    QList<ConfigWrite> refused;
    QStringList refusedReasons;
    int regionCount = 0;

    int valueCount() const
    {
        int n = 0;
        for (const ConfigWrite &w : writes)
            n += int(w.values.size());
        return n;
    }
};
