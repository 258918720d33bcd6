#pragma once

#include "velura_global.h"

#include <QStandardItemModel>

// An item model for the house tables. Cells and headers without an alignment of
// their own are centred, which is how the program's tables show numbers and codes.
class VELURA_EXPORT CustomTableModel : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit CustomTableModel(QObject *parent = nullptr);
    CustomTableModel(int rows, int columns, QObject *parent = nullptr);

    // Restores the house defaults (centred cells and headers).
    void initUI();
    void setDefaultAlignment(Qt::Alignment alignment);
    Qt::Alignment defaultAlignment() const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    Qt::Alignment m_alignment = Qt::AlignCenter;
};
