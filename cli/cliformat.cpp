#include "cliformat.h"

#include "comm/hexformat.h"
#include "model/registermap.h"
#include "registertext.h"

#include <QJsonObject>

#include <cstdio>

QJsonArray CliFormat::wordArray(const QVector<quint16> &words)
{
    QJsonArray a;
    for (quint16 w : words)
        a.append(int(w));
    return a;
}

QString CliFormat::wordList(const QVector<quint16> &words)
{
    QStringList parts;
    for (quint16 w : words)
        parts << QString::number(w);
    return parts.join(QLatin1Char(' '));
}

QString CliFormat::valueText(int addr, const QVector<quint16> &words)
{
    const std::optional<RegisterConfig> reg = RegisterMap::registerAt(addr);
    if (reg && reg->address == addr && reg->count == words.size())
        return RegisterText::decoded(*reg, words);
    return wordList(words);
}

QString CliFormat::registerName(int addr)
{
    const std::optional<RegisterConfig> reg = RegisterMap::registerAt(addr);
    return reg && reg->address == addr ? reg->name : QString();
}

QJsonArray CliFormat::registerRows(int first, const QVector<quint16> &words, bool raw)
{
    QJsonArray rows;
    const int end = first + int(words.size());
    for (int addr = first; addr < end;) {
        const std::optional<RegisterConfig> reg = RegisterMap::registerAt(addr);
        QJsonObject row;
        row.insert("address", addr);
        int n = 1;
        if (reg) {
            row.insert("name", reg->name);
            if (!raw && reg->address == addr && addr + reg->count <= end) {
                n = reg->count;
                const QVector<quint16> w = words.mid(addr - first, n);
                const QJsonValue value = RegisterText::decodedJson(*reg, w);
                row.insert("value", value);
                row.insert("text", RegisterText::decoded(*reg, w));
                // The register table's unit ("0.01 A": counts of that) and the meaning
                // of a code, as the program's pages show them.
                if (!reg->unitLabel().isEmpty())
                    row.insert("unit", reg->unitLabel());
                if (reg->codeText && value.isDouble() && reg->codes.contains(value.toInt()))
                    row.insert("meaning", reg->codeText(value.toInt()));
            } else if (reg->count > 1) {
                row.insert("part", QStringLiteral("word %1 of %2")
                                       .arg(addr - reg->address + 1).arg(reg->count));
            }
        }
        row.insert("words", wordArray(words.mid(addr - first, n)));
        rows.append(row);
        addr += n;
    }
    return rows;
}

void CliFormat::printRows(const QJsonArray &rows)
{
    for (const QJsonValue &v : rows) {
        const QJsonObject row = v.toObject();
        QVector<quint16> words;
        for (const QJsonValue &w : row.value("words").toArray())
            words << quint16(w.toInt());
        QString name = row.value("name").toString();
        if (row.contains("part"))
            name += QStringLiteral(" (%1)").arg(row.value("part").toString());
        QString value;
        if (row.contains("text")) {
            value = row.value("text").toString();
            if (row.contains("unit"))
                value += QLatin1Char(' ') + row.value("unit").toString();
            if (row.contains("meaning"))
                value += QStringLiteral(" (%1)").arg(row.value("meaning").toString());
            value += QStringLiteral("  [%1]").arg(wordList(words));
        }
        else
            value = RegisterText::word(words.value(0));
        std::printf("%s  %-28s %s\n", qPrintable(RegisterText::address(row["address"].toInt())),
                    qPrintable(name.isEmpty() ? QStringLiteral("-") : name),
                    qPrintable(value));
    }
}

QString CliFormat::bitText(int word, const QStringList &names)
{
    return QStringLiteral("0x%1  %2")
        .arg(HexFormat::digits(word),
             names.isEmpty() ? QStringLiteral("(none)") : names.join(QStringLiteral(", ")));
}
