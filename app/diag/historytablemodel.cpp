#include "historytablemodel.h"

#include <QBrush>
#include <QColor>

HistoryTableModel::HistoryTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void HistoryTableModel::setRecords(const QList<WriteRecord> &records)
{
    beginResetModel();
    m_records = records;
    endResetModel();
}

QString HistoryTableModel::outcomeText(WriteRecord::Outcome outcome)
{
    switch (outcome) {
    case WriteRecord::Outcome::Verified:
        return tr("Verified");
    case WriteRecord::Outcome::Differs:
        return tr("Differs");
    case WriteRecord::Outcome::Failed:
        return tr("Failed");
    case WriteRecord::Outcome::Refused:
        return tr("Refused");
    case WriteRecord::Outcome::Written:
        return tr("Written, not read back");
    }
    return QString();
}

int HistoryTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_records.size());
}

int HistoryTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant HistoryTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_records.size())
        return {};
    const WriteRecord &r = m_records.at(index.row());
    auto words = [](const QVector<quint16> &w) {
        return w.isEmpty() ? tr("unknown") : WriteRecord::wordsText(w);
    };
    if (role == Qt::ForegroundRole && index.column() == Column_Outcome &&
        r.outcome != WriteRecord::Outcome::Verified)
        return QBrush(QColor(0xD0, 0x30, 0x30));
    if (role == Qt::ToolTipRole && index.column() == Column_Device && !r.serial.isEmpty())
        return tr("Serial number %1").arg(r.serial);
    if (role == Qt::ToolTipRole && index.column() == Column_Time)
        return r.timeUtc.toUTC().toString(Qt::ISODateWithMs);
    if (role == Qt::ToolTipRole && index.column() == Column_Outcome && !r.detail.isEmpty())
        return r.detail;
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Column_Time:
        // Local time on screen; the tooltip and the export keep UTC.
        return r.timeUtc.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case Column_Device:
        return r.model.isEmpty() ? r.productId
                                 : QStringLiteral("%1 (%2)").arg(r.productId, r.model);
    case Column_Line:
        return tr("%1, id %2").arg(r.line).arg(r.deviceId);
    case Column_Register:
        return QStringLiteral("%1 (0x%2)")
            .arg(r.registerName)
            .arg(QString::number(r.address, 16).rightJustified(4, QLatin1Char('0')).toUpper());
    case Column_Before:
        return words(r.before);
    case Column_Written:
        return WriteRecord::wordsText(r.written);
    case Column_ReadBack:
        return words(r.readBack);
    case Column_Outcome:
        return r.detail.isEmpty() ? outcomeText(r.outcome)
                                  : QStringLiteral("%1: %2").arg(outcomeText(r.outcome), r.detail);
    case Column_User:
        return r.role.isEmpty() ? QStringLiteral("%1@%2").arg(r.osUser, r.host)
                                : QStringLiteral("%1@%2 (%3)").arg(r.osUser, r.host, r.role);
    case Column_Path:
        return r.path;
    case Column_Program:
        return QStringLiteral("%1 %2").arg(r.program, r.programVersion).trimmed();
    default:
        return {};
    }
}

QVariant HistoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Column_Time:
        return tr("Time");
    case Column_Device:
        return tr("Device");
    case Column_Line:
        return tr("Line");
    case Column_Register:
        return tr("Register");
    case Column_Before:
        return tr("Before");
    case Column_Written:
        return tr("Written");
    case Column_ReadBack:
        return tr("Read back");
    case Column_Outcome:
        return tr("Outcome");
    case Column_User:
        return tr("User");
    case Column_Path:
        return tr("Path");
    case Column_Program:
        return tr("Program");
    default:
        return {};
    }
}

void HistoryTableModel::retranslate()
{
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    if (!m_records.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}
