#pragma once

#include "basewidget.h"
#include "registergroup.h"

namespace Ui {
class BaseControlTabWidget;
}

class QButtonGroup;

// Region 0x01: position control mode, the power-on switches, the built-in demo, and
// the immediate direction, movement and lock-rotor settings chosen by buttons whose
// LEDs show what the device holds.
class BaseControlTabWidget : public BaseWidget
{
    Q_OBJECT

public:
    explicit BaseControlTabWidget(QWidget *parent = nullptr);
    ~BaseControlTabWidget() override;

public slots:
    void retranslateUi() override;
    void motorDirection_changed(int direction);
    void motorMovementMode_changed(int mode);
    void motorLockedRotorHandeler_changed(int mode);

private slots:
    void on_btnBaseParamRefresh_clicked();
    void on_btnBaseParamSet_clicked();
    void on_btnPowerOnSwitchRefresh_clicked();
    void on_btnPowerOnSwitchSet_clicked();
    void on_btnBuildInDemoRefresh_clicked();
    void on_btnBuildInDemoSet_clicked();

private:
    void pairUp(QAbstractButton *enable, QAbstractButton *disable);

    Ui::BaseControlTabWidget *ui;
    RegisterGroup m_baseParam;
    RegisterGroup m_powerOnSwitch;
    RegisterGroup m_buildInDemo;
    RegisterGroup m_direction;
    RegisterGroup m_movementMode;
    RegisterGroup m_lockRotor;
};
