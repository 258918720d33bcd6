#pragma once

#include "velura_global.h"

#include <QTextEdit>

// A rich text edit in the house style.
class VELURA_EXPORT CustomTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit CustomTextEdit(QWidget *parent = nullptr);
    explicit CustomTextEdit(const QString &text, QWidget *parent = nullptr);
};
