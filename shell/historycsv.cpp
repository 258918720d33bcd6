#include "historycsv.h"

#include <QBuffer>
#include <QIODevice>

QStringList HistoryCsv::header()
{
    return {QStringLiteral("time_utc"),   QStringLiteral("program"),  QStringLiteral("version"),
            QStringLiteral("host"),       QStringLiteral("user"),     QStringLiteral("role"),
            QStringLiteral("path"),       QStringLiteral("line"),     QStringLiteral("device_id"),
            QStringLiteral("product_id"), QStringLiteral("serial"),   QStringLiteral("model"),
            QStringLiteral("firmware"),   QStringLiteral("register"), QStringLiteral("address"),
            QStringLiteral("before"),     QStringLiteral("written"),  QStringLiteral("read_back"),
            QStringLiteral("outcome"),    QStringLiteral("detail"),   QStringLiteral("id")};
}

QStringList HistoryCsv::cells(const WriteRecord &r)
{
    const QString unknown = QStringLiteral("unknown");
    return {r.timeUtc.toUTC().toString(Qt::ISODateWithMs),
            r.program,
            r.programVersion,
            r.host,
            r.osUser,
            r.role,
            r.path,
            r.line,
            QString::number(r.deviceId),
            r.productId,
            r.serial,
            r.model,
            r.firmware,
            r.registerName,
            r.address < 0
                ? QString()
                : QStringLiteral("0x") +
                      QString::number(r.address, 16).rightJustified(4, QLatin1Char('0')).toUpper(),
            r.before.isEmpty() ? unknown : WriteRecord::wordsText(r.before),
            WriteRecord::wordsText(r.written),
            r.readBack.isEmpty() ? unknown : WriteRecord::wordsText(r.readBack),
            WriteRecord::outcomeName(r.outcome),
            r.detail,
            r.id.toString(QUuid::WithoutBraces)};
}

QString HistoryCsv::guardCell(const QString &value)
{
    QString v = value;
    if (!v.isEmpty()) {
        const QChar c = v.at(0);
        if (c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') ||
            c == QLatin1Char('@') || c == QLatin1Char('\t') || c == QLatin1Char('\r'))
            v.prepend(QLatin1Char('\''));
    }
    if (v.contains(QLatin1Char(',')) || v.contains(QLatin1Char('"')) ||
        v.contains(QLatin1Char('\n')) || v.contains(QLatin1Char('\r'))) {
        v.replace(QLatin1String("\""), QLatin1String("\"\""));
        v = QLatin1Char('"') + v + QLatin1Char('"');
    }
    return v;
}

bool HistoryCsv::write(QIODevice *device, const QList<WriteRecord> &records)
{
    const QByteArray bytes = toBytes(records);
    return device->write(bytes) == bytes.size();
}

QByteArray HistoryCsv::toBytes(const QList<WriteRecord> &records)
{
    auto line = [](const QStringList &cells) {
        QStringList guarded;
        guarded.reserve(cells.size());
        for (const QString &c : cells)
            guarded << guardCell(c);
        return guarded.join(QLatin1Char(',')).toUtf8() + "\r\n";
    };
    QByteArray out("\xEF\xBB\xBF");
    out += line(header());
    for (const WriteRecord &r : records)
        out += line(cells(r));
    return out;
}
