#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// One finished run of tarvikctl: exit code, both output streams and, for --json runs,
// the object printed on stdout.
struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
    QJsonObject json;

    // Runs the program to its end (bounded; killed by PID past the limit).
    static CliRun exec(const QStringList &args, int timeoutMs = 120000);
};
