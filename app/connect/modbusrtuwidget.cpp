#include "modbusrtuwidget.h"

#include "app/update/updatewidget.h"
#include "comm/rtuconnectparam.h"
#include "ui_modbusrtuwidget.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>

#include <cerrno>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QMap<QString, QString> s_extraPorts;
}

ModbusRTUWidget::ModbusRTUWidget(QWidget *parent)
    : TransportSettingsWidget(parent), ui(new Ui::ModbusRTUWidget)
{
    ui->setupUi(this);
    for (const char *baud : {"2400", "4800", "9600", "19200", "38400", "57600", "115200"})
        ui->cBoxBaud->addItem(QLatin1String(baud));
    ui->cBoxBaud->setCurrentText(QStringLiteral("115200"));
    ui->cBoxDataBits->addItems({QStringLiteral("7"), QStringLiteral("8")});
    ui->cBoxDataBits->setCurrentText(QStringLiteral("8"));
    ui->cBoxParity->addItem(tr("None"), QStringLiteral("None"));
    ui->cBoxParity->addItem(tr("Odd"), QStringLiteral("Odd"));
    ui->cBoxParity->addItem(tr("Even"), QStringLiteral("Even"));
    ui->cBoxStopBits->addItems({QStringLiteral("1"), QStringLiteral("2")});
    // Item data: the setting's key, as Settings.ini keeps it.
    ui->cBoxEcho->addItem(tr("Auto"), QStringLiteral("auto"));
    ui->cBoxEcho->addItem(tr("Remove"), QStringLiteral("remove"));
    ui->cBoxEcho->addItem(tr("Off"), QStringLiteral("off"));
    bindDeviceSpinBoxes(ui->sBoxDeviceID, ui->sBoxDeviceNum, true);
    m_retries = ui->sBoxRetries;
    // The field is editable (a typed path) but never inserts: the list holds what the
    // system has and what was used.
    ui->cBoxRtuName->lineEdit()->setObjectName(QStringLiteral("lEditRtuName"));
    connect(&m_scanner, &SerialPortScanner::portsFound, this, &ModbusRTUWidget::applyPorts);
    scanPorts();
}

ModbusRTUWidget::~ModbusRTUWidget()
{
    delete ui;
}

void ModbusRTUWidget::setExtraPorts(const QMap<QString, QString> &ports)
{
    s_extraPorts = ports;
}

void ModbusRTUWidget::refreshPorts()
{
    applyPorts(SerialPortScanner::listPorts());
}

void ModbusRTUWidget::scanPorts()
{
    m_scanner.scan();
}

bool ModbusRTUWidget::isScanningPorts() const
{
    return m_scanner.isScanning();
}

QString ModbusRTUWidget::portName() const
{
    return ui->cBoxRtuName->currentText().trimmed();
}

void ModbusRTUWidget::applyPorts(const SerialPortScanner::PortMap &found)
{
    // The list is locked while a connection uses the chosen port.
    QComboBox *box = ui->cBoxRtuName;
    if (!box->isEnabled())
        return;
    m_found = found;
    QMap<QString, QString> ports = s_extraPorts;
    ports.insert(found);
    // Typed paths are listed whether their line exists now or not: a virtual line is
    // often started after the program.
    for (const QString &typed : std::as_const(m_typedPorts)) {
        if (!ports.contains(typed))
            ports.insert(typed, QString());
    }
    // A name in the field that is not in the list was typed or remembered: it stays,
    // chosen from the list once it is there.
    const QString before = portName();
    const bool typed = !before.isEmpty() && box->findText(before) < 0;
    SerialPortScanner::showPorts(box, ports, m_typedPorts);
    if (typed) {
        // A tty remembered from before its adapter was listed by identity.
        for (int i = 0; i < box->count() && box->findText(before) < 0; ++i) {
            if (box->itemData(i, SerialPortScanner::LinkTargetRole).toString() == before) {
                box->setCurrentIndex(i);
                return;
            }
        }
        selectText(box, before);
    }
    applyPreferredText(box);
    showPortInfo();
}

