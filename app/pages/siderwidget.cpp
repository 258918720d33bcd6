#include "siderwidget.h"

#include "comm/hexformat.h"
#include "model/machinedevice.h"
#include "model/registermap.h"
#include "model/tarvikdatamodel.h"
#include "readout.h"
#include "registergroup.h"
#include "ui_siderwidget.h"
#include "velura/customled.h"

#include <iterator>

namespace {

enum LedStyle { LedOff = 0, LedActive = 1, LedIntermediate = 2, LedAlarm = 3 };

} // namespace

SiderWidget::SiderWidget(QWidget *parent)
    : BaseWidget(parent), ui(new Ui::SiderWidget)
{
    ui->setupUi(this);
    ui->btnEnable->setEnabled(false);
    // Empty until the device has been read.
    Readout::clear(ui->dsBoxEnvTemp);
    showConnection();
    fitLayout();
}

SiderWidget::~SiderWidget()
{
    delete ui;
}

void SiderWidget::onSessionRegistered()
{
    connect(session(), &DeviceSession::phaseChanged, this, &SiderWidget::receiveDeviceState);
    connect(session(), &DeviceSession::valuesRead, this,
            &SiderWidget::readResult);
    connect(session(), &DeviceSession::failureOccurred, this,
            &SiderWidget::failureOccurred);
}

void SiderWidget::failureOccurred(const FailureCause &cause)
{
    m_failure = cause;
    showConnection();
}

// The connection LED, its label and their tooltip: connecting (intermediate) from the
// connect attempt until the device first answers, then connected.
void SiderWidget::showConnection()
{
    QString label = m_adapterWait ? tr("Adapter unplugged") : tr("Disconnected");
    if (m_connecting)
        label = m_answered ? tr("Connected") : tr("Connecting");
    ui->labelConnected->setText(label);
    const QString tip = m_failure.isNull() ? QString() : m_failure.text();
    ui->LEDConnect->setToolTip(tip);
    ui->labelConnected->setToolTip(tip);
}

void SiderWidget::showAdapterWait(bool waiting)
{
    m_adapterWait = waiting;
    if (!m_connecting) {
        ui->btnConnect->setText(waiting ? tr("Disconnect") : tr("Connect"));
        if (waiting)
            ui->LEDConnect->setLEDStatusStyle(LedAlarm);
        else
            ui->LEDConnect->clear();
    }
    showConnection();
}

void SiderWidget::setConnectAvailable(bool available)
{
    m_connectAvailable = available;
    // During a connection, or while waiting for an unplugged adapter, the button is
    // Disconnect and must stay usable whatever mode is chosen meanwhile.
    if (!m_connecting && !m_adapterWait)
        ui->btnConnect->setEnabled(available);
    ui->btnConnect->setToolTip(available ? QString()
                                         : tr("This connection mode is not available"));
}

void SiderWidget::showEnabled(bool enabled)
{
    m_enabled = enabled;
    ui->btnEnable->setText(m_enabled ? tr("Disable") : tr("Enable"));
    ui->LEDEnabled->setLEDStatusStyle(m_enabled ? LedActive : LedOff);
}

void SiderWidget::on_btnConnect_clicked()
{
    if (!session())
        return;
    if (session()->isOperational()) {
        emit onDisconnect();
        session()->disconnectDevice();
    } else {
        emit onConnect();
    }
}

void SiderWidget::on_btnEnable_clicked()
{
    // The button does what its label says.
    const int value = m_enabled ? 0 : 1;
    writeAndReadRegister(RegisterMap::DriveEnable, value, RegisterMap::DriveEnable, 1);
    // A broadcast has no read-back: the label follows what was written.
    if (isOperational() && session()->addressedIds().contains(0))
        showEnabled(value != 0);
}

void SiderWidget::on_btnAlarmReset_clicked()
{
    writeRegister(RegisterMap::AlarmReset, 1);
}

void SiderWidget::on_btnSave_clicked()
{
    writeRegister(RegisterMap::SaveParameters, 1);
}

