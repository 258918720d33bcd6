#include "connecttagwidget.h"

#include "app/connect/diagnosedialog.h"
#include "app/connect/cansettingswidget.h"
#include "app/connect/finddeviceswidget.h"
#include "app/serialportscanner.h"
#include "comm/rtuconnectparam.h"
#include "model/doctortarget.h"
#include "app/connect/modbusrtuwidget.h"
#include "app/connect/networksettingswidget.h"
#include "shell/settingsstore.h"
#include "ui_connecttagwidget.h"
#include "app/connect/virtualgripperwidget.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

ConnectTagWidget::ConnectTagWidget(QWidget *parent)
    : BaseWidget(parent), ui(new Ui::ConnectTagWidget)
{
    ui->setupUi(this);
    m_canPage = new CanSettingsWidget(ui->sWidgetConnectSettings);
    m_canPage->setObjectName(QStringLiteral("pageCAN"));
    ui->sWidgetConnectSettings->addWidget(m_canPage);
    ui->cBoxConnectMode->addItem(QStringLiteral("Modbus RTU"), ModeModbusRTU);
    ui->cBoxConnectMode->addItem(QStringLiteral("Modbus TCP"), ModeModbusTCP);
    ui->cBoxConnectMode->addItem(QStringLiteral("Modbus ROT"), ModeModbusROT);
    ui->cBoxConnectMode->addItem(QStringLiteral("CAN"), ModeCAN);
    ui->cBoxConnectMode->addItem(tr("Virtual Gripper"), ModeVirtualGripper);
    ui->cBoxConnectMode->setCurrentIndex(0);
    ui->sWidgetConnectSettings->setCurrentWidget(ui->pageModbusRTU);
    ui->pageModbusROT->setKind(SessionSettings::Rot);
    // The search sits below the settings of the chosen mode and asks on its line.
    m_find = new FindDevicesWidget(ui->scrollAreaWidgetContents);
    auto *column = qobject_cast<QVBoxLayout *>(ui->scrollAreaWidgetContents->layout());
    column->insertWidget(column->indexOf(ui->sWidgetConnectSettings) + 1, m_find);
    m_firstStartNote = new QLabel(ui->scrollAreaWidgetContents);
    m_firstStartNote->setObjectName(QStringLiteral("labelFirstStart"));
    m_firstStartNote->setWordWrap(true);
    m_firstStartNote->hide();
    column->insertWidget(column->indexOf(ui->sWidgetConnectSettings), m_firstStartNote);
    m_find->setSettingsSource([this](SessionSettings *settings, QString *why) {
        return searchSettings(settings, why);
    });
    m_find->setRangeSource([this] { return deviceRange(); });
    // A search's line and what it found are kept as a connection's settings are.
    connect(m_find, &FindDevicesWidget::finished, this, &ConnectTagWidget::saveSettings);
    connect(m_find, &FindDevicesWidget::deviceChosen, this, &ConnectTagWidget::useFoundDevice);
    restoreSettings();
    retranslateUi();
}

namespace {
const QString kConnectionGroup = QStringLiteral("Connection");
const QString kModeKey = QStringLiteral("mode");

bool selectData(QComboBox *box, const QVariant &data)
{
    const int index = box ? box->findData(data) : -1;
    if (index >= 0)
        box->setCurrentIndex(index);
    return index >= 0;
}
} // namespace

// The connection used last, as the next start offers it.
void ConnectTagWidget::saveSettings()
{
    QSettings *settings = SettingsStore::instance()->settings();
    settings->beginGroup(kConnectionGroup);
    settings->setValue(kModeKey, ui->cBoxConnectMode->currentData());
    for (int mode : {ModeModbusRTU, ModeModbusTCP, ModeModbusROT, ModeVirtualGripper}) {
        if (TransportSettingsWidget *page = settingsPage(mode))
            page->saveSettings(settings);
    }
    m_find->saveSettings(settings);
    settings->endGroup();
    settings->sync();
}

void ConnectTagWidget::restoreSettings()
{
    QSettings *settings = SettingsStore::instance()->settings();
    // Nothing stored yet: the first start of the program for this user.
    m_firstStart = !settings->childGroups().contains(kConnectionGroup);
    if (m_firstStart) {
        proposeFirstConnection();
        return;
    }
    settings->beginGroup(kConnectionGroup);
    m_find->restoreSettings(settings);
    for (int mode : {ModeModbusRTU, ModeModbusTCP, ModeModbusROT, ModeVirtualGripper}) {
        if (TransportSettingsWidget *page = settingsPage(mode))
            page->restoreSettings(settings);
    }
    const int index = ui->cBoxConnectMode->findData(settings->value(kModeKey));
    if (index >= 0)
        ui->cBoxConnectMode->setCurrentIndex(index);
    settings->endGroup();
}

