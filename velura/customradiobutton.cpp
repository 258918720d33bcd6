/*
 * Plain forwarding constructors; grouping and exclusivity are left to QRadioButton.
 */
#include "customradiobutton.h"

CustomRadioButton::CustomRadioButton(QWidget *parent)
    : QRadioButton(parent)
{
}

CustomRadioButton::CustomRadioButton(const QString &text, QWidget *parent)
    : QRadioButton(text, parent)
{
}
