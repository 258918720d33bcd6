#include "syssettingstabwidget.h"

#include "app/pages/adminlock.h"
#include "app/pages/passwordprompt.h"
#include "app/global.h"
#include "app/mainwindow.h"
#include "app/update/updatewidget.h"
#include "model/registermap.h"
#include "shell/historystore.h"
#include "transfer/transportdevicelink.h"
#include "ui_syssettingstabwidget.h"
#include "velura/framelessmessagebox.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>

namespace {
// How long the program's own connection gets to let go of the line for an update.
constexpr int kReleaseWaitMs = 5000;
} // namespace

SysSettingsTabWidget::SysSettingsTabWidget(QWidget *parent)
    : BaseWidget(parent), ui(new Ui::SysSettingsTabWidget)
{
    ui->setupUi(this);
    // A firmware update takes the device's connection over: its settings are copied for
    // the update's own link, the program's connection lets go of the line for the
    // update, and is made again afterwards.
    ui->widgetUpdate->setLinkSource([this]() -> std::unique_ptr<UpdateDeviceLink> {
        DeviceSession *device = session();
        if (!device || !device->isOperational())
            return nullptr;
        // The update's writes go into the window's history; its restore marks itself.
        auto link = std::make_unique<TransportDeviceLink>(device->settings());
        if (MainWindow *window = MainWindow::instance())
            link->setJournal(window->history());
        link->setWritePath(QStringLiteral("update"));
        link->setRole(Global::isAdmin() ? QStringLiteral("administrator") : QString());
        link->refuseWrites(Global::writesRefused());
        return link;
    });
    ui->widgetUpdate->setConnectionHooks(
        [this](std::function<void(bool, const QString &)> done) {
            lendConnection(std::move(done));
        },
        [this] { takeConnectionBack(); });
    // Over a serial connection the update uses that connection's port.
    ui->widgetUpdate->setConnectionProbe([this]() -> QString {
        DeviceSession *device = session();
        return device && device->isOperational() ? device->settings().serialPort()
                                                 : QString();
    });
    // Locked until the administrator signs in.
    adminChanged(Global::isAdmin());
}

SysSettingsTabWidget::~SysSettingsTabWidget()
{
    delete ui;
}

void SysSettingsTabWidget::periodicRefresh()
{
    if (ui->widgetUpdate->isVisible())
        ui->widgetUpdate->refreshPortList();
}

void SysSettingsTabWidget::retranslateUi()
{
    ui->retranslateUi(this);
    // The firmware panel is not a page of its own and follows the language from here.
    ui->widgetUpdate->retranslateUi();
    adminChanged(Global::isAdmin());
}

void SysSettingsTabWidget::adminChanged(bool flag)
{
    ui->btnCalibrate->setEnabled(flag);
    ui->btnRestore->setEnabled(flag);
    AdminLock::show(ui->btnCalibrate, !flag);
    AdminLock::show(ui->btnRestore, !flag);
}

void SysSettingsTabWidget::lendConnection(std::function<void(bool, const QString &)> done)
{
    DeviceSession *device = session();
    if (!device || !device->isRunning()) {
        done(true, QString());
        return;
    }
    QPointer<DeviceSession> guard(device);
    m_connectionLent = true;
    device->disconnectDevice();
    // The line is free once the thread has ended; it gets a few seconds for that.
    auto *watch = new QTimer(this);
    watch->setInterval(20);
    const QDeadlineTimer deadline(kReleaseWaitMs);
    connect(watch, &QTimer::timeout, this, [watch, guard, deadline, done] {
        const bool free = guard.isNull() || !guard->isRunning();
        if (!free && !deadline.hasExpired())
            return;
        watch->stop();
        watch->deleteLater();
        done(free, free ? QString()
                        : tr("The connection did not end within %1 s.")
                              .arg(kReleaseWaitMs / 1000));
    });
    watch->start();
}

void SysSettingsTabWidget::takeConnectionBack()
{
    // The program connects again the way it was connected.
    if (!m_connectionLent)
        return;
    m_connectionLent = false;
    if (session())
        session()->reconnect();
}

bool SysSettingsTabWidget::confirmWithPassword(const QString &text,
                                               const QString &informativeText)
{
    PasswordPrompt::Texts texts;
    texts.icon = FramelessMessageBox::Warning;
    texts.title = tr("Warning");
    texts.text = text;
    texts.informative = informativeText;
    texts.failedTitle = tr("Error");
    return PasswordPrompt::ask(this, texts);
}

void SysSettingsTabWidget::on_btnRestart_clicked()
{
    writeRegister(RegisterMap::SoftwareRestart, 1);
}

void SysSettingsTabWidget::on_btnCalibrate_clicked()
{
    if (!Global::isAdmin())
        return;
    if (confirmWithPassword(tr("Product software calibration"),
                            tr("Are you sure to calibrate now?")))
        writeRegister(RegisterMap::SoftwareCalibrate, 1);
}

void SysSettingsTabWidget::on_btnRestore_clicked()
{
    if (!Global::isAdmin())
        return;
    if (confirmWithPassword(tr("Product restore"), tr("Are you sure to restore now?")))
        writeRegister(RegisterMap::RestoreDefaults, 1);
}
