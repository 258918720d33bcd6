#include "settingstagwidget.h"

#include "app/pages/alarmsettingstabwidget.h"
#include "app/pages/basecontroltabwidget.h"
#include "app/pages/communisettingstabwidget.h"
#include "app/pages/curveplantabwidget.h"
#include "app/pages/digitaliotabwidget.h"
#include "app/pages/motorbasetabwidget.h"
#include "app/pages/pidtabwidget.h"
#include "app/update/syssettingstabwidget.h"
#include "app/pages/zerofunctabwidget.h"
#include "model/registertable.h"
#include "ui_settingstagwidget.h"

#include <QCoreApplication>

#include <functional>

SettingsTagWidget::SettingsTagWidget(QWidget *parent)
    : BaseWidget(parent), ui(new Ui::SettingsTagWidget)
{
    ui->setupUi(this);
    using Make = std::function<QWidget *(QWidget *)>;
    auto plain = [](QWidget *parent) { return new QWidget(parent); };
    const struct {
        const char *object;
        const char *text;
        Make make;
    } tabs[] = {
        {"tabBaseControl", RegisterTable::kRegions[0].tabTitle,
         [](QWidget *p) { return new BaseControlTabWidget(p); }},
        {"tabMultiPos", RegisterTable::kRegions[1].tabTitle, plain},
        {"tabDigitalIO", RegisterTable::kRegions[2].tabTitle,
         [](QWidget *p) { return new DigitalIOTabWidget(p); }},
        {"tabMonitor", RegisterTable::kRegions[3].tabTitle, plain},
        {"tabMotorBase", RegisterTable::kRegions[4].tabTitle,
         [](QWidget *p) { return new MotorBaseTabWidget(p); }},
        {"tabAlarmSettings", RegisterTable::kRegions[5].tabTitle,
         [](QWidget *p) { return new AlarmSettingsTabWidget(p); }},
        {"tabPIDGain", RegisterTable::kRegions[6].tabTitle,
         [](QWidget *p) { return new PIDTabWidget(p); }},
        {"tabCurvePlan", RegisterTable::kRegions[7].tabTitle,
         [](QWidget *p) { return new CurvePlanTabWidget(p); }},
        {"tabZeroFunc", RegisterTable::kRegions[8].tabTitle,
         [](QWidget *p) { return new ZeroFuncTabWidget(p); }},
        {"tabCommuni", RegisterTable::kRegions[9].tabTitle,
         [](QWidget *p) { return new CommuniSettingsTabWidget(p); }},
        {"tabSystem", RegisterTable::kRegions[10].tabTitle,
         [this](QWidget *p) { return m_system = new SysSettingsTabWidget(p); }},
    };
    for (const auto &t : tabs) {
        QWidget *page = t.make(this);
        page->setObjectName(QLatin1String(t.object));
        m_tabs.append({page, t.text});
        ui->tabWidgetSettings->addTab(page, QString());
    }
    retranslateUi();
    ui->tabWidgetSettings->setCurrentWidget(m_tabs.first().page);
    for (const char *removed : {"tabMultiPos", "tabMonitor"}) {
        QWidget *page = findChild<QWidget *>(QLatin1String(removed));
        ui->tabWidgetSettings->removeTab(ui->tabWidgetSettings->indexOf(page));
        page->hide();
    }
}

SettingsTagWidget::~SettingsTagWidget()
{
    delete ui;
}

void SettingsTagWidget::periodicRefresh()
{
    // The firmware panel lists serial ports; keep that list current while it is seen.
    if (m_system)
        m_system->periodicRefresh();
}

void SettingsTagWidget::retranslateUi()
{
    ui->retranslateUi(this);
    for (const Tab &t : qAsConst(m_tabs)) {
        const int index = ui->tabWidgetSettings->indexOf(t.page);
        if (index >= 0)
            ui->tabWidgetSettings->setTabText(
                index, QCoreApplication::translate("RegisterTable", t.text));
    }
}
