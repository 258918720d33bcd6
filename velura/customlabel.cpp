/*
 * Both constructors hand their arguments, window flags included, straight to QLabel.
 */
#include "customlabel.h"

CustomLabel::CustomLabel(QWidget *parent, Qt::WindowFlags flags)
    : QLabel(parent, flags)
{
}

CustomLabel::CustomLabel(const QString &text, QWidget *parent, Qt::WindowFlags flags)
    : QLabel(text, parent, flags)
{
}
