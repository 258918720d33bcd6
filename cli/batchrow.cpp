/*
 * Puts one device's outcome into words and into a JSON object.
 */
#include "batchrow.h"

QString BatchRow::resultText() const
{
    // NotRun leaves the switch and shares the final return.
    switch (result) {
    case Succeeded:
        return QStringLiteral("ok");
    case Failed:
        return QStringLiteral("failed");
    case NotRun:
        break;
    }
    return QStringLiteral("not run");
}

QJsonObject BatchRow::toJson() const
{
    // The exit code is null for a device that was not run, so its initial 0 cannot pass for
    // success. The duration is rounded to milliseconds: 1.23456 becomes 1.235.
    QJsonObject o{{"target", target.where},
                  {"line", target.lineNumber},
                  {"id", target.id},
                  {"model", model},
                  {"product_id", productId},
                  {"serial_number", serialNumber},
                  {"driver_version", driverVersion},
                  {"hardware_version", hardwareVersion},
                  {"result", resultText()},
                  {"exit_code", result == NotRun ? QJsonValue() : QJsonValue(exitCode)},
                  {"duration_s", qRound(durationS * 1000) / 1000.0}};
    if (!cause.isEmpty())
        o.insert("error", cause);
    if (!file.isEmpty())
        o.insert("file", file);
    return o;
}
