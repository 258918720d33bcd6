#include "cliformat.h"

#include "comm/hexformat.h"
#include "model/registermap.h"
#include "model/registervaluetext.h"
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
        return shownText(*reg, words);
    return wordList(words);
}

QString CliFormat::shownText(const RegisterConfig &reg, const QVector<quint16> &words)
{
    // Device text goes through the terminal-safe decoder; numbers as the table gives
    // their meaning: scaled with the unit, a code with its word.
    if (reg.isText())
        return RegisterText::decoded(reg, words);
    return RegisterValueText::shown(reg, words);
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
                // "value" is the register's own number, the one write takes; "scaled"
                // is that number in "unit" where a count is a fraction of the unit.
                row.insert("value", value);
                row.insert("text", shownText(*reg, w));
                if (!reg->unit.isEmpty())
                    row.insert("unit", reg->unit);
                if (reg->scale != 1.0 && value.isDouble())
                    row.insert("scaled", RegisterValueText::scaled(*reg, w).toDouble());
                const QString meaning = RegisterValueText::meaning(*reg, w);
                if (!meaning.isEmpty())
                    row.insert("meaning", meaning);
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
        if (row.contains("text"))
            value = QStringLiteral("%1  [%2]").arg(row.value("text").toString(),
                                                   wordList(words));
        else
            value = RegisterText::word(words.value(0));
        std::printf("%s  %-28s %s\n", qPrintable(RegisterText::address(row["address"].toInt())),
                    qPrintable(name.isEmpty() ? QStringLiteral("-") : name),
                    qPrintable(value));
    }
}

QString CliFormat::counted(qsizetype n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

QString CliFormat::aboutFile(const QString &path, const QString &error)
{
    // Messages from the shared file code start as sentences ("Cannot open file ...");
    // on the command line every message starts in lower case.
    QString why = error;
    if (why.size() > 1 && why.at(0).isUpper() && why.at(1).isLower())
        why[0] = why.at(0).toLower();
    if (why.contains(path))
        return why;
    return QStringLiteral("%1: %2").arg(path, why);
}

QString CliFormat::bitText(int word, const QStringList &names)
{
    return QStringLiteral("0x%1  %2")
        .arg(HexFormat::digits(word),
             names.isEmpty() ? QStringLiteral("(none)") : names.join(QStringLiteral(", ")));
}

namespace {

// Round-trip times in milliseconds with microsecond precision; null while there are none.
QJsonValue msValue(qint64 us)
{
    return us < 0 ? QJsonValue() : QJsonValue(double(us) / 1000.0);
}

QString msText(qint64 us)
{
    return QStringLiteral("%1 ms").arg(double(us) / 1000.0, 0, 'f', 1);
}

} // namespace

QJsonObject CliFormat::lineJson(const LineStatistics::Snapshot &s)
{
    QJsonObject exceptions;
    for (auto it = s.exceptions.cbegin(); it != s.exceptions.cend(); ++it)
        exceptions.insert(QString::number(it.key()), it.value());
    return QJsonObject{
        {"requests", s.requests},
        {"answered", s.answered},
        {"no_answer", s.noAnswer},
        {"garbled", s.garbled},
        {"bad_crc", s.badCrc},
        {"exceptions", exceptions},
        {"wrong_device", s.wrongDevice},
        {"late_replies", s.lateReplies},
        {"other_failures", s.otherFailures},
        {"echoes_removed", s.echoesRemoved},
        {"stale_bytes_discarded", s.staleBytes},
        {"round_trip_ms", QJsonObject{{"answers", s.samples},
                                      {"median", msValue(s.medianUs)},
                                      {"p95", msValue(s.p95Us)},
                                      {"max", msValue(s.maxUs)}}},
        {"suggested_timeout_ms",
         s.suggestedTimeoutMs < 0 ? QJsonValue() : QJsonValue(s.suggestedTimeoutMs)},
    };
}

QStringList CliFormat::lineText(const LineStatistics::Snapshot &s)
{
    const auto row = [](const char *name, const QString &value) {
        return QStringLiteral("  %1 %2").arg(QLatin1String(name), -24).arg(value);
    };
    QStringList exceptions;
    for (auto it = s.exceptions.cbegin(); it != s.exceptions.cend(); ++it) {
        exceptions << QStringLiteral("%1 x %2 (%3)")
                          .arg(it.value())
                          .arg(it.key(), 2, 10, QLatin1Char('0'))
                          .arg(FailureCause::exceptionName(it.key()));
    }
    QStringList out{QStringLiteral("Line statistics:"),
                    row("requests", QString::number(s.requests)),
                    row("answered", QString::number(s.answered)),
                    row("no answer", QString::number(s.noAnswer)),
                    row("garbled", QString::number(s.garbled)),
                    row("bad CRC", QString::number(s.badCrc)),
                    row("exceptions", exceptions.isEmpty()
                                          ? QStringLiteral("0")
                                          : QStringLiteral("%1: %2").arg(s.exceptionCount())
                                                .arg(exceptions.join(QStringLiteral(", ")))),
                    row("wrong device", QString::number(s.wrongDevice)),
                    row("late replies discarded", QString::number(s.lateReplies)),
                    row("other failures", QString::number(s.otherFailures)),
                    row("echoes removed", QString::number(s.echoesRemoved)),
                    row("stale bytes discarded", QString::number(s.staleBytes))};
    if (s.samples == 0) {
        out << row("round trip", QStringLiteral("no answers"));
    } else {
        out << row("round trip", QStringLiteral("median %1, 95th percentile %2, max %3 "
                                                "(last %4 answers)")
                                     .arg(msText(s.medianUs), msText(s.p95Us),
                                          msText(s.maxUs))
                                     .arg(s.samples));
    }
    out << row("suggested timeout",
               s.suggestedTimeoutMs < 0
                   ? QStringLiteral("none yet (needs %1 answers)")
                         .arg(LineStatistics::MinSamplesForSuggestion)
                   : QStringLiteral("%1 ms").arg(s.suggestedTimeoutMs));
    return out;
}
