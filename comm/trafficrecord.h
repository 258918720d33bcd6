#pragma once

#include "corvane_global.h"
#include "failurecause.h"

#include <QByteArray>
#include <QMetaType>
#include <QVector>

// One request on the bus and its outcome, as a communication interface saw it: what
// was asked of which device, what came back, how long the answer took, and why it
// failed. Only made while someone watches the traffic (CommunicationInterface::
// setTrafficEnabled), so an unwatched bus pays nothing for it.
struct CORVANE_EXPORT TrafficRecord
{
    qint64 timeMs = 0;          // when the request was sent, ms since the epoch (UTC)
    int deviceId = 0;
    int function = 0;           // FailureCause::Function: 0x03, 0x06, 0x10, 0x17
    int writeAddress = -1;      // -1 when nothing is written
    QVector<quint16> written;
    int readAddress = -1;       // -1 when nothing is read
    int readCount = 0;
    QVector<quint16> read;      // the words read, on success
    qint64 roundTripUs = 0;     // from sending to the end of the answer (or the failure)
    bool ok = false;
    FailureCause cause;         // set when !ok
    QByteArray reply;           // reply bytes when the transport sees them; else empty
};

Q_DECLARE_METATYPE(TrafficRecord)
