#include "syssettingstabwidget.h"

#include "app/pages/adminlock.h"
#include "app/global.h"
#include "app/update/updatewidget.h"
#include "model/registermap.h"
#include "shell/settingsstore.h"
#include "transfer/transportdevicelink.h"
#include "ui_syssettingstabwidget.h"
#include "velura/framelessmessagebox.h"
#include "velura/passwordstore.h"

#include <QMessageBox>
#include <QPointer>

SysSettingsTabWidget::SysSettingsTabWidget(QWidget *parent)
    : BaseWidget(parent), ui(new Ui::SysSettingsTabWidget)
{
    ui->setupUi(this);
    // A firmware update takes the device's connection over: its settings are copied for
    // the update's own link, and the program's connection ends so the line is free.
    ui->widgetUpdate->setLinkSource(
        [this](std::function<bool()> *released) -> std::unique_ptr<UpdateDeviceLink> {
            DeviceSession *device = session();
            if (!device || !device->isOperational())
                return nullptr;
            auto link = std::make_unique<TransportDeviceLink>(device->settings());
            QPointer<DeviceSession> guard(device);
            m_connectionLent = true;
            device->disconnectDevice();
            *released = [guard] { return guard.isNull() || !guard->isRunning(); };
            return link;
        });
    // Over a serial connection the update uses that connection's port.
    ui->widgetUpdate->setConnectionProbe([this]() -> QString {
        DeviceSession *device = session();
        return device && device->isOperational() ? device->settings().serialPort()
                                                 : QString();
    });
    // Afterwards the program connects again the way it was connected.
    connect(ui->widgetUpdate, &UpdateWidget::linkReleased, this, [this] {
        if (!m_connectionLent)
            return;
        m_connectionLent = false;
        if (session())
            session()->reconnect();
    });
    // Locked until the administrator signs in.
    adminChanged(Global::isAdmin());
}

SysSettingsTabWidget::~SysSettingsTabWidget()
{
    delete ui;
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

bool SysSettingsTabWidget::confirmWithPassword(const QString &text,
                                               const QString &informativeText)
{
    PasswordStore store(SettingsStore::instance()->settings());
    FramelessMessageBox prompt(this);
    prompt.setPasswordStore(&store);
    prompt.setEncryptionMode(true);
    prompt.setIcon(FramelessMessageBox::Warning);
    prompt.setWindowTitle(tr("Warning"));
    prompt.setText(text);
    prompt.setInformativeText(informativeText);
    const int result = prompt.exec();
    if (result == QMessageBox::Yes)
        return true;
    if (result == QMessageBox::Abort) {
        FramelessMessageBox error(this);
        error.setIcon(FramelessMessageBox::Critical);
        error.setWindowTitle(tr("Error"));
        error.setText(tr("Password Error"));
        error.setInformativeText(tr("Please try again!"));
        error.exec();
    }
    return false;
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
