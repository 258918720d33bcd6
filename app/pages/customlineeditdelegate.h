/*
 * Declares a delegate without state whose overrides cover an editor's whole life: creation,
 * loading, writing back and placement.
 */
#pragma once

#include <QStyledItemDelegate>

// Edits a free-text cell.
class CustomLineEditDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CustomLineEditDelegate(QObject *parent = nullptr);

    // One delegate can serve many cells, so nothing about a cell is kept between calls.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
};
