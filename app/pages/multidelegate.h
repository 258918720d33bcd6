#pragma once

#include <QStyledItemDelegate>

// A delegate that picks each cell's editor from the DataAttribute the cell carries
// in Qt::UserRole: a spin box, a choice list, a line edit, or a whole-number double
// spin box for wide ranges.
class MultiDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit MultiDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    QString displayText(const QVariant &value, const QLocale &locale) const override;
};
