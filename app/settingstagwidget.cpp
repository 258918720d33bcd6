#include "settingstagwidget.h"

#include "app/pages/alarmsettingstabwidget.h"
#include "app/pages/basecontroltabwidget.h"
#include "app/pages/communisettingstabwidget.h"
#include "app/pages/curveplantabwidget.h"
#include "app/pages/digitaliotabwidget.h"
#include "app/pages/motorbasetabwidget.h"
#include "app/pages/pidtabwidget.h"
#include "app/pages/syssettingstabwidget.h"
#include "app/pages/zerofunctabwidget.h"
#include "app/update/updatewidget.h"
#include "ui_settingstagwidget.h"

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
        {"tabBaseControl", QT_TR_NOOP("0x01 Base Control"),
         [](QWidget *p) { return new BaseControlTabWidget(p); }},
        {"tabMultiPos", QT_TR_NOOP("0x02 Multi Pos"), plain},
        {"tabDigitalIO", QT_TR_NOOP("0x03 Digital I/O"),
         [](QWidget *p) { return new DigitalIOTabWidget(p); }},
        {"tabMonitor", QT_TR_NOOP("0x04 Monitor"), plain},
        {"tabMotorBase", QT_TR_NOOP("0x05 Motor Base"),
         [](QWidget *p) { return new MotorBaseTabWidget(p); }},
        {"tabAlarmSettings", QT_TR_NOOP("0x06 Alarm Config"),
         [](QWidget *p) { return new AlarmSettingsTabWidget(p); }},
        {"tabPIDGain", QT_TR_NOOP("0x07 PID Gain"),
         [](QWidget *p) { return new PIDTabWidget(p); }},
        {"tabCurvePlan", QT_TR_NOOP("0x08 Curve Plan"),
         [](QWidget *p) { return new CurvePlanTabWidget(p); }},
        {"tabZeroFunc", QT_TR_NOOP("0x09 Zero Func"),
         [](QWidget *p) { return new ZeroFuncTabWidget(p); }},
        {"tabCommuni", QT_TR_NOOP("0x0A Communi."),
         [](QWidget *p) { return new CommuniSettingsTabWidget(p); }},
        {"tabSystem", QT_TR_NOOP("0x0B System"),
         [](QWidget *p) { return new SysSettingsTabWidget(p); }},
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
    auto *update = findChild<UpdateWidget *>(QStringLiteral("widgetUpdate"));
    if (update && update->isVisible())
        update->refreshPortList();
}

void SettingsTagWidget::retranslateUi()
{
    ui->retranslateUi(this);
    for (const Tab &t : qAsConst(m_tabs)) {
        const int index = ui->tabWidgetSettings->indexOf(t.page);
        if (index >= 0)
            ui->tabWidgetSettings->setTabText(index, tr(t.text));
    }
}
