#pragma once

#include <QString>
#include <QStringList>

// The outcome of one export or import of a configuration file.
struct ConfigFileResult
{
    bool success = true;
    // Why the operation failed; empty on success.
    QString message;
    // Register values exported, or written successfully by an import.
    int total = 0;
    // Texts of the file entries an import skipped as malformed, in file order.
    QStringList errors;
    // Import: keys of the entries the file does not mark for import.
    QStringList notImported;
    // Import: entry writes that succeeded (one per entry and addressed device), that
    // failed, and that were dropped unsent because the import stopped.
    int entriesWritten = 0;
    int entriesFailed = 0;
    int entriesNotSent = 0;

    static ConfigFileResult failure(const QString &text)
    {
        ConfigFileResult r;
        r.success = false;
        r.message = text;
        return r;
    }
};