// A first start offers what is there: a USB serial adapter under its stable name (the
// link in the identity folder, which stays with the adapter when ttyUSB numbers move),
// or the virtual gripper when no adapter is plugged in. A built-in port such as ttyS0
// rarely has a gripper behind it.
void ConnectTagWidget::proposeFirstConnection()
{
    QStringList adapters;
    const QString byId = SerialPortScanner::byIdDirectory();
    if (!byId.isEmpty()) {
        const QFileInfoList links = QDir(byId).entryInfoList(
            QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &link : links)
            if (link.isSymLink() && !link.canonicalFilePath().isEmpty())
                adapters << link.absoluteFilePath();
    }
    if (adapters.isEmpty()) {
        selectData(ui->cBoxConnectMode, ModeVirtualGripper);
        return;
    }
    m_proposedPort = adapters.first();
    selectData(ui->cBoxConnectMode, ModeModbusRTU);
    // At the device's factory line settings, which the parameters' defaults are.
    RTUConnectParam p;
    p.portName = m_proposedPort;
    SessionSettings settings;
    settings.link = SessionSettings::Rtu;
    settings.param = QVariant::fromValue(p);
    settings.deviceId = 1;
    ui->pageModbusRTU->showSettings(settings);
}

ConnectTagWidget::~ConnectTagWidget()
{
    delete ui;
}

TransportSettingsWidget *ConnectTagWidget::settingsPage(int mode) const
{
    switch (mode) {
    case ModeModbusRTU:
        return ui->pageModbusRTU;
    case ModeModbusTCP:
        return ui->pageModbusTCP;
    case ModeModbusROT:
        return ui->pageModbusROT;
    case ModeVirtualGripper:
        return ui->pageVirtualGripper;
    case ModeCAN:
        return m_canPage;
    default:
        return nullptr;
    }
}

void ConnectTagWidget::on_cBoxConnectMode_currentIndexChanged(int index)
{
    const int mode = ui->cBoxConnectMode->itemData(index).toInt();
    if (TransportSettingsWidget *page = settingsPage(mode))
        ui->sWidgetConnectSettings->setCurrentWidget(page);
    updateDiagnoseButton(session() && session()->isRunning());
    emit connectAvailableChanged(isConnectAvailable());
}

bool ConnectTagWidget::isConnectAvailable() const
{
    const TransportSettingsWidget *page = settingsPage(ui->cBoxConnectMode->currentData().toInt());
    return page && page->canConnect();
}

SessionSettings ConnectTagWidget::currentSettings() const
{
    SessionSettings settings;
    TransportSettingsWidget *page = settingsPage(ui->cBoxConnectMode->currentData().toInt());
    if (!page || !page->canConnect() || !page->sessionSettings(&settings, false))
        return SessionSettings();
    return settings;
}

void ConnectTagWidget::onSessionRegistered()
{
    connect(session(), &DeviceSession::phaseChanged, this,
            &ConnectTagWidget::receiveDeviceState);
    // The network pages lock their own inputs while the transport is connected.
    for (BaseWidget *page : {static_cast<BaseWidget *>(ui->pageModbusTCP),
                             static_cast<BaseWidget *>(ui->pageModbusROT)})
        connect(session(), &DeviceSession::linkStateChanged, page, &BaseWidget::stateChanged);
    // Each page of the stack shows the phase it cares about (the serial page forgets
    // its port at the end of a run).
    for (int mode : {ModeModbusRTU, ModeModbusTCP, ModeModbusROT, ModeVirtualGripper}) {
        if (TransportSettingsWidget *page = settingsPage(mode))
            connect(session(), &DeviceSession::phaseChanged, page,
                    &BaseWidget::receiveDeviceState);
    }
}

bool ConnectTagWidget::searchSettings(SessionSettings *settings, QString *why)
{
    TransportSettingsWidget *page = settingsPage(ui->cBoxConnectMode->currentData().toInt());
    if (session() && session()->isRunning()) {
        *why = tr("The connection uses the line: disconnect to search it.");
        return false;
    }
    if (!page || !page->prepareSearch(why))
        return false;
    return page->sessionSettings(settings, false);
}

QList<int> ConnectTagWidget::deviceRange() const
{
    QList<int> ids;
    for (int id : currentSettings().addressedIds())
        if (id >= 1 && id <= 247)
            ids << id;
    return ids;
}

void ConnectTagWidget::useFoundDevice(int id)
{
    TransportSettingsWidget *page = settingsPage(ui->cBoxConnectMode->currentData().toInt());
    auto *box = page ? page->findChild<QSpinBox *>(QStringLiteral("sBoxDeviceID")) : nullptr;
    if (box && box->isEnabled() && !box->isReadOnly())
        box->setValue(id);
}

