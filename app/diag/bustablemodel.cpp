#include "bustablemodel.h"

#include "model/busframedecoder.h"

#include <QBrush>
#include <QColor>
#include <QDateTime>

#include <algorithm>

namespace {

// The registers a frame without values names by its block alone: a read request, the
// reply to a multiple write.
bool namesBlockOnly(const BusRow &row)
{
    return row.registers.isEmpty() && row.address >= 0 && row.count > 0
           && (row.function == 0x03 || row.function == 0x04 || row.function == 0x10);
}

} // namespace

bool BusTableModel::Filter::matches(const BusRow &row) const
{
    if (id >= 0 && row.id != id)
        return false;
    if (function == ExceptionsOnly && row.kind != BusRow::Exception)
        return false;
    if (function == GarbledOnly && row.kind != BusRow::Garbled)
        return false;
    if (function >= 0 && (row.kind == BusRow::Garbled || row.function != function))
        return false;
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return true;
    if (row.kind == BusRow::Garbled || row.kind == BusRow::Exception)
        return false;
    // An address, "0x0412" or "1042", matches the registers that cover it.
    bool isAddress = false;
    const int address = wanted.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                            ? wanted.mid(2).toInt(&isAddress, 16)
                            : wanted.toInt(&isAddress, 10);
    const QList<BusRow::Value> registers =
        namesBlockOnly(row) ? BusFrameDecoder::values(row.address, QVector<quint16>(row.count))
                            : row.registers;
    for (const BusRow::Value &value : registers) {
        if (isAddress) {
            if (address >= value.address && address < value.address + value.words.size())
                return true;
        } else if (value.named && value.name.contains(wanted, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

BusTableModel::BusTableModel(QObject *parent) : QAbstractTableModel(parent) {}

QList<BusRow> BusTableModel::append(const QList<RtuStreamFrame> &frames)
{
    QList<BusRow> rows;
    for (const RtuStreamFrame &frame : frames) {
        m_entries.push_back({frame, BusFrameDecoder::decode(frame)});
        rows.append(m_entries.back().row);
    }
    dropOldest();
    return rows;
}

void BusTableModel::dropOldest()
{
    if (int(m_entries.size()) <= MaxFrames)
        return;
    // A tenth at a time: the rows above move once per many frames, not with each one.
    const int drop = int(m_entries.size()) - MaxFrames + MaxFrames / 10;
    m_entries.erase(m_entries.begin(), m_entries.begin() + drop);
    m_first += drop;
    m_listed = std::max(m_listed, m_first);
    const auto keep = std::lower_bound(m_rows.begin(), m_rows.end(), m_first);
    const int gone = int(keep - m_rows.begin());
    if (gone > 0) {
        beginRemoveRows(QModelIndex(), 0, gone - 1);
        m_rows.remove(0, gone);
        endRemoveRows();
    }
}

void BusTableModel::showPending()
{
    const qint64 end = m_first + qint64(m_entries.size());
    QVector<qint64> added;
    for (qint64 seq = m_listed; seq < end; ++seq) {
        if (m_filter.matches(entryAt(seq)->row))
            added.append(seq);
    }
    m_listed = end;
    if (added.isEmpty())
        return;
    beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size() + added.size() - 1));
    m_rows += added;
    endInsertRows();
}

void BusTableModel::setFilter(const Filter &filter)
{
    m_filter = filter;
    beginResetModel();
    m_rows.clear();
    for (qint64 seq = m_first; seq < m_listed; ++seq) {
        if (m_filter.matches(entryAt(seq)->row))
            m_rows.append(seq);
    }
    endResetModel();
}

void BusTableModel::redecode()
{
    for (Entry &entry : m_entries)
        entry.row = BusFrameDecoder::decode(entry.frame);
    setFilter(m_filter);
}

void BusTableModel::clear()
{
    beginResetModel();
    m_first += qint64(m_entries.size());
    m_listed = m_first;
    m_entries.clear();
    m_rows.clear();
    endResetModel();
}

const BusTableModel::Entry *BusTableModel::entryAt(qint64 seq) const
{
    return &m_entries[size_t(seq - m_first)];
}

QList<RtuStreamFrame> BusTableModel::shownFrames() const
{
    QList<RtuStreamFrame> frames;
    frames.reserve(m_rows.size());
    for (qint64 seq : m_rows)
        frames.append(entryAt(seq)->frame);
    return frames;
}

const BusRow &BusTableModel::busRow(int row) const
{
    return entryAt(m_rows.at(row))->row;
}

QString BusTableModel::timeText(qint64 timeUs)
{
    return QDateTime::fromMSecsSinceEpoch(timeUs / 1000).toString(QStringLiteral("hh:mm:ss.zzz"));
}

QString BusTableModel::directionText(const BusRow &row)
{
    switch (row.direction) {
    case BusRow::ToDevice:
        return tr("to device");
    case BusRow::FromDevice:
        return tr("from device");
    case BusRow::Unknown:
        break;
    }
    return QString();
}

QString BusTableModel::functionText(const BusRow &row)
{
    if (row.kind == BusRow::Garbled)
        return tr("garbled");
    const QString name = QStringLiteral("%1 %2")
                             .arg(row.function, 2, 16, QChar(u'0'))
                             .arg(BusRow::functionName(row.function));
    return row.kind == BusRow::Exception ? tr("%1 (exception)").arg(name) : name;
}

QString BusTableModel::contentText(const BusRow &row)
{
    if (row.kind == BusRow::Garbled) {
        return tr("garbled (%n bytes): %1", nullptr, int(row.bytes.size()))
                   .arg(row.cause, QString::fromLatin1(row.bytes.toHex(' ')));
    }
    if (row.kind == BusRow::Exception)
        return tr("exception %1: %2").arg(row.exceptionCode).arg(row.cause);
    QStringList parts;
    for (const BusRow::Value &value : row.registers)
        parts << value.text();
    if (parts.isEmpty() && row.address >= 0) {
        // A read request names its registers by their first address and count.
        parts << tr("%n registers from 0x%1", nullptr, row.count)
                     .arg(row.address, 4, 16, QChar(u'0'));
    }
    return parts.join(QStringLiteral(", "));
}

int BusTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int BusTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BusTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const BusRow &row = busRow(index.row());
    if (role == Qt::ForegroundRole) {
        if (row.kind == BusRow::Garbled || row.kind == BusRow::Exception)
            return QBrush(QColor(0xD0, 0x40, 0x40));
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case Column_Time:
        return timeText(row.timeUs);
    case Column_Direction:
        return directionText(row);
    case Column_Id:
        return row.id >= 0 ? QString::number(row.id) : QString();
    case Column_Function:
        return functionText(row);
    case Column_Content:
        return contentText(row);
    case Column_Reply:
        return row.replyUs >= 0 ? QString::number(row.replyUs / 1000.0, 'f', 2) : QString();
    default:
        return {};
    }
}

QVariant BusTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Column_Time:
        return tr("Time");
    case Column_Direction:
        return tr("Direction");
    case Column_Id:
        return tr("Id");
    case Column_Function:
        return tr("Function");
    case Column_Content:
        return tr("Registers and values");
    case Column_Reply:
        return tr("Reply ms");
    default:
        return {};
    }
}