QStringList ModbusRTUWidget::typedPortsWith(const QString &name) const
{
    QStringList typed = m_typedPorts;
    if (!name.isEmpty() && !m_found.contains(name) && !s_extraPorts.contains(name)) {
        typed.removeAll(name);
        typed.prepend(name);
    }
    return typed.mid(0, RememberedTypedPorts);
}

void ModbusRTUWidget::saveOwnSettings(QSettings *settings) const
{
    settings->setValue(QStringLiteral("port"), portName());
    settings->setValue(QStringLiteral("typedPorts"), typedPortsWith(portName()));
    settings->setValue(QStringLiteral("baudRate"), ui->cBoxBaud->currentText());
    settings->setValue(QStringLiteral("dataBits"), ui->cBoxDataBits->currentText());
    // The parity's key, not its translated text.
    settings->setValue(QStringLiteral("parity"), ui->cBoxParity->currentData());
    settings->setValue(QStringLiteral("stopBits"), ui->cBoxStopBits->currentText());
    settings->setValue(QStringLiteral("echo"), ui->cBoxEcho->currentData());
}

void ModbusRTUWidget::restoreOwnSettings(QSettings *settings)
{
    m_typedPorts = settings->value(QStringLiteral("typedPorts")).toStringList();
    m_typedPorts.removeAll(QString());
    m_typedPorts = m_typedPorts.mid(0, RememberedTypedPorts);
    applyPorts(m_found);
    selectText(ui->cBoxRtuName, settings->value(QStringLiteral("port")).toString());
    selectText(ui->cBoxBaud, settings->value(QStringLiteral("baudRate")).toString());
    selectText(ui->cBoxDataBits, settings->value(QStringLiteral("dataBits")).toString());
    const int parity = ui->cBoxParity->findData(settings->value(QStringLiteral("parity")));
    if (parity >= 0)
        ui->cBoxParity->setCurrentIndex(parity);
    selectText(ui->cBoxStopBits, settings->value(QStringLiteral("stopBits")).toString());
    const int echo = ui->cBoxEcho->findData(settings->value(QStringLiteral("echo")));
    if (echo >= 0)
        ui->cBoxEcho->setCurrentIndex(echo);
}

void ModbusRTUWidget::showOwnSettings(const SessionSettings &settings)
{
    if (settings.link != SessionSettings::Rtu)
        return;
    const RTUConnectParam p = settings.param.value<RTUConnectParam>();
    selectText(ui->cBoxRtuName, p.portName);
    selectText(ui->cBoxBaud, QString::number(p.baudRate));
    selectText(ui->cBoxDataBits, QString::number(p.dataBits));
    selectText(ui->cBoxStopBits, QString::number(p.stopBits));
    const QString parity = p.parity == QLatin1Char('E')   ? QStringLiteral("Even")
                           : p.parity == QLatin1Char('O') ? QStringLiteral("Odd")
                                                          : QStringLiteral("None");
    ui->cBoxParity->setCurrentIndex(qMax(0, ui->cBoxParity->findData(parity)));
    const QString echo = p.echo == RTUConnectParam::EchoRemove ? QStringLiteral("remove")
                         : p.echo == RTUConnectParam::EchoOff  ? QStringLiteral("off")
                                                               : QStringLiteral("auto");
    ui->cBoxEcho->setCurrentIndex(qMax(0, ui->cBoxEcho->findData(echo)));
}

void ModbusRTUWidget::on_cBoxRtuName_currentTextChanged(const QString &)
{
    showPortInfo();
}

