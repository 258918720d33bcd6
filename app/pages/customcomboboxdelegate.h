#pragma once

#include <QList>
#include <QStyledItemDelegate>
#include <QVariantList>

// Edits a cell with a choice list; the cell keeps the choice's text for display and
// its code in Qt::UserRole.
class CustomComboBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CustomComboBoxDelegate(QObject *parent = nullptr);

    // One entry per choice: [text, code]; entries with fewer elements are skipped.
    void setItems(const QList<QVariantList> &items);
    QList<QVariantList> items() const { return m_items; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

private:
    QList<QVariantList> m_items;
};
