#include "bustablemodel.h"

#include "model/busframedecoder.h"
#include "model/registermap.h"

#include <QBrush>
#include <QColor>
#include <QDateTime>

#include <algorithm>
#include <climits>

namespace {

// Decoded rows kept for the cells in view and around them.
constexpr int DecodedRows = 512;
// The functions whose address and count are of holding or input registers.
bool namesRegisters(int function)
{
    return function == 0x03 || function == 0x04 || function == 0x06 || function == 0x10
           || function == 0x16 || function == 0x17;
}

} // namespace

BusTableModel::BusTableModel(QObject *parent) : QAbstractTableModel(parent)
{
    m_decoded.setMaxCost(DecodedRows);
}

BusTableModel::Entry BusTableModel::entryOf(const RtuStreamFrame &frame, const BusRow &row)
{
    Entry e;
    e.frame = frame;
    e.kind = qint8(row.kind);
    e.id = qint16(row.id);
    e.function = qint16(row.function);
    if (row.kind == BusRow::Garbled || row.kind == BusRow::Exception
        || !namesRegisters(row.function))
        return e;
    // The registers with values, and the block a request or reply names by address
    // and count (a read request, the reply to a multiple write, the read of 0x17).
    int first = row.address >= 0 && row.count > 0 ? row.address : INT_MAX;
    int end = row.address >= 0 && row.count > 0 ? row.address + row.count : INT_MIN;
    for (const BusRow::Value &v : row.registers) {
        first = std::min(first, v.address);
        end = std::max(end, v.address + int(v.words.size()));
    }
    if (first < end) {
        e.first = first;
        e.end = end;
    }
    return e;
}

BusTableModel::Ranges BusTableModel::rangesOf(const QString &text)
{
    const QString wanted = text.trimmed();
    bool isAddress = false;
    const int address = wanted.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                            ? wanted.mid(2).toInt(&isAddress, 16)
                            : wanted.toInt(&isAddress, 10);
    if (isAddress)
        return {{address, address + 1}};
    // Every register of the table whose name (in the current language) holds the text.
    Ranges ranges;
    for (int at = 0; at <= 0xFFFF; ++at) {
        const std::optional<RegisterConfig> reg = RegisterMap::registerAt(at);
        if (!reg || reg->address != at)
            continue;
        if (RegisterMap::displayName(*reg).contains(wanted, Qt::CaseInsensitive))
            ranges.append({at, at + std::max(1, int(reg->count))});
    }
    return ranges;
}

bool BusTableModel::matches(const Entry &e) const
{
    const Filter &f = m_filter;
    if (f.id >= 0 && e.id != f.id)
        return false;
    if (f.function == ExceptionsOnly && e.kind != BusRow::Exception)
        return false;
    if (f.function == GarbledOnly && e.kind != BusRow::Garbled)
        return false;
    if (f.function >= 0 && (e.kind == BusRow::Garbled || e.function != f.function))
        return false;
    if (f.name.trimmed().isEmpty())
        return true;
    for (const auto &[first, end] : m_nameRanges) {
        if (first < e.end && e.first < end)
            return true;
    }
    return false;
}

QList<BusRow> BusTableModel::append(const QList<RtuStreamFrame> &frames)
{
    QList<BusRow> rows;
    rows.reserve(frames.size());
    for (const RtuStreamFrame &frame : frames) {
        rows.append(BusFrameDecoder::decode(frame));
        m_entries.push_back(entryOf(frame, rows.back()));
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
        if (matches(entryAt(seq)))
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
    m_nameRanges = filter.name.trimmed().isEmpty() ? Ranges() : rangesOf(filter.name);
    beginResetModel();
    m_rows.clear();
    for (qint64 seq = m_first; seq < m_listed; ++seq) {
        if (matches(entryAt(seq)))
            m_rows.append(seq);
    }
    endResetModel();
}

void BusTableModel::retranslate()
{
    m_decoded.clear();
    // Register names are matched in the language they are shown in.
    setFilter(m_filter);
}

void BusTableModel::clear()
{
    beginResetModel();
    m_first += qint64(m_entries.size());
    m_listed = m_first;
    m_entries.clear();
    m_rows.clear();
    m_decoded.clear();
    endResetModel();
}

const BusTableModel::Entry &BusTableModel::entryAt(qint64 seq) const
{
    return m_entries[size_t(seq - m_first)];
}

QList<RtuStreamFrame> BusTableModel::shownFrames() const
{
    QList<RtuStreamFrame> frames;
    frames.reserve(m_rows.size());
    for (qint64 seq : m_rows)
        frames.append(entryAt(seq).frame);
    return frames;
}

BusRow BusTableModel::busRow(int row) const
{
    const qint64 seq = m_rows.at(row);
    if (const BusRow *decoded = m_decoded.object(seq))
        return *decoded;
    auto *decoded = new BusRow(BusFrameDecoder::decode(entryAt(seq).frame));
    const BusRow copy = *decoded;
    m_decoded.insert(seq, decoded);
    return copy;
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
    const BusRow row = busRow(index.row());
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
