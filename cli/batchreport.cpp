/*
 * Turns the rows of a batch into CSV text. Each row passes through deviceField for text tied to
 * the device and through field for the cause and the file path, and ends with CRLF like the
 * header.
 */
#include "batchreport.h"

#include <QStringList>

QString BatchReport::deviceField(const QString &text)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // Only the first character counts: "=1+2" becomes "'=1+2", while "A=1" stays as it is. The
    // mark is added before field does its quoting, so it ends up inside the quotes.
    if (!text.isEmpty() && formulaStarts.contains(text.at(0)))
        return field(QLatin1Char('\'') + text);
    return field(text);
}

QString BatchReport::field(const QString &text)
{
    QString t = text;
    if (t.contains(QLatin1Char(',')) || t.contains(QLatin1Char('"'))
        || t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r'))) {
        // Inner quotes are doubled before the outer ones are added, or the outer ones would be
        // doubled too: a"b becomes "a""b".
        t.replace(QLatin1String("\""), QLatin1String("\"\""));
        t = QLatin1Char('"') + t + QLatin1Char('"');
    }
    return t;
}

QByteArray BatchReport::csv(const QList<BatchRow> &rows)
{
    QString out = QStringLiteral("target,id,model,product_id,serial_number,driver_version,"
                                 "hardware_version,result,exit_code,cause,duration_s,file\r\n");
    for (const BatchRow &r : rows) {
        // The order has to match the header above.
        const QStringList fields{
            deviceField(r.target.where),
            QString::number(r.target.id),
            deviceField(r.model),
            deviceField(r.productId),
            deviceField(r.serialNumber),
            deviceField(r.driverVersion),
            deviceField(r.hardwareVersion),
            r.resultText(),
            r.result == BatchRow::NotRun ? QString() : QString::number(r.exitCode),
            field(r.cause),
            QString::number(r.durationS, 'f', 3),
            field(r.file)};
        out += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    // The byte-order mark tells spreadsheets on Windows that the file is UTF-8.
    return QByteArrayLiteral("\xEF\xBB\xBF") + out.toUtf8();
}
