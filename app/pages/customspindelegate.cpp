/*
 * Edits integer cells with a spin box held to the delegate's range; writing back is inherited.
 */
#include "customspindelegate.h"

#include "velura/customspinbox.h"

CustomSpinDelegate::CustomSpinDelegate(QObject *parent)
    : SpinDelegate(parent)
{
}

QWidget *CustomSpinDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                          const QModelIndex &) const
{
    auto *editor = new CustomSpinBox(parent);
    // The range is in place before setEditorData() runs: with 0 to 100, a cell value of 150 shows
    // as 100.
    editor->setMinimum(m_minimum);
    editor->setMaximum(m_maximum);
    return editor;
}

void CustomSpinDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QSpinBox *>(editor))
        box->setValue(index.data(Qt::EditRole).toInt());
}
