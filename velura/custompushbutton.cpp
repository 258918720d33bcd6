/*
 * Plain forwarding constructors; clicks and painting are left to QPushButton.
 */
#include "custompushbutton.h"

CustomPushButton::CustomPushButton(QWidget *parent)
    : QPushButton(parent)
{
}

CustomPushButton::CustomPushButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
}
