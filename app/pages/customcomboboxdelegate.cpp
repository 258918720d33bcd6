/*
 * Gives a table cell a combo box editor built from the stored choices. The view creates the
 * editor, loads it from the cell's text, and on commit has both the text and its code written back
 * to the model.
 */
#include "customcomboboxdelegate.h"

#include "velura/customcombobox.h"

CustomComboBoxDelegate::CustomComboBoxDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void CustomComboBoxDelegate::setItems(const QList<QVariantList> &items)
{
    m_items = items;
}

QWidget *CustomComboBoxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                              const QModelIndex &) const
{
    auto *editor = new CustomComboBox(parent);
    for (const QVariantList &item : m_items) {
        if (item.size() >= 2)
            editor->addItem(item.at(0).toString(), item.at(1).toInt());
    }
    return editor;
}

void CustomComboBoxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The choice is found by its text, not its code, so the cell's text must match an entry
    // exactly.
    if (auto *box = qobject_cast<QComboBox *>(editor))
        box->setCurrentText(index.data(Qt::EditRole).toString());
}

void CustomComboBoxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                          const QModelIndex &index) const
{
    auto *box = qobject_cast<QComboBox *>(editor);
    if (!box)
        return;
    // Two separate writes: a handler that reacts to the text change still finds the previous code
    // in Qt::UserRole.
    model->setData(index, box->currentText(), Qt::EditRole);
    model->setData(index, box->currentData(), Qt::UserRole);
}

void CustomComboBoxDelegate::updateEditorGeometry(QWidget *editor,
                                                  const QStyleOptionViewItem &option,
                                                  const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}
