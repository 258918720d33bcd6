#pragma once

#include "app/pages/basewidget.h"

namespace Ui {
class ControlTagWidget;
}

// The control page: the motion tab and the multi-position tab, which the user may
// reorder by dragging.
class ControlTagWidget : public BaseWidget
{
    Q_OBJECT

public:
    explicit ControlTagWidget(QWidget *parent = nullptr);
    ~ControlTagWidget() override;

public slots:
    void retranslateUi() override;

private:
    Ui::ControlTagWidget *ui;
    QWidget *m_motion;
    QWidget *m_multiPos;
};
