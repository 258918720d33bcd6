#include "busrow.h"

#include "comm/hexformat.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QStringList>

namespace {

QString hexBytes(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ')).toUpper();
}

const char *kindKey(BusRow::Kind kind)
{
    switch (kind) {
    case BusRow::Request:
        return "request";
    case BusRow::Reply:
        return "reply";
    case BusRow::Exception:
        return "exception";
    case BusRow::Garbled:
        break;
    }
    return "garbled";
}

bool readsBits(int function)
{
    return function == 0x01 || function == 0x02 || function == 0x0F || function == 0x05;
}

} // namespace

QString BusRow::Value::text() const
{
    if (!named) {
        QStringList raw;
        for (quint16 w : words)
            raw << HexFormat::prefixed(w);
        return QStringLiteral("%1 = %2").arg(HexFormat::prefixed(quint32(address)),
                                             raw.join(QLatin1Char(' ')));
    }
    QString value = scaled;
    if (bits)
        value = HexFormat::prefixed(words.value(0));
    else if (!unit.isEmpty())
        value += QLatin1Char(' ') + unit;
    if (!meaning.isEmpty())
        value += (bits ? QStringLiteral(" → %1") : QStringLiteral(" (%1)")).arg(meaning);
    return QStringLiteral("%1 = %2").arg(name, value);
}

QString BusRow::functionName(int function)
{
    switch (function) {
    case 0x01:
        return tr("read coils");
    case 0x02:
        return tr("read discrete inputs");
    case 0x03:
        return tr("read holding registers");
    case 0x04:
        return tr("read input registers");
    case 0x05:
        return tr("write single coil");
    case 0x06:
        return tr("write single register");
    case 0x07:
        return tr("read exception status");
    case 0x08:
        return tr("diagnostics");
    case 0x0B:
        return tr("get comm event counter");
    case 0x0C:
        return tr("get comm event log");
    case 0x0F:
        return tr("write multiple coils");
    case 0x10:
        return tr("write multiple registers");
    case 0x11:
        return tr("report server id");
    case 0x16:
        return tr("mask write register");
    case 0x17:
        return tr("read/write multiple registers");
    case 0x2B:
        return tr("read device identification");
    default:
        return tr("function %1").arg(function);
    }
}

QString BusRow::verb() const
{
    switch (function) {
    case 0x01:
    case 0x02:
    case 0x03:
    case 0x04:
        return tr("read");
    case 0x05:
    case 0x06:
    case 0x0F:
    case 0x10:
    case 0x16:
        return tr("write");
    case 0x17:
        return tr("read/write");
    default:
        return functionName(function);
    }
}

QString BusRow::text() const
{
    if (kind == Garbled)
        return tr("garbled (%1 bytes, %2): %3").arg(bytes.size()).arg(cause, hexBytes(bytes));
    const QString head = tr("id %1 %2").arg(id).arg(verb());
    if (kind == Exception)
        return tr("id %1 exception %2 (%3) to %4")
            .arg(id)
            .arg(exceptionCode, 2, 10, QLatin1Char('0'))
            .arg(cause, functionName(function));
    QStringList parts;
    for (const Value &v : registers)
        parts << v.text();
    const QString what = readsBits(function) ? tr("bits") : tr("registers");
    const QString block = address >= 0
                              ? tr("%1, %2 %3").arg(HexFormat::prefixed(quint32(address)))
                                    .arg(count).arg(what)
                              : QString();
    if (kind == Request) {
        if (!parts.isEmpty() && function != 0x03 && function != 0x04) {
            QString line = head + QLatin1Char(' ') + parts.join(QStringLiteral(", "));
            if (function == 0x17)
                line += tr("; read %1").arg(block);
            return line;
        }
        if (readsBits(function) && !values.isEmpty() && function != 0x01 && function != 0x02) {
            QStringList bitsText;
            for (quint16 b : values)
                bitsText << QString::number(b);
            return tr("%1 %2 = %3").arg(head, block, bitsText.join(QLatin1Char(' ')));
        }
        if (!block.isEmpty())
            return head + QLatin1Char(' ') + block;
        return head + QLatin1Char(' ') + hexBytes(bytes.mid(2, bytes.size() - 4));
    }
    // A reply.
    if (function == 0x06 || function == 0x10 || function == 0x0F || function == 0x05
        || function == 0x16) {
        if (function == 0x06 && !parts.isEmpty())
            return tr("%1 ok %2").arg(head, parts.join(QStringLiteral(", ")));
        return tr("%1 ok %2").arg(head, block);
    }
    if (!parts.isEmpty())
        return head + QLatin1Char(' ') + parts.join(QStringLiteral(", "));
    if (!values.isEmpty()) {
        QStringList raw;
        for (quint16 v : values)
            raw << (readsBits(function) ? QString::number(v) : HexFormat::prefixed(v));
        const QString lead = block.isEmpty() ? tr("%1 %2").arg(values.size()).arg(what)
                                             : block;
        return tr("%1 %2: %3").arg(head, lead, raw.join(QLatin1Char(' ')));
    }
    return head + QLatin1Char(' ') + hexBytes(bytes.mid(2, bytes.size() - 4));
}

QJsonObject BusRow::json() const
{
    QJsonObject o;
    o.insert("time", double(timeUs) / 1e6);
    o.insert("kind", QLatin1String(kindKey(kind)));
    o.insert("dir", direction == ToDevice     ? QStringLiteral("request")
                    : direction == FromDevice ? QStringLiteral("reply")
                                              : QString());
    o.insert("id", id);
    o.insert("function", function);
    o.insert("address", address);
    o.insert("count", count);
    QJsonArray words, addresses, names, scaledValues, units, meanings;
    for (quint16 w : values)
        words.append(int(w));
    for (const Value &v : registers) {
        addresses.append(v.address);
        names.append(v.named ? v.name : QString());
        scaledValues.append(v.named ? v.scaled : QString());
        units.append(v.unit);
        meanings.append(v.meaning);
    }
    o.insert("values", words);
    o.insert("addresses", addresses);
    o.insert("names", names);
    o.insert("scaled", scaledValues);
    o.insert("units", units);
    o.insert("meanings", meanings);
    o.insert("cause", causeKey);
    if (kind == Exception)
        o.insert("exception", exceptionCode);
    if (replyUs >= 0)
        o.insert("reply_ms", double(replyUs) / 1000.0);
    if (transaction >= 0)
        o.insert("transaction", transaction);
    o.insert("bytes", hexBytes(bytes));
    o.insert("text", text());
    return o;
}
