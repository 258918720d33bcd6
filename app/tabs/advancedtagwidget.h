#pragma once

#include "app/pages/basewidget.h"

namespace Ui {
class AdvancedTagWidget;
}

class CustomCheckBox;
class RecipMotionThread;

// The advanced page: the reciprocating motion test, switching the live-register poll
// on and off with its read cycle, clearing the charts, the UI language and the boot
// animation setting. The motion is paced by its own thread; every move is written
// here, in the GUI thread, from the register image.
class AdvancedTagWidget : public BaseWidget
{
    Q_OBJECT

public:
    explicit AdvancedTagWidget(QWidget *parent = nullptr);
    ~AdvancedTagWidget() override;

    RecipMotionThread *motionThread() const { return m_motion; }
    bool isChartReading() const { return m_chartReading; }
    bool isRecipRunning() const { return m_recipRunning; }

    // The eight words of the motion command block that sends the gripper to the
    // mapped maximum (forward) or minimum (reverse) position, with mode, speed,
    // force and slopes as the register image holds them. Empty without an image.
    QList<int> moveCommand(bool forward) const;

signals:
    void chartRead(bool flag, int cycle);
    void chartClear();
    // The stored run count of the connected product after a recorded run.
    void runCountChanged(int value);

public slots:
    void onSessionRegistered() override;
    void receiveDeviceState(DeviceSession::Phase state, QVariantHash args) override;
    void refreshDeviceStateWidget(DeviceSession::Phase state, QVariantHash args) override;
    void retranslateUi() override;
    void adminChanged(bool flag) override;
    void recipMotionStarted();
    void recipMotionFinished();
    void on_btnChartRead_clicked();
    void on_btnChartClear_clicked();
    void on_btnRecipMotionRun_clicked();
    void on_btnLanguageSet_clicked();
    void on_checkBoxBootAnimation_clicked();

protected:
    void closeEvent(QCloseEvent *event) override;
    void forgetReadValues() override;

private:
    // The moves write the motion command and the mapping limits as read from the
    // device; Run is offered only once all of them were read in this connection (or
    // while running, to stop).
    bool moveValuesKnown() const;
    void retranslateSignIn();
    void updateRunButton();
    void moveForward();
    void moveBack();
    // Stops the motion and, when "Record Data" is ticked, adds the moves of the run
    // to the connected product's stored count.
    void endMotion();

    Ui::AdvancedTagWidget *ui;
    CustomCheckBox *m_signInCheck = nullptr;
    RecipMotionThread *m_motion;
    bool m_chartReading = true;
    bool m_recipRunning = false;
    // The product the running motion moves, as read when it started; its moves are
    // recorded for it even when the connection ends first.
    QString m_runProductId;
};
