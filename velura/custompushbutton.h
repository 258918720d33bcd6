#pragma once

#include "velura_global.h"

#include <QPushButton>

// A push button in the house style (the look comes from the theme's style sheet).
class VELURA_EXPORT CustomPushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CustomPushButton(QWidget *parent = nullptr);
    explicit CustomPushButton(const QString &text, QWidget *parent = nullptr);
};
