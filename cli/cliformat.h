#pragma once

#include "comm/linestatistics.h"
#include "model/registerconfig.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

// Register values and words as the commands show them, in text and in JSON.
class CliFormat
{
public:
    CliFormat() = delete;

    static QJsonArray wordArray(const QVector<quint16> &words);
    // "12 0 65535".
    static QString wordList(const QVector<quint16> &words);
    // The value of words at addr as their register shows it, or the plain words when no
    // register starts there with exactly that many words.
    static QString valueText(int addr, const QVector<quint16> &words);
    // The value of a whole register as a user reads it: "7.50 °C", "1 (Enabled)",
    // quoted device text with control characters made harmless.
    static QString shownText(const RegisterConfig &reg, const QVector<quint16> &words);
    // Name of the register starting at addr, empty when none starts there.
    static QString registerName(int addr);
    // One row per register of a block read from first: whole registers decoded, words of
    // a register cut by the block's ends and unnamed words shown plainly.
    static QJsonArray registerRows(int first, const QVector<quint16> &words, bool raw);
    static void printRows(const QJsonArray &rows);
    // "1 entry", "2 entries": a count with the noun in its number.
    static QString counted(qsizetype n, const char *one, const char *many);
    // An error about a file, naming the file once: "PATH: why", or the error alone when
    // it names the file itself.
    static QString aboutFile(const QString &path, const QString &error);
    // "0x0021  Name, Name" for a bit word and the names of its set bits.
    static QString bitText(int word, const QStringList &names);
    // The line statistics as --json reports them ("line") and as --stats prints them.
    static QJsonObject lineJson(const LineStatistics::Snapshot &s);
    static QStringList lineText(const LineStatistics::Snapshot &s);
};