void SiderWidget::receiveDeviceState(DeviceSession::Phase state, QVariantHash args)
{
    if (state == DeviceSession::Starting) {
        // A new attempt: the previous one's failure is history.
        m_failure = FailureCause();
        m_answered = false;
        m_connecting = true;
    } else if (state == DeviceSession::Linked) {
        m_connected = true;
    } else if (state == DeviceSession::Operational && session()->addressedIds().contains(0)) {
        // Nobody answers a broadcast: being linked is all there is to know.
        m_answered = true;
        ui->LEDConnect->setLEDStatusStyle(LedActive);
        ui->btnEnable->setEnabled(true);
    } else if (state == DeviceSession::Ended) {
        m_connected = false;
        m_connecting = false;
        m_answered = false;
        // Nothing is known about the drives of the next session.
        m_enabled = false;
    }
    refreshDeviceStateWidget(state, args);
    showConnection();
}

void SiderWidget::clearIndicators()
{
    for (QWidget *group : {static_cast<QWidget *>(ui->groupBoxStatus),
                           static_cast<QWidget *>(ui->groupBoxAlarm)})
        for (CustomLED *led : group->findChildren<CustomLED *>())
            led->clear();
    ui->LEDEnabled->clear();
    ui->LEDParamChanged->clear();
}

void SiderWidget::refreshDeviceStateWidget(DeviceSession::Phase state, QVariantHash)
{
    switch (state) {
    case DeviceSession::Connecting:
        ui->btnConnect->setText(tr("Connecting"));
        // A focused button that is disabled hands the focus on to the next control,
        // and the scrolling panel around it would follow that control down to
        // "Save", taking the connection state out of view.
        // The window's focus counts too: it moves on also while the window is inactive.
        if (ui->btnConnect->hasFocus() || window()->focusWidget() == ui->btnConnect)
            ui->btnConnect->clearFocus();
        ui->btnConnect->setEnabled(false);
        ui->LEDConnect->setLEDStatusStyle(LedIntermediate);
        break;
    case DeviceSession::Holding:
        ui->LEDConnect->setLEDStatusStyle(LedIntermediate);
        break;
    case DeviceSession::Linked:
        // Linked, but the device has not answered yet.
        ui->LEDConnect->setLEDStatusStyle(m_answered ? LedActive : LedIntermediate);
        ui->btnConnect->setText(tr("Disconnect"));
        ui->btnConnect->setEnabled(true);
        // Enable waits for the device's answer: until then a write is not sent, and
        // the button's label would not say what the drive is doing.
        ui->btnEnable->setEnabled(m_answered);
        break;
    case DeviceSession::Failing:
        ui->LEDConnect->setLEDStatusStyle(LedAlarm);
        ui->btnConnect->setEnabled(false);
        ui->btnEnable->setEnabled(false);
        break;
    case DeviceSession::Ended:
        ui->LEDConnect->clear();
        ui->btnConnect->setText(tr("Connect"));
        ui->btnConnect->setEnabled(m_connectAvailable);
        ui->btnEnable->setText(tr("Enable"));
        ui->btnEnable->setEnabled(false);
        clearIndicators();
        ui->lEditAlarmCodeA->clear();
        ui->lEditAlarmCodeB->clear();
        break;
    default:
        break;
    }
    if (state != DeviceSession::Operational)
        Readout::clear(ui->dsBoxEnvTemp);
}

