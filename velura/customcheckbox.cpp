/*
 * Forwards both constructors to QCheckBox and adds no behaviour.
 */
#include "customcheckbox.h"

CustomCheckBox::CustomCheckBox(QWidget *parent)
    : QCheckBox(parent)
{
}

CustomCheckBox::CustomCheckBox(const QString &text, QWidget *parent)
    : QCheckBox(text, parent)
{
}
