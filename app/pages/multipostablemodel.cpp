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
    Qt::ItemFlags f = QAbstractItemModel::flags(index);
    if (index.column() == FunctionColumn)
        return f & ~Qt::ItemIsSelectable;
    return f | Qt::ItemIsEditable;
}
