#pragma once

#include "model/devicesnapshot.h"
#include "model/writerecord.h"

// Where the device session puts every write it makes and the parameter set it reads at
// each connection. Calls are synchronous and cheap (a store commits one record in a
// millisecond or two), so the session calls them on its own thread right after the
// write's read-back, or its refusal, is known. Implementations may be called from
// several threads at once (batch workers).
class WriteJournal
{
public:
    enum class SnapshotResult {
        Stored,    // differed from the last one stored for the product ID: stored
        Unchanged, // the same parameter set as the last one stored: nothing stored
        Failed,    // could not be stored
    };

    virtual ~WriteJournal() = default;

    // Keeps the record; true once it is committed (it survives the program being
    // killed from then on). A record without an id is given one.
    virtual bool record(const WriteRecord &record) = 0;
    // Keeps the snapshot when its content differs from the last one stored for its
    // product ID. A snapshot without a product ID is refused (Failed).
    virtual SnapshotResult snapshot(const DeviceSnapshot &snapshot) = 0;
};
