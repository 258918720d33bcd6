#pragma once

#include "app/pages/basewidget.h"

#include <QList>

class SysSettingsTabWidget;

namespace Ui {
class SettingsTagWidget;
}

// The settings page: one tab per register region. Regions 0x02 and 0x04 are shown
// elsewhere (multi-position tab, side panel and charts), so their tabs are removed.
class SettingsTagWidget : public BaseWidget
{
    Q_OBJECT

public:
    explicit SettingsTagWidget(QWidget *parent = nullptr);
    ~SettingsTagWidget() override;

    // Called every 200 ms while no device runs and this page is visible.
    void periodicRefresh();

public slots:
    void retranslateUi() override;

private:
    struct Tab {
        QWidget *page;
        const char *text;
    };
    Ui::SettingsTagWidget *ui;
    QList<Tab> m_tabs;
    SysSettingsTabWidget *m_system = nullptr;
};
