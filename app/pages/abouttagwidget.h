#pragma once

#include "basewidget.h"

// The about page: the connected product's identity and versions.
class AboutTagWidget : public BaseWidget
{
    Q_OBJECT

public:
    explicit AboutTagWidget(QWidget *parent = nullptr);
};
