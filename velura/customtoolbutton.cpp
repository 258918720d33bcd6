/*
 * The constructor only forwards its parent to QToolButton, adding no behaviour.
 */
#include "customtoolbutton.h"

CustomToolButton::CustomToolButton(QWidget *parent)
    : QToolButton(parent)
{
}
