#pragma once

#include "basewidget.h"
#include "registergroup.h"

namespace Ui {
class CurvePlanTabWidget;
}

// Region 0x08: the motion profile type and its acceleration, deceleration and jerk
// limits, read and written as one block.
class CurvePlanTabWidget : public BaseWidget
{
    Q_OBJECT

public:
    explicit CurvePlanTabWidget(QWidget *parent = nullptr);
    ~CurvePlanTabWidget() override;

public slots:
    void retranslateUi() override;

private slots:
    void on_btnCurvePlanRefresh_clicked();
    void on_btnCurvePlanSet_clicked();

private:
    Ui::CurvePlanTabWidget *ui;
    RegisterGroup m_curvePlan;
};
