/*
 * Keeps recent traffic in a ring buffer and turns its entries into text on request. append() fills
 * the ring and then overwrites the oldest entry; at() maps an index in age order to a slot, and
 * toText() walks that order, letting a Filter choose the entries that line() formats. line()
 * builds its fields from the static text methods, which take register names and encodings from
 * RegisterMap. Nothing here locks, so append() and clear() must not overlap reads from another
 * thread.
 */
#include "trafficlog.h"

#include "comm/hexformat.h"
#include "registermap.h"
#include "registervaluetext.h"

#include <QDateTime>
#include <QStringList>

// At least one slot, because indices are taken modulo the capacity.
TrafficLog::TrafficLog(int capacity) : m_ring(qMax(1, capacity)) {}

bool TrafficLog::Filter::matches(const TrafficRecord &r) const
{
    if (failuresOnly && r.ok)
        return false;
    if (function != 0 && r.function != function)
        return false;
    auto meets = [this](int address, int count) {
        // A negative address marks an absent range. Ranges meet on overlap: 20 registers from 1300
        // end at 1319 and so match a filter of 1313 to 1313.
        return address >= 0 && address <= last && address + qMax(count, 1) - 1 >= first;
    };
    return meets(r.writeAddress, int(r.written.size())) || meets(r.readAddress, r.readCount);
}

void TrafficLog::append(const TrafficEntry &entry)
{
    const int cap = capacity();
    if (m_size < cap) {
        m_ring[(m_head + m_size) % cap] = entry;
        ++m_size;
    } else {
        // With three slots full and m_head 0, the new entry replaces slot 0 and m_head becomes 1,
        // so the age order is now 1, 2, 0.
        m_ring[m_head] = entry;
        m_head = (m_head + 1) % cap;
        ++m_dropped;
    }
    ++m_appended;
}

void TrafficLog::clear()
{
    // Overwriting the slots lets go of the byte arrays they held. m_appended is left alone so that
    // a count remembered by a view stays comparable.
    m_ring.fill(TrafficEntry());
    m_head = 0;
    m_size = 0;
    m_dropped = 0;
}

const TrafficEntry &TrafficLog::at(int i) const
{
    // i is not checked against m_size, and the reference points into the ring, where a later
    // append may replace the entry.
    return m_ring[(m_head + i) % capacity()];
}

QString TrafficLog::functionText(int function)
{
    switch (function) {
    case FailureCause::ReadHolding:
        return tr("03 Read");
    case FailureCause::WriteSingle:
        return tr("06 Write");
    case FailureCause::WriteMultiple:
        return tr("16 Write multiple");
    case FailureCause::WriteAndRead:
        return tr("23 Write and read");
    default:
        break;
    }
    return QStringLiteral("%1").arg(function, 2, 10, QLatin1Char('0'));
}

namespace {

} // namespace

QString TrafficLog::rangeText(int address, int count)
{
    if (address < 0)
        return QString();
    count = qMax(count, 1);
    QString text = count == 1
        ? QStringLiteral("%1 (%2)").arg(HexFormat::prefixed(address)).arg(address)
        : QStringLiteral("%1-%2 (%3-%4)")
              .arg(HexFormat::prefixed(address), HexFormat::prefixed(address + count - 1))
              .arg(address)
              .arg(address + count - 1);
    QStringList names;
    int a = address;
    while (a < address + count && names.size() < 4) {
        const std::optional<RegisterConfig> rc = RegisterMap::registerAt(a);
        if (rc) {
            names << rc->name;
            // Jumps past the whole register, so one spanning several addresses is named once, even
            // if the range starts inside it.
            a = rc->address + rc->count;
        } else {
            ++a;
        }
    }
    if (!names.isEmpty()) {
        // A long range is named by its first registers; the range says the rest.
        text += QLatin1Char(' ') + names.join(QStringLiteral(", "));
        // Addresses are left over only when four names stopped the loop; the dots appear if the
        // range's last address belongs to a register.
        if (a < address + count && RegisterMap::registerAt(address + count - 1))
            text += QStringLiteral(", ...");
    }
    return text;
}

QString TrafficLog::valuesText(int address, const QVector<quint16> &words)
{
    QStringList parts;
    int i = 0;
    while (i < words.size()) {
        const int a = address + i;
        const std::optional<RegisterConfig> rc = RegisterMap::registerAt(a);
        // Only a register that lies whole within the words is decoded; a part of one falls through
        // to raw words, each under its own address.
        if (rc && rc->address == a && i + rc->count <= words.size()) {
            // Both texts go into one arg call, so a "%1" inside device text is not taken for a
            // placeholder.
            parts << QStringLiteral("%1 = %2").arg(
                rc->name, RegisterValueText::withUnit(a, rc->encoding, words.mid(i, rc->count)));
            i += rc->count;
        } else {
            parts << QStringLiteral("%1 = %2").arg(HexFormat::prefixed(a)).arg(words[i]);
            ++i;
        }
    }
    return parts.join(QStringLiteral("; "));
}

QString TrafficLog::outcomeText(const TrafficRecord &r)
{
    if (r.ok)
        return tr("OK");
    if (r.cause.kind == FailureCause::Exception)
        return tr("exception %1 (%2)")
            .arg(r.cause.code, 2, 16, QLatin1Char('0'))
            .arg(FailureCause::exceptionName(r.cause.code));
    const QString reason = r.cause.reasonText();
    return reason.isEmpty() ? tr("failed") : reason;
}

QString TrafficLog::timeText(qint64 msSinceEpoch)
{
    return QDateTime::fromMSecsSinceEpoch(msSinceEpoch).toString(
        QStringLiteral("hh:mm:ss.zzz"));
}

QString TrafficLog::line(const TrafficEntry &e)
{
    const TrafficRecord &r = e.record;
    QStringList f;
    f << timeText(r.timeMs) << tr("id %1").arg(r.deviceId) << functionText(r.function);
    if (r.writeAddress >= 0)
        f << tr("write %1: %2")
                 .arg(rangeText(r.writeAddress, int(r.written.size())),
                      valuesText(r.writeAddress, r.written));
    if (r.readAddress >= 0) {
        f << tr("read %1").arg(rangeText(r.readAddress, r.readCount));
        if (r.ok && !r.read.isEmpty())
            f << valuesText(r.readAddress, r.read);
    }
    // Microseconds become milliseconds: 12345 gives "12.3 ms".
    f << QStringLiteral("%1 ms").arg(double(r.roundTripUs) / 1000.0, 0, 'f', 1)
      << outcomeText(r);
    if (!e.request.isEmpty())
        f << tr("sent %1").arg(QString::fromLatin1(e.request.toHex(' ').toUpper()));
    if (!r.reply.isEmpty())
        f << tr("received %1").arg(QString::fromLatin1(r.reply.toHex(' ').toUpper()));
    return f.join(QStringLiteral(" | "));
}

QString TrafficLog::toText(const Filter &filter) const
{
    QStringList lines;
    for (int i = 0; i < m_size; ++i) {
        const TrafficEntry &e = at(i);
        if (filter.matches(e.record))
            lines << line(e);
    }
    // The closing newline is added only when something matched, so no match gives an empty string.
    return lines.join(QLatin1Char('\n')) + (lines.isEmpty() ? QString() : QStringLiteral("\n"));
}
