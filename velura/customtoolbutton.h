#pragma once

#include "velura_global.h"

#include <QToolButton>

// A tool button in the house style.
class VELURA_EXPORT CustomToolButton : public QToolButton
{
    Q_OBJECT

public:
    explicit CustomToolButton(QWidget *parent = nullptr);
};
