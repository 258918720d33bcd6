/*
 * Adds alignment by column and edit rights by row to a table model, with flags() consulting one
 * bit per row that setRowKnown() maintains.
 */
#include "multipostablemodel.h"

namespace {

constexpr int CommentColumn = 7;
constexpr int FunctionColumn = 8;

} // namespace

MultiPosTableModel::MultiPosTableModel(QObject *parent)
    : CustomTableModel(parent)
{
}

MultiPosTableModel::MultiPosTableModel(int rows, int columns, QObject *parent)
    : CustomTableModel(rows, columns, parent)
{
}

QVariant MultiPosTableModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::TextAlignmentRole && index.column() != CommentColumn)
        return int(Qt::AlignCenter);
    return QStandardItemModel::data(index, role);
}

Qt::ItemFlags MultiPosTableModel::flags(const QModelIndex &index) const
{
    // The base flags do not include editing, so it is granted explicitly below.
    Qt::ItemFlags f = QAbstractItemModel::flags(index);
    if (index.column() == FunctionColumn)
        return f & ~Qt::ItemIsSelectable;
    if (index.column() == CommentColumn || isRowKnown(index.row()))
        return f | Qt::ItemIsEditable;
    return f;
}

bool MultiPosTableModel::isRowKnown(int row) const
{
    return row >= 0 && row < m_known.size() && m_known.testBit(row);
}

void MultiPosTableModel::setRowKnown(int row, bool known)
{
    if (row < 0)
        return;
    // New bits start as false: marking row 5 first leaves rows 0 to 4 unknown.
    if (row >= m_known.size())
        m_known.resize(row + 1);
    m_known.setBit(row, known);
}
