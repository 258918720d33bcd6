#pragma once

#include "batchtarget.h"

#include <QJsonObject>
#include <QString>

// What a batch did with one device: who it is, how it went and how long it took.
struct BatchRow
{
    enum Result { NotRun, Succeeded, Failed };

    BatchTarget target;
    QString model;
    QString productId;
    QString serialNumber;
    QString driverVersion;
    QString hardwareVersion;
    Result result = NotRun;
    int exitCode = 0;        // meaningful when the device was run
    QString cause;           // why it failed or was not run
    double durationS = 0;
    QString file;            // the file export wrote

    // "ok", "failed", "not run".
    QString resultText() const;
    QJsonObject toJson() const;
};