// Where the port's name leads and what it is, or that it is not there at all.
void ModbusRTUWidget::showPortInfo()
{
    const QString name = portName();
    const int index = ui->cBoxRtuName->findText(name);
    const QString description =
        index >= 0 ? ui->cBoxRtuName->itemData(index).toString() : QString();
    QString info = SerialPortScanner::portInfo(name, description);
    if (!name.isEmpty() && !SerialPortScanner::portPresent(name))
        info = tr("not present");
    ui->labelPortInfo->setText(info);
}

bool ModbusRTUWidget::connectionParameters(SessionSettings *settings, bool connecting)
{
    RTUConnectParam p;
    p.portName = portName();
    p.baudRate = ui->cBoxBaud->currentText().toInt();
    const QString parity = ui->cBoxParity->currentData().toString();
    p.parity = parity.isEmpty() ? QLatin1Char('N') : parity.at(0);
    p.dataBits = ui->cBoxDataBits->currentText().toInt();
    p.stopBits = ui->cBoxStopBits->currentText().toInt();
    p.retries = ui->sBoxRetries->value();
    const QString echo = ui->cBoxEcho->currentData().toString();
    p.echo = echo == QLatin1String("remove") ? RTUConnectParam::EchoRemove
             : echo == QLatin1String("off")  ? RTUConnectParam::EchoOff
                                             : RTUConnectParam::EchoAuto;
    settings->link = SessionSettings::Rtu;
    settings->param = QVariant::fromValue(p);
    if (!connecting)
        return true;
    // Used once, a typed path is offered like a listed port from now on.
    m_typedPorts = typedPortsWith(p.portName);
    // The update panel may hold the port open; two users of one line would read each
    // other's bytes, and the connection would fail with a cause that says nothing.
    QString busy;
    if (!UpdateWidget::yieldPort(RTUConnectParam::systemPortName(p.portName), &busy)) {
        showMainWindowMessage(busy, 0);
        return false;
    }
    warnAboutPermission(RTUConnectParam::systemPortName(p.portName));
    m_activePort = p.portName;
    return true;
}

bool ModbusRTUWidget::prepareSearch(QString *why)
{
    if (portName().isEmpty()) {
        *why = tr("No serial port is chosen.");
        return false;
    }
    // As for a connection: the update panel may hold the port open.
    return UpdateWidget::yieldPort(RTUConnectParam::systemPortName(portName()), why);
}

void ModbusRTUWidget::refreshDeviceStateWidget(DeviceSession::Phase state, QVariantHash)
{
    if (state == DeviceSession::Ended)
        m_activePort.clear();
}

void ModbusRTUWidget::warnAboutPermission(const QString &devicePath)
{
#ifdef Q_OS_UNIX
    // A serial device the user may not open is the usual first hurdle on Linux: say
    // which group grants access instead of a bare connection error.
    const QByteArray path = QFile::encodeName(devicePath);
    if (path.isEmpty() || ::access(path.constData(), R_OK | W_OK) == 0 || errno != EACCES)
        return;
    QString group = QStringLiteral("dialout");
    struct stat st;
    if (::stat(path.constData(), &st) == 0) {
        if (const struct group *g = ::getgrgid(st.st_gid))
            group = QString::fromLocal8Bit(g->gr_name);
    }
    showMainWindowMessage(tr("No permission to open %1. Add your user to the group \"%2\" "
                             "(sudo usermod -aG %2 $USER) and log in again.")
                              .arg(devicePath, group),
                          10000);
#else
    Q_UNUSED(devicePath)
#endif
}

void ModbusRTUWidget::retranslateUi()
{
    ui->retranslateUi(this);
    ui->cBoxParity->setItemText(0, tr("None"));
    ui->cBoxParity->setItemText(1, tr("Odd"));
    ui->cBoxParity->setItemText(2, tr("Even"));
    ui->cBoxEcho->setItemText(0, tr("Auto"));
    ui->cBoxEcho->setItemText(1, tr("Remove"));
    ui->cBoxEcho->setItemText(2, tr("Off"));
    showPortInfo();
}
