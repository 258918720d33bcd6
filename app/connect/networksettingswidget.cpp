#include "networksettingswidget.h"

#include "comm/rotcpconnectparam.h"
#include "comm/tcpconnectparam.h"
#include "ui_networksettingswidget.h"

#include <QComboBox>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QSpinBox>

namespace {

// Dotted-decimal IPv4 addresses, each part 0..255.
QRegularExpression addressExpression()
{
    return QRegularExpression(QStringLiteral(
        "((25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]|[0-9])[\\.]){3}"
        "(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]|[0-9])"));
}

// Both kinds carry the same fields; only the parameter class differs.
template <class Param>
QVariant parametersOf(const Ui::NetworkSettingsWidget *ui)
{
    Param p;
    p.ip = ui->cBoxServerIP->currentText();
    p.port = ui->sBoxPort->value();
    p.timeout = ui->sBoxTimeout->value();
    p.retries = ui->sBoxRetries->value();
    return QVariant::fromValue(p);
}

} // namespace

NetworkSettingsWidget::NetworkSettingsWidget(QWidget *parent)
    : TransportSettingsWidget(parent), ui(new Ui::NetworkSettingsWidget)
{
    ui->setupUi(this);
    ui->cBoxServerIP->addItems({QStringLiteral("192.168.1.10"), QStringLiteral("127.0.0.1")});
    ui->cBoxServerIP->setCurrentIndex(0);
    ui->cBoxServerIP->setValidator(
        new QRegularExpressionValidator(addressExpression(), ui->cBoxServerIP));
    bindDeviceSpinBoxes(ui->sBoxDeviceID, ui->sBoxDeviceNum, false);
    m_retries = ui->sBoxRetries;
    retranslateUi();
}

NetworkSettingsWidget::~NetworkSettingsWidget()
{
    delete ui;
}

void NetworkSettingsWidget::setKind(SessionSettings::Link kind)
{
    m_kind = kind;
    retranslateUi();
}

QString NetworkSettingsWidget::settingsGroup() const
{
    return m_kind == SessionSettings::Rot ? QStringLiteral("ROT") : QStringLiteral("TCP");
}

bool NetworkSettingsWidget::connectionParameters(SessionSettings *settings, bool)
{
    settings->link = m_kind;
    settings->param = m_kind == SessionSettings::Rot ? parametersOf<ROTCPConnectParam>(ui)
                                                     : parametersOf<TCPConnectParam>(ui);
    return true;
}

// Every combo box and spin box of the page is locked while connected.
void NetworkSettingsWidget::stateChanged(DeviceSession::LinkState state)
{
    const bool locked = state == DeviceSession::LinkConnected;
    for (QComboBox *c : findChildren<QComboBox *>())
        c->setEnabled(!locked);
    for (QSpinBox *s : findChildren<QSpinBox *>())
        s->setEnabled(!locked);
}

void NetworkSettingsWidget::saveOwnSettings(QSettings *settings) const
{
    settings->setValue(QStringLiteral("address"), ui->cBoxServerIP->currentText());
    settings->setValue(QStringLiteral("port"), ui->sBoxPort->value());
    settings->setValue(QStringLiteral("timeout"), ui->sBoxTimeout->value());
}

void NetworkSettingsWidget::restoreOwnSettings(QSettings *settings)
{
    selectText(ui->cBoxServerIP, settings->value(QStringLiteral("address")).toString());
    if (settings->contains(QStringLiteral("port")))
        ui->sBoxPort->setValue(settings->value(QStringLiteral("port")).toInt());
    if (settings->contains(QStringLiteral("timeout")))
        ui->sBoxTimeout->setValue(settings->value(QStringLiteral("timeout")).toInt());
}

void NetworkSettingsWidget::retranslateUi()
{
    ui->retranslateUi(this);
    ui->gBoxSettings->setTitle(m_kind == SessionSettings::Rot
                                   ? tr("Connect Settings - Modbus ROT")
                                   : tr("Connect Settings - Modbus TCP"));
}
