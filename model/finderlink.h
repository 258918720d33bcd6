#pragma once

#include "comm/failurecause.h"

#include <QString>
#include <QVector>

// A blocking link to the ids of one line, as the device finder uses it: every request is
// answered (or has failed) before the call returns. After a failed request the link
// opens the line again for the next one; after plain silence it keeps a serial line
// open, since silent ids are the rule in a search.
class FinderLink
{
public:
    virtual ~FinderLink() = default;

    // Opens the line or connects to the host; false with failure() set.
    virtual bool open() = 0;
    // The id and response timeout of the following requests.
    virtual void setDeviceId(int id) = 0;
    virtual void setTimeoutMs(int ms) = 0;
    virtual bool read(int addr, int count, QVector<quint16> *words) = 0;
    // Why the last operation failed: in plain words, and as the connection reported it.
    virtual QString failure() const = 0;
    virtual FailureCause failureCause() const = 0;
};
