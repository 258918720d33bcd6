#include "customcombobox.h"

#include <QStyledItemDelegate>
#include <QWheelEvent>

CustomComboBox::CustomComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // The styled delegate lets the popup's items take their padding and hover
    // colours from the style sheet.
    setItemDelegate(new QStyledItemDelegate(this));
}

void CustomComboBox::wheelEvent(QWheelEvent *event)
{
    event->ignore();
}
