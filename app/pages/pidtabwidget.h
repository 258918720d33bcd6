#pragma once

#include "basewidget.h"
#include "registergroup.h"

#include <QMap>

namespace Ui {
class PIDTabWidget;
}

// Region 0x07: the gains and limits of the five control loops, one loop per Refresh
// or Set. Changing them is reserved for the administrator; reading is open to all.
class PIDTabWidget : public BaseWidget
{
    Q_OBJECT

public:
    explicit PIDTabWidget(QWidget *parent = nullptr);
    ~PIDTabWidget() override;

public slots:
    void retranslateUi() override;
    void adminChanged(bool flag) override;
    // first: the loop's first register.
    void PID_Set_clicked(int first);
    void PID_Refresh_clicked(int first);

private:
    Ui::PIDTabWidget *ui;
    QMap<int, RegisterGroup> m_loops;
};
