#pragma once

#include "basewidget.h"
#include "registergroup.h"

namespace Ui {
class ZeroFuncTabWidget;
}

// Region 0x09 (homing): starts the three zero operations, edits the homing
// parameters, profile and offset compensation, and selects direction and mode with
// buttons whose LEDs show what the device holds.
class ZeroFuncTabWidget : public BaseWidget
{
    Q_OBJECT

public:
    explicit ZeroFuncTabWidget(QWidget *parent = nullptr);
    ~ZeroFuncTabWidget() override;

public slots:
    void retranslateUi() override;
    void zeroDirection_changed(int direction);
    void zeroMode_changed(int mode);

private slots:
    void on_btnFwdZeroRun_clicked();
    void on_btnRecipZeroRun_clicked();
    void on_btnManualZeroSet_clicked();
    void on_btnZeroParamSet_clicked();
    void on_btnZeroParamRefresh_clicked();
    void on_btnZeroCurvePlanningRefresh_clicked();
    void on_btnZeroCurvePlanningSet_clicked();
    void on_btnZeroOffsetRefresh_clicked();
    void on_btnZeroOffsetSet_clicked();

private:
    Ui::ZeroFuncTabWidget *ui;
    RegisterGroup m_params;
    RegisterGroup m_mode;
    RegisterGroup m_curvePlanning;
    RegisterGroup m_offsets;
    RegisterGroup m_direction;
};
