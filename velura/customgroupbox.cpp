/*
 * Both constructors only forward to QGroupBox and add no behaviour.
 */
#include "customgroupbox.h"

CustomGroupBox::CustomGroupBox(QWidget *parent)
    : QGroupBox(parent)
{
}

CustomGroupBox::CustomGroupBox(const QString &text, QWidget *parent)
    : QGroupBox(text, parent)
{
}
