#pragma once

#include "basewidget.h"
#include "registergroup.h"

namespace Ui {
class AlarmSettingsTabWidget;
}

// Region 0x06: the nine alarm thresholds, read and written as one block.
class AlarmSettingsTabWidget : public BaseWidget
{
    Q_OBJECT

public:
    explicit AlarmSettingsTabWidget(QWidget *parent = nullptr);
    ~AlarmSettingsTabWidget() override;

public slots:
    void retranslateUi() override;

private slots:
    void on_btnAlarmSettingSet_clicked();
    void on_btnAlarmSettingRefresh_clicked();

private:
    Ui::AlarmSettingsTabWidget *ui;
    RegisterGroup m_thresholds;
};
