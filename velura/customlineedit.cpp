/*
 * Both constructors pass straight through to QLineEdit, adding no behaviour.
 */
#include "customlineedit.h"

CustomLineEdit::CustomLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

CustomLineEdit::CustomLineEdit(const QString &text, QWidget *parent)
    : QLineEdit(text, parent)
{
}
