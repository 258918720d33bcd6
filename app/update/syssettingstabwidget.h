#pragma once

#include "app/pages/basewidget.h"

#include <functional>

namespace Ui {
class SysSettingsTabWidget;
}

// Region 0x0B: the device's restart, calibration and restore commands, and the hosts
// of the configuration file panel and the firmware update page. Calibration and
// restore are administrator commands behind a password prompt.
class SysSettingsTabWidget : public BaseWidget
{
    Q_OBJECT

public:
    explicit SysSettingsTabWidget(QWidget *parent = nullptr);
    ~SysSettingsTabWidget() override;

    // Keeps the update panel's port list current while the panel is seen.
    void periodicRefresh();

public slots:
    void retranslateUi() override;
    void adminChanged(bool flag) override;

private slots:
    void on_btnRestart_clicked();
    void on_btnCalibrate_clicked();
    void on_btnRestore_clicked();

private:
    // Asks for the administrator password; true when it was given correctly. A wrong
    // password is reported, a cancelled prompt is silent.
    bool confirmWithPassword(const QString &text, const QString &informativeText);
    // The firmware update's hooks: the program's connection ends so the update can use
    // the line (done once it is free), and is made again afterwards.
    void lendConnection(std::function<void(bool, const QString &)> done);
    void takeConnectionBack();

    Ui::SysSettingsTabWidget *ui;
    // The program's connection was ended for a firmware update and is to be made again.
    bool m_connectionLent = false;
};
