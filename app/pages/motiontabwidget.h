#pragma once

#include "basewidget.h"
#include "registergroup.h"

namespace Ui {
class MotionTabWidget;
}

class TarvikDataModel;

// The first control tab: composes one motion command (mode, target position, speed,
// force and slopes) and sends it with Go. The position, speed and force ranges follow
// the device's mapping limits; the fields follow the command registers as read back
// and stay empty until the device has reported them. The jog buttons move the gripper
// by a step from where it is, at the speed and force of the fields.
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
    void onSessionRegistered() override;
    void refreshDeviceStateWidget(DeviceSession::Phase state, QVariantHash args) override;
    void readResult(int id, int addr, int num) override;
    void retranslateUi() override;
    void on_btnGo_clicked();
    void on_btnJogBack_clicked();
    void on_btnJogForward_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static constexpr int GoRefusedMessageMs = 3000;
    static constexpr int DefaultJogStep = 1;

    void setOperational(bool operational);
    // False, with the hint beside the button, when the drive is known to be off.
    bool driveReady(QWidget *button);
    void refuse(QWidget *button, const QString &text);
    void jog(QWidget *button, int direction);

    Ui::MotionTabWidget *ui;
    // The command block as the device holds it: mode, position, speed, force, slopes.
    RegisterGroup m_command;
    bool m_operational = false;
    // The gripper's position was read in this connection; a jog starts from it.
    bool m_actualKnown = false;
    // The device reported its position control mode: the position has a unit.
    bool m_positionUnitShown = false;
};
