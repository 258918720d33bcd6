#pragma once

#include "basewidget.h"
#include "registergroup.h"

namespace Ui {
class DigitalIOTabWidget;
}

class CustomDoubleClickLineEdit;

// Region 0x03: who controls the device, the input filter window and the function and
// active logic of the eight inputs and eight outputs. Codes are shown as words and
// edited in the value dialog; the input and output fields open it only for the
// administrator.
class DigitalIOTabWidget : public BaseWidget
{
    Q_OBJECT

public:
    explicit DigitalIOTabWidget(QWidget *parent = nullptr);
    ~DigitalIOTabWidget() override;

public slots:
    void retranslateUi() override;
    void showValueDialog();
    void adminChanged(bool flag) override;

private slots:
    void on_btnDIOParamSet_clicked();
    void on_btnDIOParamRefresh_clicked();

private:
    CustomDoubleClickLineEdit *field(const QString &name, int n) const;
    QList<CustomDoubleClickLineEdit *> ioFields() const;

    Ui::DigitalIOTabWidget *ui;
    // The whole region block that Refresh reads and the fields show.
    RegisterGroup m_block;
    // The window time, the only value written with Set.
    RegisterGroup m_params;
    int m_modeAddr = -1;
    int m_diFirst = -1;
    int m_doFirst = -1;
};
