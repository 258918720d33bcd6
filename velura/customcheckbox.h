#pragma once

#include "velura_global.h"

#include <QCheckBox>

// A check box in the house style.
class VELURA_EXPORT CustomCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit CustomCheckBox(QWidget *parent = nullptr);
    explicit CustomCheckBox(const QString &text, QWidget *parent = nullptr);
};
