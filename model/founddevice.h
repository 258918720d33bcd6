#pragma once

#include "sessionsettings.h"

#include <QList>
#include <QMetaType>
#include <QString>

class QSettings;

// A gripper that answered a search of a line: its id, identity and the line it was
// found on. The Connect page lists them and keeps the list with the connection
// settings.
struct FoundDevice
{
    int id = 0;
    QString model;
    QString productId;
    QString driverVersion;
    QString line;
    // Why its details could not be read; empty when they were.
    QString error;

    bool operator==(const FoundDevice &o) const
    {
        return id == o.id && model == o.model && productId == o.productId
               && driverVersion == o.driverVersion && line == o.line && error == o.error;
    }

    // "/dev/ttyUSB0 9600 8N1", "127.0.0.1:502 (TCP)", "10.0.0.5:4001 (RTU over TCP)".
    static QString lineText(const SessionSettings &settings);

    // The list as an array of the current group of the settings file (key `key`),
    // and back; a file without the array gives an empty list, and entries without a
    // valid id are left out.
    static void save(QSettings *settings, const QString &key, const QList<FoundDevice> &list);
    static QList<FoundDevice> load(QSettings *settings, const QString &key);
};

Q_DECLARE_METATYPE(FoundDevice)
