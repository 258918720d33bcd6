/*
 * Puts a line edit with a clear button over a text cell, loads it from the model's edit role and
 * stores the text back under the same role.
 */
#include "customlineeditdelegate.h"

#include "velura/customlineedit.h"

CustomLineEditDelegate::CustomLineEditDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QWidget *CustomLineEditDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                              const QModelIndex &) const
{
    auto *editor = new CustomLineEdit(parent);
    editor->setClearButtonEnabled(true);
    return editor;
}

void CustomLineEditDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // An editor that is not a QLineEdit is left untouched here and in setModelData().
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        edit->setText(index.data(Qt::EditRole).toString());
}

void CustomLineEditDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                          const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        model->setData(index, edit->text(), Qt::EditRole);
}

void CustomLineEditDelegate::updateEditorGeometry(QWidget *editor,
                                                  const QStyleOptionViewItem &option,
                                                  const QModelIndex &) const
{
    // The editor takes exactly the cell's rectangle, so it neither grows with its text nor covers
    // neighbouring cells.
    editor->setGeometry(option.rect);
}
