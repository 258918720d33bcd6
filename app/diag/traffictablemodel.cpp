/*
 * Presents the log entries that pass a filter as table rows whose texts are made once and then
 * only looked up. Each row is tied to its entry by a sequence number, counted from the log's
 * running total of appended entries, because positions in the log shift as old entries drop out.
 * rebuild() makes all rows again, while update() trims the front and appends at the end. Both
 * record in m_seen how far the log has been read, which is where the next update() resumes.
 */
#include "traffictablemodel.h"

#include <QBrush>
#include <QColor>

TrafficTableModel::TrafficTableModel(const TrafficLog *log, QObject *parent)
    : QAbstractTableModel(parent), m_log(log)
{
}

void TrafficTableModel::rebuild(const TrafficLog::Filter &filter)
{
    beginResetModel();
    m_rows.clear();
    // The sequence number of the oldest entry still held. With 1050 appended and 1000 held it is
    // 50, so the entry at index i has number 50 + i.
    const qint64 first = m_log->appended() - m_log->size();
    for (int i = 0; i < m_log->size(); ++i) {
        if (filter.matches(m_log->at(i).record))
            m_rows.append(makeRow(first + i, m_log->at(i)));
    }
    m_seen = m_log->appended();
    endResetModel();
}

// Must be given the same filter as the last rebuild: rows already present are not tested again, so
// a different filter would leave a mix of two selections.
void TrafficTableModel::update(const TrafficLog::Filter &filter)
{
    const qint64 first = m_log->appended() - m_log->size();
    int gone = 0;
    // Rows are in ascending sequence order, so those whose entries dropped out form one run at the
    // front.
    while (gone < m_rows.size() && m_rows[gone].seq < first)
        ++gone;
    if (gone > 0) {
        beginRemoveRows(QModelIndex(), 0, gone - 1);
        m_rows.remove(0, gone);
        endRemoveRows();
    }
    QVector<Row> added;
    // Entries can come and drop out again between two calls. With m_seen 40 and first 50, numbers
    // 40 to 49 are gone and reading starts at 50; starting at 40 would give a negative index.
    for (qint64 seq = qMax(m_seen, first); seq < m_log->appended(); ++seq) {
        const TrafficEntry &e = m_log->at(int(seq - first));
        if (filter.matches(e.record))
            added.append(makeRow(seq, e));
    }
    m_seen = m_log->appended();
    if (added.isEmpty())
        return;
    // The last row is inclusive: 2 rows added to 3 are announced as 3 to 4. Without the return
    // above, an empty addition would announce a range that ends before it starts.
    beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size() + added.size() - 1));
    m_rows += added;
    endInsertRows();
}

TrafficTableModel::Row TrafficTableModel::makeRow(qint64 seq, const TrafficEntry &e) const
{
    const TrafficRecord &r = e.record;
    QStringList t;
    // The texts are appended in the order of the Column enum, since data() uses the column number
    // as the index into this list.
    t << TrafficLog::timeText(r.timeMs) << QString::number(r.deviceId)
      << TrafficLog::functionText(r.function);
    QStringList range, values;
    // A negative address marks a part the request does not have. A request that both writes and
    // reads gets both parts, joined by a semicolon.
    if (r.writeAddress >= 0)
        range << tr("W %1").arg(TrafficLog::rangeText(r.writeAddress, int(r.written.size())));
    if (r.readAddress >= 0)
        range << tr("R %1").arg(TrafficLog::rangeText(r.readAddress, r.readCount));
    if (!r.written.isEmpty())
        values << tr("W %1").arg(TrafficLog::valuesText(r.writeAddress, r.written));
    if (!r.read.isEmpty())
        values << tr("R %1").arg(TrafficLog::valuesText(r.readAddress, r.read));
    t << range.join(QStringLiteral("; ")) << values.join(QStringLiteral("; "))
      << QString::number(double(r.roundTripUs) / 1000.0, 'f', 1) << TrafficLog::outcomeText(r)
      << QString::fromLatin1(e.request.toHex(' ').toUpper())
      << QString::fromLatin1(r.reply.toHex(' ').toUpper());
    return Row{seq, t, r.ok};
}

void TrafficTableModel::retranslate()
{
    // Titles are translated on each headerData() call, so asking the views to fetch them again is
    // enough. The row texts keep their language until rebuild().
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

int TrafficTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TrafficTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

const TrafficEntry *TrafficTableModel::entry(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return nullptr;
    // The index is worked out on each call because the log may have grown since the rows were
    // made. With 1050 appended and 1000 held, number 57 is at index 7; after 60 more, with 1000
    // still held, it comes out as -53 and the result is null.
    const qint64 i = m_rows[row].seq - (m_log->appended() - m_log->size());
    if (i < 0 || i >= m_log->size())
        return nullptr;
    return &m_log->at(int(i));
}

QVariant TrafficTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows[index.row()];
    // Failed requests are drawn in red; the invalid QVariant leaves the others in the view's
    // normal colour.
    if (role == Qt::ForegroundRole)
        return row.ok ? QVariant() : QVariant(QBrush(QColor(0xE0, 0x40, 0x40)));
    if (role == Qt::ToolTipRole)
        return row.texts.value(index.column());
    if (role != Qt::DisplayRole)
        return {};
    // A cell shows the start of a long text (the tooltip has all of it): laying out a
    // few hundred characters to elide them on every repaint is what the table would
    // otherwise spend its time on.
    const QString &text = row.texts.value(index.column());
    if (text.size() <= DisplayLength)
        return text;
    return QString(text.left(DisplayLength) + QChar(0x2026));
}

QVariant TrafficTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Column_Time:
        return tr("Time");
    case Column_Device:
        return tr("Device");
    case Column_Function:
        return tr("Function");
    case Column_Range:
        return tr("Registers");
    case Column_Values:
        return tr("Values");
    case Column_RoundTrip:
        return tr("Round trip (ms)");
    case Column_Result:
        return tr("Result");
    case Column_Request:
        return tr("Request bytes");
    case Column_Reply:
        return tr("Reply bytes");
    default:
        break;
    }
    return {};
}
