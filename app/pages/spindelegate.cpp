/*
 * Commits the text typed into a spin box editor before the base delegate stores its value, and
 * stretches the editor over the cell.
 */
#include "spindelegate.h"

#include <QAbstractSpinBox>

void SpinDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                const QModelIndex &index) const
{
    auto *box = qobject_cast<QAbstractSpinBox *>(editor);
    // An editor of another type writes nothing.
    if (!box)
        return;
    box->interpretText();
    QStyledItemDelegate::setModelData(editor, model, index);
}

void SpinDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                        const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}
