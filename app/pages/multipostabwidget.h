#pragma once

#include "basewidget.h"

namespace Ui {
class MultiPosTabWidget;
}

class TarvikDataModel;

// The second control tab: the device's sixteen-point program in an editable table,
// the program settings, the running status, and Run and Stop. A table row can also be
// taught in a dialog or run on its own as one motion command.
class MultiPosTabWidget : public BaseWidget
{
    Q_OBJECT

public:
    explicit MultiPosTabWidget(QWidget *parent = nullptr);
    ~MultiPosTabWidget() override;

    int runMode() const { return m_runMode; }
    // Applies a read of (addr, num) from this register image.
    void applyRegisters(const TarvikDataModel &image, int addr, int num);

public slots:
    void onSessionRegistered() override;
    void refreshDeviceStateWidget(DeviceSession::Phase state, QVariantHash args) override;
    void stateChanged(DeviceSession::LinkState state) override;
    void readResult(int id, int addr, int num) override;
    void retranslateUi() override;
    void showValueDialog();
    void onTabFuncTeach(int idx);
    void onTabFuncRun(int idx);
    void on_btnMultiPosRun_clicked();
    void on_btnMultiPosStop_clicked();

protected:
    void forgetReadValues() override;

private:
    // Fields open their editor, and Teach its dialog, only once what they start from
    // was read in this connection.
    void updateKnownControls();
    bool teachValuesKnown() const;
    void setButtonsEnabled(bool enabled);
    void showRunMode(int mode);
    const TarvikDataModel *image() const;

    Ui::MultiPosTabWidget *ui;
    int m_runMode = 0;
};
