#pragma once

#include <QStyledItemDelegate>

// What the spin box delegates share: the editor fills the cell, and a value typed but
// not yet confirmed counts when the editor closes.
class SpinDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Writes the editor's value (its user property) into the model.
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
};
