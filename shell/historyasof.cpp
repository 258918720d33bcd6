#include "historyasof.h"

#include "historystore.h"

#include <algorithm>

HistoryAsOf HistoryAsOf::compute(HistoryStore &store, const QString &productId,
                                 const QDateTime &asOf)
{
    HistoryAsOf out;
    const QDateTime t = asOf.toUTC();
    // Newest first: the first one not after the time is the base.
    for (const DeviceSnapshot &s : store.snapshots(productId, 0)) {
        if (s.timeUtc <= t) {
            out.base = s;
            out.found = true;
            break;
        }
    }
    if (!out.found)
        return out;
    out.words = out.base.words;
    HistoryFilter f;
    f.productId = productId;
    f.since = out.base.timeUtc;
    f.until = t.addMSecs(1); // the time itself included
    f.outcomes = {WriteRecord::outcomeName(WriteRecord::Outcome::Verified),
                  WriteRecord::outcomeName(WriteRecord::Outcome::Differs)};
    f.limit = 0;
    QList<WriteRecord> writes = store.query(f).records;
    std::reverse(writes.begin(), writes.end()); // oldest first, so the last write wins
    for (const WriteRecord &w : writes) {
        // A write in the same millisecond as the snapshot was read before it was taken.
        if (w.timeUtc <= out.base.timeUtc || w.readBack.isEmpty() || w.address < 0)
            continue;
        for (int i = 0; i < w.readBack.size(); ++i)
            out.words.insert(w.address + i, w.readBack.at(i));
        ++out.writesApplied;
    }
    return out;
}