void ConnectTagWidget::connectHandler()
{
    const int mode = ui->cBoxConnectMode->currentData().toInt();
    TransportSettingsWidget *page = settingsPage(mode);
    if (!session() || !page || !page->canConnect() || !session()->canConnect())
        return;
    // The connection needs the line to itself.
    m_find->cancelAndWait();
    saveSettings();
    SessionSettings settings;
    if (!page->sessionSettings(&settings, true))
        return;
    session()->connectDevice(settings);
}

bool ConnectTagWidget::doctorTarget(DoctorTarget *target) const
{
    const int mode = ui->cBoxConnectMode->currentData().toInt();
    if (mode != ModeModbusRTU && mode != ModeModbusTCP && mode != ModeModbusROT)
        return false;
    return DoctorTarget::fromSession(currentSettings(), target);
}

void ConnectTagWidget::applyDoctorSettings(const DoctorTarget &target)
{
    const SessionSettings settings = target.toSession();
    const int mode = settings.link == SessionSettings::Rtu   ? ModeModbusRTU
                     : settings.link == SessionSettings::Tcp ? ModeModbusTCP
                                                             : ModeModbusROT;
    selectData(ui->cBoxConnectMode, mode);
    if (TransportSettingsWidget *page = settingsPage(mode))
        page->showSettings(settings);
}

void ConnectTagWidget::updateDiagnoseButton(bool connectionBusy)
{
    // The doctor checks serial lines and hosts, not the built-in virtual device, and
    // needs the port to itself.
    const int mode = ui->cBoxConnectMode->currentData().toInt();
    const bool checkable = mode == ModeModbusRTU || mode == ModeModbusTCP
                           || mode == ModeModbusROT;
    ui->btnDiagnose->setEnabled(checkable && !connectionBusy);
}

void ConnectTagWidget::on_btnDiagnose_clicked()
{
    DoctorTarget target;
    // The doctor needs the port to itself: not while a connection is made or running.
    if ((session() && session()->isRunning()) || !doctorTarget(&target))
        return;
    m_find->cancelAndWait();
    auto *dialog = new DiagnoseDialog(target, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &DiagnoseDialog::applyRequested, this,
            &ConnectTagWidget::applyDoctorSettings);
    dialog->open();
}

void ConnectTagWidget::refreshDeviceStateWidget(DeviceSession::Phase state, QVariantHash)
{
    if (state != DeviceSession::Connecting && state != DeviceSession::Ended)
        return;
    const bool enable = state == DeviceSession::Ended;
    // At QUIT the thread is on its way out: the port is free again.
    updateDiagnoseButton(!enable);
    m_find->setLineBusy(!enable);
    for (QComboBox *c : findChildren<QComboBox *>())
        c->setEnabled(enable);
    for (QSpinBox *s : findChildren<QSpinBox *>())
        s->setEnabled(enable);
    // The device id belongs to the connection: the image and every page show that
    // device. It is also read-only, since a network page enables its fields again
    // whenever its socket closes, and it shows the id in use (a reconnect may run
    // with the id of the run before).
    const QString idName = QStringLiteral("sBoxDeviceID");
    for (QSpinBox *s : findChildren<QSpinBox *>(idName))
        s->setReadOnly(!enable);
    if (!enable && session()) {
        const SessionSettings inUse = session()->settings();
        TransportSettingsWidget *page = settingsPage(ui->cBoxConnectMode->currentData().toInt());
        SessionSettings shown;
        QSpinBox *id = page ? page->findChild<QSpinBox *>(idName) : nullptr;
        if (id && page->sessionSettings(&shown, false) && shown.link == inUse.link)
            id->setValue(inUse.deviceId);
    }
    // Broadcast keeps the serial device count locked even when unlocked.
    if (enable && ui->pageModbusRTU->findChild<QSpinBox *>(QStringLiteral("sBoxDeviceID"))
                          ->value() == 0)
        ui->pageModbusRTU->findChild<QSpinBox *>(QStringLiteral("sBoxDeviceNum"))
            ->setEnabled(false);
}

void ConnectTagWidget::periodicRefresh()
{
    if (ui->pageModbusRTU->isVisible())
        ui->pageModbusRTU->scanPorts();
}

void ConnectTagWidget::retranslateUi()
{
    ui->retranslateUi(this);
    ui->cBoxConnectMode->setItemText(ui->cBoxConnectMode->findData(ModeVirtualGripper),
                                     tr("Virtual Gripper"));
    if (m_firstStart) {
        m_firstStartNote->setText(
            m_proposedPort.isEmpty()
                ? tr("First start: no USB serial adapter was found, so the virtual gripper "
                     "is proposed. Plug in an adapter and choose Modbus RTU to reach a "
                     "device.")
                : tr("First start: the USB serial adapter %1 is proposed. \"Find devices\" "
                     "asks which grippers answer on it.")
                      .arg(m_proposedPort));
        m_firstStartNote->show();
    }
}
