#pragma once

#include <QString>

struct WriteRecord;

// The station fields of a write record: program and version, host and operating-system
// user. Gathered once per process (cheap to ask from any thread afterwards).
struct StationInfo
{
    QString program;
    QString programVersion;
    QString host;
    QString osUser;

    // This process: the application's name and version (QCoreApplication), the host
    // name, the user the process runs as (by user id, not by an environment variable
    // that anyone can set).
    static const StationInfo &current();

    // Sets the record's station fields; `role` is the signed-in role, empty for none.
    void fill(WriteRecord &record, const QString &role = {}) const;
};
