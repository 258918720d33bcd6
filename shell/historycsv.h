#pragma once

#include "model/writerecord.h"

#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

// The CSV form of write records, for spreadsheets: UTF-8 with a byte-order mark, one
// header line, CRLF line ends. A cell that a spreadsheet would take for a formula
// (starting with = + - @, a tab or a carriage return) gets a leading apostrophe, and
// every cell with a comma, quote or line break is quoted with its quotes doubled.
class HistoryCsv
{
public:
    static QStringList header();
    static QStringList cells(const WriteRecord &record);
    // One cell as it stands in the file.
    static QString guardCell(const QString &value);
    // The whole file; false when the device cannot be written.
    static bool write(QIODevice *device, const QList<WriteRecord> &records);
    static QByteArray toBytes(const QList<WriteRecord> &records);
};
