#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <QVector>

// One write to one register of one device, as the history keeps it: who wrote it from
// where, to which device, what the register held before, what was sent, what the
// device gave back and how that ended. Plain value; Qt Core only.
//
// Word lists hold the register's words in address order (one for U16/S16, two for
// I32/F32, more for text); an empty `before` or `readBack` means "unknown" (not read
// in this connection, or no read-back because the write failed or was refused).
struct WriteRecord
{
    enum class Outcome {
        Verified, // read back equal to what was written
        Differs,  // read back, but the device holds something else
        Failed,   // the request failed; `detail` names the cause
        Refused,  // never sent: the table or the station refused it; `detail` says why
        Written,  // taken by the device (a command, or nothing read it back); not confirmed
    };

    // Set by WriteRecord::create(); kept through forwarding, so a record reaches a
    // database at most once.
    QUuid id;
    QDateTime timeUtc;

    // The station: filled by StationInfo::fill().
    QString program;
    QString programVersion;
    QString host;
    QString osUser;
    QString role; // empty when nobody is signed in

    // How the write came about: "page", "motion", "apply", "import", "restore",
    // "cli write", "batch", ...
    QString path;

    // The line (port or host:port) and the device id on it.
    QString line;
    int deviceId = -1;

    // The device as read in this connection (empty when not read).
    QString productId;
    QString serial;
    QString model;
    QString firmware;

    QString registerName;
    int address = -1;

    QVector<quint16> before; // empty: unknown
    QVector<quint16> written;
    QVector<quint16> readBack; // empty: unknown

    Outcome outcome = Outcome::Failed;
    QString detail; // the cause of a failure, the reason of a refusal; else empty

    // A record with a fresh id and the current time; every other field still to fill.
    static WriteRecord create();

    // Stable lower-case names used in databases, CSV and JSON: "verified", "differs",
    // "failed", "refused".
    static QString outcomeName(Outcome outcome);
    // The outcome a name stands for; false for a name that is none of them.
    static bool outcomeFromName(const QString &name, Outcome *outcome);

    // Words as decimal numbers separated by single spaces ("" for none), and back.
    // Parsing fails (false) on anything that is not such a list of 16-bit numbers.
    static QString wordsText(const QVector<quint16> &words);
    static bool wordsFromText(const QString &text, QVector<quint16> *words);

    // The outcome that a read-back gives: Verified when equal to `written`, Differs
    // otherwise (an empty read-back is Differs too: nothing confirms the write).
    static Outcome compare(const QVector<quint16> &written, const QVector<quint16> &readBack);
};
