#pragma once

#include "velura_global.h"

#include <QWidget>

// A plain panel that takes the theme's panel background and frame, for grouping
// widgets without a group box title.
class VELURA_EXPORT CustomContainer : public QWidget
{
    Q_OBJECT

public:
    explicit CustomContainer(QWidget *parent = nullptr);
};
