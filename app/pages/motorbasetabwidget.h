#pragma once

#include "basewidget.h"
#include "registergroup.h"

namespace Ui {
class MotorBaseTabWidget;
}

// Region 0x05: the motor's position limits and window, gear ratio, encoder, speed and
// current parameters, each group with its own Refresh and Set.
class MotorBaseTabWidget : public BaseWidget
{
    Q_OBJECT

public:
    explicit MotorBaseTabWidget(QWidget *parent = nullptr);
    ~MotorBaseTabWidget() override;

public slots:
    void retranslateUi() override;

private slots:
    void on_btnPosParamRefresh_clicked();
    void on_btnPosParamSet_clicked();
    void on_btnGearRatioRefresh_clicked();
    void on_btnGearRatioSet_clicked();
    void on_btnSpdParamRefresh_clicked();
    void on_btnSpdParamSet_clicked();
    void on_btnCurrentParamRefresh_clicked();
    void on_btnCurrentParamSet_clicked();
    void on_btnEncoderRefresh_clicked();
    void on_btnEncoderSet_clicked();

private:
    Ui::MotorBaseTabWidget *ui;
    RegisterGroup m_position;
    RegisterGroup m_gearRatio;
    RegisterGroup m_encoder;
    RegisterGroup m_speed;
    RegisterGroup m_current;
};
