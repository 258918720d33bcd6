#include "virtualgripperwidget.h"

#include "comm/tcpconnectparam.h"
#include "sim/tarviksimulator.h"
#include "ui_virtualgripperwidget.h"

#include <QDebug>

VirtualGripperWidget::VirtualGripperWidget(QWidget *parent)
    : TransportSettingsWidget(parent), ui(new Ui::VirtualGripperWidget)
{
    ui->setupUi(this);
    bindDeviceSpinBoxes(ui->sBoxDeviceID, ui->sBoxDeviceNum, false);
    retranslateUi();
}

VirtualGripperWidget::~VirtualGripperWidget()
{
    delete ui;
}

bool VirtualGripperWidget::ensureSimulator()
{
    const int first = ui->sBoxDeviceID->value();
    const int last = first + ui->sBoxDeviceNum->value() - 1;
    if (m_simulator && m_simulator->isRunning() && first == m_firstId && last == m_lastId)
        return true;
    m_simulator.reset();
    SimConfig config;
    config.tcpHost = QStringLiteral("127.0.0.1");
    config.tcpPort = 0;
    config.firstId = first;
    config.lastId = last;
    auto simulator = std::make_unique<TarvikSimulator>(config);
    QString error;
    if (!simulator->start(&error)) {
        qWarning().noquote() << "Virtual gripper could not start:" << error;
        return false;
    }
    m_simulator = std::move(simulator);
    m_firstId = first;
    m_lastId = last;
    ui->labelAddress->setText(QStringLiteral("127.0.0.1:%1").arg(m_simulator->tcpPort()));
    return true;
}

bool VirtualGripperWidget::prepareSearch(QString *why)
{
    // The built-in device is searched like any other; it runs from then on.
    if (ensureSimulator())
        return true;
    *why = tr("The virtual gripper could not start.");
    return false;
}

bool VirtualGripperWidget::connectionParameters(SessionSettings *settings, bool connecting)
{
    // The built-in device is started only for a connection.
    if (!connecting ? !m_simulator : !ensureSimulator())
        return false;
    TCPConnectParam p;
    p.ip = QStringLiteral("127.0.0.1");
    p.port = m_simulator->tcpPort();
    p.timeout = 1000;
    settings->link = SessionSettings::Tcp;
    settings->param = QVariant::fromValue(p);
    return true;
}

void VirtualGripperWidget::retranslateUi()
{
    ui->retranslateUi(this);
    if (m_simulator)
        ui->labelAddress->setText(QStringLiteral("127.0.0.1:%1").arg(m_simulator->tcpPort()));
}
