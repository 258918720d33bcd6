#pragma once

#include "comm/failurecause.h"

#include <QString>
#include <QVector>

// The Modbus side of a firmware update: one device reached with blocking requests, as
// the update flow needs it before and after the transfer. The program and the
// command-line tool each supply one over their own connection settings.
class UpdateDeviceLink
{
public:
    virtual ~UpdateDeviceLink() = default;

    // Opens the line or connects to the host; false with failure() set.
    virtual bool open() = 0;
    virtual void close() = 0;
    // Any number of registers (split into requests the protocol allows).
    virtual bool read(int addr, int count, QVector<quint16> *words) = 0;
    // One word with the single-register write unless multiple is set, more with
    // write-multiple requests.
    virtual bool write(int addr, const QVector<quint16> &words, bool multiple = false) = 0;
    // Why the last operation failed, naming its cause.
    virtual QString failure() const = 0;
    // The last failure as the connection reported it: it names the request when one
    // was sent, and none when the line could not be opened.
    virtual FailureCause failureCause() const = 0;
    // The device the link talks to.
    virtual int deviceId() const = 0;
    // The serial line the device is on (its boot loader listens there), empty when
    // the device is reached over the network.
    virtual QString serialPort() const { return QString(); }
    virtual qint32 serialBaudRate() const { return 0; }
    // How the following writes came about, for the write history (a link that keeps
    // no history ignores it).
    virtual void setWritePath(const QString &) {}
    virtual QString writePath() const { return QString(); }
};
