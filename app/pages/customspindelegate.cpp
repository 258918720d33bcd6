#include "customspindelegate.h"

#include "velura/customspinbox.h"

CustomSpinDelegate::CustomSpinDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QWidget *CustomSpinDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                          const QModelIndex &) const
{
    auto *editor = new CustomSpinBox(parent);
    editor->setMinimum(m_minimum);
    editor->setMaximum(m_maximum);
    return editor;
}

void CustomSpinDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QSpinBox *>(editor))
        box->setValue(index.data(Qt::EditRole).toInt());
}

void CustomSpinDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                      const QModelIndex &index) const
{
    auto *box = qobject_cast<QSpinBox *>(editor);
    if (!box)
        return;
    box->interpretText();
    model->setData(index, box->value(), Qt::EditRole);
}

void CustomSpinDelegate::updateEditorGeometry(QWidget *editor,
                                              const QStyleOptionViewItem &option,
                                              const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}
