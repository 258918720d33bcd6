/*
 * Emits doubleClickSignal() for left double-clicks while the clickable flag is on; the flag also
 * chooses the cursor.
 */
#include "customdoubleclicklineedit.h"

#include <QMouseEvent>
#include <QStyle>

CustomDoubleClickLineEdit::CustomDoubleClickLineEdit(QWidget *parent)
    : CustomLineEdit(parent)
{
    // The flag already starts as true; this call is needed for the matching cursor.
    setClickable(true);
}

void CustomDoubleClickLineEdit::setClickable(bool clickable)
{
    m_clickable = clickable;
    setCursor(clickable ? Qt::PointingHandCursor : Qt::IBeamCursor);
    // The style sheet marks clickable fields; re-polish so it sees the change.
    style()->unpolish(this);
    style()->polish(this);
}

bool CustomDoubleClickLineEdit::isClickable() const
{
    return m_clickable;
}

void CustomDoubleClickLineEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base class goes first, so its handling is done before a directly connected slot runs.
    CustomLineEdit::mouseDoubleClickEvent(event);
    if (m_clickable && event->button() == Qt::LeftButton)
        emit doubleClickSignal();
}
