/*
 * Fills in a shared alignment wherever QStandardItemModel has none to report for a cell or header.
 * data() and headerData() ask the base first, so an alignment set on an item wins.
 */
#include "customtablemodel.h"

CustomTableModel::CustomTableModel(QObject *parent)
    : QStandardItemModel(parent)
{
}

CustomTableModel::CustomTableModel(int rows, int columns, QObject *parent)
    : QStandardItemModel(rows, columns, parent)
{
}

void CustomTableModel::initUI()
{
    setDefaultAlignment(Qt::AlignCenter);
}

void CustomTableModel::setDefaultAlignment(Qt::Alignment alignment)
{
    if (m_alignment == alignment)
        return;
    m_alignment = alignment;
    // An empty model has no valid corner indexes to report, so the signal is skipped.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::TextAlignmentRole});
}

Qt::Alignment CustomTableModel::defaultAlignment() const
{
    return m_alignment;
}

QVariant CustomTableModel::data(const QModelIndex &index, int role) const
{
    QVariant value = QStandardItemModel::data(index, role);
    // An invalid index gets the base's empty answer, not the default alignment.
    if (role == Qt::TextAlignmentRole && !value.isValid() && index.isValid())
        return static_cast<int>(m_alignment);
    return value;
}

QVariant CustomTableModel::headerData(int section, Qt::Orientation orientation,
                                      int role) const
{
    QVariant value = QStandardItemModel::headerData(section, orientation, role);
    if (role == Qt::TextAlignmentRole && !value.isValid())
        return static_cast<int>(m_alignment);
    return value;
}
