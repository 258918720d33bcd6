#include "communisettingstabwidget.h"
#include "ui_communisettingstabwidget.h"

#include "model/registermap.h"

namespace {

// The configuration block that Refresh reads, from the slave ID on.
constexpr int ConfigBlockCount = 8;

} // namespace

CommuniSettingsTabWidget::CommuniSettingsTabWidget(QWidget *parent)
    : BaseWidget(parent), ui(new Ui::CommuniSettingsTabWidget)
{
    ui->setupUi(this);
    for (int code : RegisterGroup::tableEntry(RegisterMap::DataFormat).codes)
        ui->cBoxConfigDataFormat->addItem(dataFormatText(code), QVariant(code));
    RegisterGroup::fillCodes(ui->cBoxConfigBaud, RegisterMap::BaudRate);
    // The device accepts these two only from its own front end.
    ui->cBoxConfigDataFormat->setEnabled(false);
    ui->sBoxConfigReponseCycle->setEnabled(false);

    m_config = RegisterGroup(RegisterMap::SlaveId);
    m_config.spin(ui->sBoxConfigSlaveID)
        .combo(ui->cBoxConfigBaud)
        .readOnlyFromHere()
        .combo(ui->cBoxConfigDataFormat)
        .fillTo(RegisterMap::ResponseCycle)
        .spin(ui->sBoxConfigReponseCycle)
        .refreshCount(ConfigBlockCount);
    bindGroup(&m_config, ui->btnModbusConfigSet);
}

CommuniSettingsTabWidget::~CommuniSettingsTabWidget()
{
    delete ui;
}

QString CommuniSettingsTabWidget::dataFormatText(int code)
{
    char parity = 'N';
    int stopBits = 1;
    RegisterMap::dataFormatOfCode(code, &parity, &stopBits);
    const QString parityName = parity == 'O'   ? tr("Odd")
                               : parity == 'E' ? tr("Even")
                                               : tr("None");
    return tr("%1 Parity, %2 Data bits, %3 Stop Bit").arg(parityName).arg(8).arg(stopBits);
}



void CommuniSettingsTabWidget::retranslateUi()
{
    ui->retranslateUi(this);
    for (int i = 0; i < ui->cBoxConfigDataFormat->count(); ++i)
        ui->cBoxConfigDataFormat->setItemText(
            i, dataFormatText(ui->cBoxConfigDataFormat->itemData(i).toInt()));
}

void CommuniSettingsTabWidget::on_btnModbusConfigSet_clicked()
{
    m_config.set(this);
}

void CommuniSettingsTabWidget::on_btnModbusConfigRefresh_clicked()
{
    m_config.refresh(this);
}
