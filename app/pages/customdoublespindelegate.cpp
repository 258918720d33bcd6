/*
 * Edits whole numbers in a double spin box, limited to the range held by the delegate.
 */
#include "customdoublespindelegate.h"

#include "velura/customdoublespinbox.h"

CustomDoubleSpinDelegate::CustomDoubleSpinDelegate(QObject *parent)
    : SpinDelegate(parent)
{
}

QWidget *CustomDoubleSpinDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                                const QModelIndex &) const
{
    auto *editor = new CustomDoubleSpinBox(parent);
    // Set before the limits, because the box rounds its minimum and maximum to its decimals.
    editor->setDecimals(0);
    editor->setSingleStep(1);
    editor->setMinimum(m_minimum);
    editor->setMaximum(m_maximum);
    return editor;
}

void CustomDoubleSpinDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QDoubleSpinBox *>(editor))
        box->setValue(index.data(Qt::EditRole).toDouble());
}

QString CustomDoubleSpinDelegate::displayText(const QVariant &value, const QLocale &) const
{
    // Skips the locale's formatting, so 65535 appears without a group separator.
    return value.toString();
}
