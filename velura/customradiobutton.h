#pragma once

#include "velura_global.h"

#include <QRadioButton>

// A radio button in the house style.
class VELURA_EXPORT CustomRadioButton : public QRadioButton
{
    Q_OBJECT

public:
    explicit CustomRadioButton(QWidget *parent = nullptr);
    explicit CustomRadioButton(const QString &text, QWidget *parent = nullptr);
};
