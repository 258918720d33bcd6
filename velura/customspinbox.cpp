#include "customspinbox.h"

#include <QWheelEvent>

CustomSpinBox::CustomSpinBox(QWidget *parent)
    : QSpinBox(parent)
{
    // The default wheel focus would let a passing scroll grab the keyboard focus.
    setFocusPolicy(Qt::StrongFocus);
}

void CustomSpinBox::setEditable(bool editable)
{
    setReadOnly(!editable);
}

bool CustomSpinBox::isEditable() const
{
    return !isReadOnly();
}

void CustomSpinBox::wheelEvent(QWheelEvent *event)
{
    event->ignore();
}
