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
    const qint64 first = m_log->appended() - m_log->size();
    for (int i = 0; i < m_log->size(); ++i) {
        if (filter.matches(m_log->at(i).record))
            m_rows.append(first + i);
    }
    endResetModel();
}

void TrafficTableModel::retranslate()
{
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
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
    const qint64 i = m_rows[row] - (m_log->appended() - m_log->size());
    if (i < 0 || i >= m_log->size())
        return nullptr;
    return &m_log->at(int(i));
}

QVariant TrafficTableModel::data(const QModelIndex &index, int role) const
{
    const TrafficEntry *e = entry(index.row());
    if (!e)
        return {};
    const TrafficRecord &r = e->record;
    if (role == Qt::ForegroundRole) {
        if (!r.ok)
            return QBrush(QColor(0xE0, 0x40, 0x40));
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case Column_Time:
        return TrafficLog::timeText(r.timeMs);
    case Column_Device:
        return r.deviceId;
    case Column_Function:
        return TrafficLog::functionText(r.function);
    case Column_Range: {
        QStringList parts;
        if (r.writeAddress >= 0)
            parts << tr("W %1").arg(TrafficLog::rangeText(r.writeAddress, int(r.written.size())));
        if (r.readAddress >= 0)
            parts << tr("R %1").arg(TrafficLog::rangeText(r.readAddress, r.readCount));
        return parts.join(QStringLiteral("; "));
    }
    case Column_Values: {
        QStringList parts;
        if (!r.written.isEmpty())
            parts << tr("W %1").arg(TrafficLog::valuesText(r.writeAddress, r.written));
        if (!r.read.isEmpty())
            parts << tr("R %1").arg(TrafficLog::valuesText(r.readAddress, r.read));
        return parts.join(QStringLiteral("; "));
    }
    case Column_RoundTrip:
        return QString::number(double(r.roundTripUs) / 1000.0, 'f', 1);
    case Column_Result:
        return TrafficLog::outcomeText(r);
    case Column_Request:
        return QString::fromLatin1(e->request.toHex(' ').toUpper());
    case Column_Reply:
        return QString::fromLatin1(r.reply.toHex(' ').toUpper());
    default:
        break;
    }
    return {};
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
