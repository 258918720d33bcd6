#pragma once

#include "app/pages/basewidget.h"

namespace Ui {
class AboutTagWidget;
}

class TarvikDataModel;

// The about page: the connected product's model, ID, serial number, driver and
// hardware versions as the system region holds them, and its stored run count. The
// model is picked from the known models; serial number and hardware version can be
// edited by the administrator only.
class AboutTagWidget : public BaseWidget
{
    Q_OBJECT

public:
    explicit AboutTagWidget(QWidget *parent = nullptr);
    ~AboutTagWidget() override;

    // The product ID as 24 upper-case hexadecimal digits, four per register.
    static QString productIdText(const TarvikDataModel &image);
    // A text block of the system region: its bytes up to the first zero byte.
    static QString registerText(const TarvikDataModel &image, int addr, int count);

    // Applies a read of (addr, num) from this register image.
    void applyRegisters(const TarvikDataModel &image, int addr, int num);

public slots:
    void onSessionRegistered() override;
    void readResult(int id, int addr, int num) override;
    void retranslateUi() override;
    void updateRunCount(int value);
    void showValueDialog();
    void adminChanged(bool flag) override;
    void on_btnProductModelChange_clicked();
    void on_btnRunCountClear_clicked();

protected:
    void forgetReadValues() override;

private:
    // Editing starts from what the device holds: each editor opens only once its
    // field was read in this connection (and the two text fields also need the
    // administrator).
    void updateKnownControls();

    Ui::AboutTagWidget *ui;
};
