/*
 * Both constructors forward to QTextEdit; the text overload accepts rich text.
 */
#include "customtextedit.h"

CustomTextEdit::CustomTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
}

CustomTextEdit::CustomTextEdit(const QString &text, QWidget *parent)
    : QTextEdit(text, parent)
{
}
