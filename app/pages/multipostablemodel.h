#pragma once

#include "velura/customtablemodel.h"

#include <QBitArray>

// The model of the point table: numbers centred, comments left as typed. A row's
// register cells can be edited only once the row was read from the device in this
// connection (a value nobody read is never the base of a write); comments always can.
// The button column is not selectable.
class MultiPosTableModel : public CustomTableModel
{
    Q_OBJECT

public:
    explicit MultiPosTableModel(QObject *parent = nullptr);
    MultiPosTableModel(int rows, int columns, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    bool isRowKnown(int row) const;
    void setRowKnown(int row, bool known);

private:
    QBitArray m_known;
};
