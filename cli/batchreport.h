#pragma once

#include "batchrow.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The CSV report of a batch: a header and one row per device, UTF-8.
class BatchReport
{
public:
    BatchReport() = delete;

    static QByteArray csv(const QList<BatchRow> &rows);
    // One CSV field: quoted when it holds a separator, a quote or a line break.
    static QString field(const QString &text);
    // A text the device gave: one that a spreadsheet would take for a formula gets a
    // leading quote mark, so opening the report never runs what a device put there.
    static QString deviceField(const QString &text);
};
