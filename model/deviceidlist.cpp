#include "deviceidlist.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace {

std::optional<int> idOf(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    const qint64 v = t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                         ? t.mid(2).toLongLong(&ok, 16)
                         : t.toLongLong(&ok, 10);
    if (!ok || v < DeviceIdList::FirstId || v > DeviceIdList::LastId)
        return std::nullopt;
    return int(v);
}

} // namespace

std::optional<DeviceIdList::Range> DeviceIdList::parseRange(const QString &text)
{
    const QStringList ends = text.split(QLatin1Char('-'));
    if (ends.size() > 2)
        return std::nullopt;
    const std::optional<int> first = idOf(ends.first());
    const std::optional<int> last = ends.size() == 2 ? idOf(ends.last()) : first;
    if (!first || !last || *last < *first)
        return std::nullopt;
    return Range{*first, *last};
}

QList<int> DeviceIdList::parse(const QString &text)
{
    QList<int> ids;
    std::array<bool, LastId + 1> seen{};
    for (const QString &part : text.split(QLatin1Char(','))) {
        const std::optional<Range> range = parseRange(part);
        if (!range)
            return {};
        // Bounded by 1..247 whatever the text says.
        for (int id = range->first; id <= range->last; ++id) {
            if (!seen[size_t(id)])
                ids << id;
            seen[size_t(id)] = true;
        }
    }
    return ids;
}

QString DeviceIdList::text(QList<int> ids)
{
    std::sort(ids.begin(), ids.end());
    QStringList parts;
    for (int i = 0; i < ids.size();) {
        int j = i;
        while (j + 1 < ids.size() && ids[j + 1] == ids[j] + 1)
            ++j;
        if (j > i + 1)
            parts << QStringLiteral("%1-%2").arg(ids[i]).arg(ids[j]);
        else
            for (int k = i; k <= j; ++k)
                parts << QString::number(ids[k]);
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}
