#pragma once

#include "velura/customtablemodel.h"

// The model of the point table: every cell editable except the button column, which
// is not selectable either; numbers centred, comments left as typed.
class MultiPosTableModel : public CustomTableModel
{
    Q_OBJECT

public:
    explicit MultiPosTableModel(QObject *parent = nullptr);
    MultiPosTableModel(int rows, int columns, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
};
