#pragma once

#include <QString>
#include <QStringList>

// One device of a batch: a line of the targets file with one id of its range.
struct BatchTarget
{
    int lineNumber = 0;      // in the targets file, from 1
    QString where;           // the line's connection without the id, as written
    QStringList connection;  // the connection options, with "--id N" for this device
    int id = 1;
    // Devices with the same key share a serial line or a host and port, so they are
    // asked one after another.
    QString lineKey;
};
