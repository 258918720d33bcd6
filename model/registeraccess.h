#pragma once

#include "comm/failurecause.h"

#include <QVector>

#include <functional>

// Register requests to the devices of one connection, answered through callbacks. The
// window's device session answers them later, from its event loop; a blocking link
// answers before the call returns. Code written against this (applying entries with a
// read-back, the update's restore) runs the same way over either.
class RegisterAccess
{
public:
    // ok, the words read (count of them when ok), and why the request failed.
    using ReadDone =
        std::function<void(bool ok, const QVector<quint16> &words, const FailureCause &cause)>;
    using WriteDone = std::function<void(bool ok, const FailureCause &cause)>;

    virtual ~RegisterAccess() = default;

    // Requests can be sent now. A request made while not ready is answered with
    // ok false and a cause saying so, and nothing reaches the wire. A cause that names
    // no request (deviceId -1) always means the request never reached the wire.
    virtual bool isReady() const = 0;
    // Any number of registers; split into requests the protocol allows.
    virtual void readRegisters(int id, int addr, int count, ReadDone done) = 0;
    // One word with the single-register write, more with write-multiple requests.
    virtual void writeRegisters(int id, int addr, const QVector<quint16> &words,
                                WriteDone done) = 0;
    // Write-multiple requests even for a single word: configuration entries reach the
    // device this way (an import, an apply, the update's restore), whatever their size.
    virtual void writeRegistersMultiple(int id, int addr, const QVector<quint16> &words,
                                        WriteDone done) = 0;
};
