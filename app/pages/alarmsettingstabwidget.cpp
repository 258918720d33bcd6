#include "alarmsettingstabwidget.h"
#include "ui_alarmsettingstabwidget.h"

#include "model/registermap.h"

AlarmSettingsTabWidget::AlarmSettingsTabWidget(QWidget *parent)
    : BaseWidget(parent), ui(new Ui::AlarmSettingsTabWidget)
{
    ui->setupUi(this);
    // The temperatures are signed in the register map, so 0xFE0C shows as -500.
    m_thresholds = RegisterGroup(RegisterMap::OverLimitMin);
    m_thresholds.spin(ui->sBoxOverLimitMin)
        .spin(ui->sBoxOverLimitMax)
        .spin(ui->sBoxOverSpdThrd)
        .spin(ui->sBoxOverCurThrd)
        .spin(ui->sBoxCurvePlanningThrd)
        .spin(ui->sBoxUnderTempThrd)
        .spin(ui->sBoxOverTempThrd)
        .spin(ui->sBoxUnderVoltageThrd)
        .spin(ui->sBoxOverVoltageThrd);
    bindGroup(&m_thresholds, ui->btnAlarmSettingSet);
}

AlarmSettingsTabWidget::~AlarmSettingsTabWidget()
{
    delete ui;
}



void AlarmSettingsTabWidget::retranslateUi()
{
    ui->retranslateUi(this);
}

void AlarmSettingsTabWidget::on_btnAlarmSettingSet_clicked()
{
    m_thresholds.set(this);
}

void AlarmSettingsTabWidget::on_btnAlarmSettingRefresh_clicked()
{
    m_thresholds.refresh(this);
}
