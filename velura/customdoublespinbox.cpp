#include "customdoublespinbox.h"

#include <QWheelEvent>

CustomDoubleSpinBox::CustomDoubleSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
    // The default wheel focus would let a passing scroll grab the keyboard focus.
    setFocusPolicy(Qt::StrongFocus);
}

void CustomDoubleSpinBox::setEditable(bool editable)
{
    setReadOnly(!editable);
}

bool CustomDoubleSpinBox::isEditable() const
{
    return !isReadOnly();
}

void CustomDoubleSpinBox::wheelEvent(QWheelEvent *event)
{
    event->ignore();
}
