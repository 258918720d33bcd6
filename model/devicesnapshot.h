#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QUuid>

// A device's parameter set as read at a connection, kept under its product ID so that
// a device's history is its snapshots and the writes between them, from every station
// that saw it. Plain value; Qt Core only.
struct DeviceSnapshot
{
    QUuid id; // set by create(); kept through forwarding
    QString productId;
    QDateTime timeUtc;
    QString line;
    int deviceId = -1;
    QString firmware;
    QMap<int, quint16> words; // parameter words by register address

    // A snapshot with a fresh id and the current time.
    static DeviceSnapshot create();

    // Two snapshots hold the same parameter set: the same firmware and the same
    // words at the same addresses (time, line, id and station do not count).
    bool sameContent(const DeviceSnapshot &other) const;
    // A digest of what sameContent() compares (SHA-256, hex), for databases.
    QByteArray contentDigest() const;

    // The words as "address=value" pairs, decimal, ascending, separated by spaces,
    // and back (false on anything else).
    QString wordsText() const;
    static bool wordsFromText(const QString &text, QMap<int, quint16> *words);
};
