#pragma once

#include "basewidget.h"

namespace Ui {
class MonitorWidget;
}

class DynamicLineChart;
class TarvikDataModel;

// The monitor dock: live strip charts of the actual position, speed and current with
// their read-outs. Points arrive with every poll of the live registers; the axis
// ranges follow the device's limits when those are read.
class MonitorWidget : public BaseWidget
{
    Q_OBJECT

public:
    explicit MonitorWidget(QWidget *parent = nullptr);
    ~MonitorWidget() override;

    DynamicLineChart *positionChart() const { return m_positionChart; }
    DynamicLineChart *speedChart() const { return m_speedChart; }
    DynamicLineChart *currentChart() const { return m_currentChart; }

    // Applies a read of (addr, num) from this register image; readResult() does the
    // same with the image of the connection.
    void applyRegisters(const TarvikDataModel &image, int addr, int num);

public slots:
    void onSessionRegistered() override;
    void readResult(int id, int addr, int num) override;
    void refreshDeviceStateWidget(DeviceSession::Phase state, QVariantHash args) override;
    void retranslateUi() override;
    void chartClear();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void setAxisTitles();
    void applyTheme(int theme);
    void setChartsLive(bool live);

    DynamicLineChart *m_positionChart;
    DynamicLineChart *m_speedChart;
    DynamicLineChart *m_currentChart;
    Ui::MonitorWidget *ui;
};
