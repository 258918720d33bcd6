#pragma once

#include "basewidget.h"

namespace Ui {
class MotionTabWidget;
}

class TarvikDataModel;

// The first control tab: composes one motion command (mode, target position, speed,
// force and slopes) and sends it with Go. The position, speed and force ranges follow
// the device's mapping limits; the fields follow the command registers as read back.
class MotionTabWidget : public BaseWidget
{
    Q_OBJECT

public:
    explicit MotionTabWidget(QWidget *parent = nullptr);
    ~MotionTabWidget() override;

    // The eight words of the motion command block as Go sends them.
    QList<int> motionCommand() const;
    // Applies a read of (addr, num) from this register image.
    void applyRegisters(const TarvikDataModel &image, int addr, int num);

public slots:
    void onThreadRegistered() override;
    void refreshDeviceStateWidget(FSM::MapperState state, QVariantHash args) override;
    void readResult(int id, int addr, int num) override;
    void retranslateUi() override;
    void on_btnGo_clicked();

private:
    static constexpr int GoRefusedMessageMs = 3000;

    void setButtonsEnabled(bool enabled);

    Ui::MotionTabWidget *ui;
    // The device reported its position control mode: the position has a unit.
    bool m_positionUnitShown = false;
};
