#pragma once

#include <QList>
#include <QString>

#include <optional>

// The device ids that a command line or a targets file names: one id ("3"), a range
// ("1-8") or a comma-separated list of both ("1,4,7-9"). Ids are the ones a single
// device may have, 1..247; a number is decimal or hexadecimal with 0x ("0x10"), and
// blanks around numbers are allowed. Every program reads id lists here, so that they
// take and refuse the same texts.
class DeviceIdList
{
public:
    static constexpr int FirstId = 1;
    static constexpr int LastId = 247;

    struct Range
    {
        int first;
        int last;
    };

    DeviceIdList() = delete;

    // One id or one range A-B, as its first and last id; empty when the text is not
    // that, a range is reversed ("5-2") or an id lies outside 1..247.
    static std::optional<Range> parseRange(const QString &text);
    // Every id of a list, each once, in the order written ("3,1-2,3" gives 3, 1, 2);
    // empty when any part of it is not an id or a range as parseRange takes it.
    static QList<int> parse(const QString &text);

    // The ids as text, ascending: runs of three or more as "A-B", the others one by
    // one, separated by ", " ("1-3, 5, 7, 8"). parse reads it back.
    static QString text(QList<int> ids);
};