void SiderWidget::readResult(int, int addr, int num)
{
    const TarvikDataModel *image = session() ? &session()->image() : nullptr;
    if (!image)
        return;
    auto hit = [&](int reg) { return TarvikDataModel::updateFlag(reg, addr, num); };

    if (!m_answered && m_connected) {
        m_answered = true;
        ui->LEDConnect->setLEDStatusStyle(LedActive);
        showConnection();
    }
    if (hit(RegisterMap::DriveEnable)) {
        showEnabled(image->registerValue(RegisterMap::DriveEnable) != 0);
        // The drive's state is known: the button says what a click will do.
        if (m_connected)
            ui->btnEnable->setEnabled(true);
    }
    if (hit(RegisterMap::ParamsChanged)) {
        const bool changed = image->registerValue(RegisterMap::ParamsChanged) != 0;
        ui->LEDParamChanged->setLEDStatusStyle(changed ? LedIntermediate : LedOff);
    }
    if (hit(RegisterMap::StatusBits)) {
        const int bits = image->registerValue(RegisterMap::StatusBits);
        // One LED per named bit of the status word, in the table's order.
        CustomLED *leds[] = {ui->LEDPosReached, ui->LEDSpdReached, ui->LEDSpeedZero,
                             ui->LEDForceReached, ui->LEDReady};
        const QList<RegisterMap::Bit> named = RegisterMap::statusBits();
        for (int i = 0; i < int(std::size(leds)) && i < named.size(); ++i)
            leds[i]->setLEDStatusStyle(bits & named[i].mask ? LedActive : LedOff);
    }
    if (hit(RegisterMap::AlarmWordA)) {
        const int word = image->registerValue(RegisterMap::AlarmWordA);
        ui->lEditAlarmCodeA->setText(HexFormat::prefixed(word));
        CustomLED *leds[] = {ui->LEDOverLimitMin, ui->LEDOverLimitMax, ui->LEDCurvePlanning,
                             ui->LEDOverSpd,      ui->LEDOverCurrent,  ui->LEDOverVoltage,
                             ui->LEDUnderVoltage, ui->LEDOverTemp,     ui->LEDUnderTemp,
                             ui->LEDHardWareErr,  ui->LEDNoCalib,      ui->LEDSPICommErr};
        const QList<RegisterMap::Bit> named = RegisterMap::alarmABits();
        for (int i = 0; i < int(std::size(leds)) && i < named.size(); ++i)
            leds[i]->setLEDStatusStyle(word & named[i].mask ? LedAlarm : LedOff);
        // The falling-object bit is a warning of word B, never an alarm of word A.
        ui->LEDAlarmA->setLEDStatusStyle((word & ~RegisterMap::AlarmObjectFalling & 0xFFFF)
                                             ? LedAlarm
                                             : LedOff);
    }
    if (hit(RegisterMap::AlarmWordB)) {
        const int word = image->registerValue(RegisterMap::AlarmWordB);
        ui->lEditAlarmCodeB->setText(HexFormat::prefixed(word));
        const int style = word & RegisterMap::AlarmObjectFalling ? LedIntermediate : LedOff;
        ui->LEDObjectFalling->setLEDStatusStyle(style);
        ui->LEDAlarmB->setLEDStatusStyle(style);
    }
    if (hit(RegisterMap::EnvTemperature))
        setReadout(ui->dsBoxEnvTemp,
                   image->registerValue(RegisterMap::EnvTemperature)
                       * RegisterGroup::tableEntry(RegisterMap::EnvTemperature).scale);
}

void SiderWidget::retranslateUi()
{
    ui->retranslateUi(this);
    ui->btnConnect->setText(m_connected || m_adapterWait ? tr("Disconnect") : tr("Connect"));
    ui->btnEnable->setText(m_enabled ? tr("Disable") : tr("Enable"));
    showConnection();
    fitLayout();
}

// The buttons keep the width of their widest state text and the alarm list shows all
// of its rows: the panel neither jumps when a text changes nor hides alarms in a
// two-row list (the whole panel scrolls when the window is low).
void SiderWidget::fitLayout()
{
    auto widest = [](QPushButton *button, const QStringList &texts) {
        const QString shown = button->text();
        int width = 0;
        for (const QString &text : texts) {
            button->setText(text);
            width = qMax(width, button->sizeHint().width());
        }
        button->setText(shown);
        button->setMinimumWidth(width);
    };
    widest(ui->btnConnect, {tr("Connect"), tr("Connecting"), tr("Disconnect")});
    widest(ui->btnEnable, {tr("Enable"), tr("Disable")});
    // Likewise the connection label, whose text follows the link's state.
    int label = 0;
    for (const QString &text : {tr("Disconnected"), tr("Connecting"), tr("Connected")})
        label = qMax(label, ui->labelConnected->fontMetrics().horizontalAdvance(text));
    ui->labelConnected->setMinimumWidth(label);
    ui->scrollArea->setMinimumHeight(ui->scrollAreaWidgetContents->sizeHint().height() +
                                     2 * ui->scrollArea->frameWidth());
}

int SiderWidget::stableWidth() const
{
    // Wide enough for the longest texts of either language, so that a language switch
    // does not resize the panel; wider only if a text needs it.
    const int typical = fontMetrics().averageCharWidth() * StableWidthChars;
    return qMax(typical, sizeHint().width());
}
