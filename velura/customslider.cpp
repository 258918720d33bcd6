/*
 * Takes focus by Tab or click but not by wheel, and ignores wheel events so the parent receives
 * them.
 */
#include "customslider.h"

#include <QWheelEvent>

CustomSlider::CustomSlider(QWidget *parent)
    : CustomSlider(Qt::Horizontal, parent)
{
}

CustomSlider::CustomSlider(Qt::Orientation orientation, QWidget *parent)
    : QSlider(orientation, parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void CustomSlider::wheelEvent(QWheelEvent *event)
{
    event->ignore();
}
