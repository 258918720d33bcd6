#pragma once

#include "basewidget.h"

// The advanced page: chart reading, language, boot flag and the reciprocating motion.
class AdvancedTagWidget : public BaseWidget
{
    Q_OBJECT

public:
    explicit AdvancedTagWidget(QWidget *parent = nullptr);

signals:
    void chartRead(bool flag, int cycle);
    void chartClear();
};
