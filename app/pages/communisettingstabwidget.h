#pragma once

#include "basewidget.h"
#include "registergroup.h"

namespace Ui {
class CommuniSettingsTabWidget;
}

// Region 0x0A: the device's own Modbus settings. Only the slave ID and the baud rate
// are written; the program's connection settings are left alone, so after a change
// the user connects again with matching ones.
class CommuniSettingsTabWidget : public BaseWidget
{
    Q_OBJECT

public:
    explicit CommuniSettingsTabWidget(QWidget *parent = nullptr);
    ~CommuniSettingsTabWidget() override;

public slots:
    void retranslateUi() override;

private slots:
    void on_btnModbusConfigSet_clicked();
    void on_btnModbusConfigRefresh_clicked();

private:
    static QString dataFormatText(int code);

    Ui::CommuniSettingsTabWidget *ui;
    RegisterGroup m_config;
};
