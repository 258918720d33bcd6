#pragma once

#include "velura_global.h"

#include <QLineEdit>

// A line edit in the house style.
class VELURA_EXPORT CustomLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CustomLineEdit(QWidget *parent = nullptr);
    explicit CustomLineEdit(const QString &text, QWidget *parent = nullptr);
};
