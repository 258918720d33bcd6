/*
 * Ties the motor page's editors to five runs of registers and turns each Refresh or Set click into
 * a call on the group concerned. The constructor fills the groups from the form's widgets and then
 * binds each one to its Set button; after that the click slots only pick the group and pass this
 * page along. The gear ratio group takes its read length from the encoder group, so the encoder
 * group has to be filled before it.
 */
#include "motorbasetabwidget.h"
#include "ui_motorbasetabwidget.h"

#include "model/registermap.h"

namespace {

constexpr int EncoderTypeAddress = RegisterTable::address("Enco Type");

} // namespace

MotorBaseTabWidget::MotorBaseTabWidget(QWidget *parent)
    : BaseWidget(parent), ui(new Ui::MotorBaseTabWidget)
{
    // setupUi also connects the on_..._clicked slots by name, so a button renamed in the form
    // without its slot no longer reacts.
    ui->setupUi(this);
    RegisterGroup::fillCodes(ui->cBoxEncoderType, EncoderTypeAddress);

    m_position = RegisterGroup(RegisterMap::MotorPosMin);
    m_position.spin(ui->sBoxMotorPosMin)
        .spin(ui->sBoxMotorPosMax)
        .spin(ui->sBoxPosMappingMin)
        .spin(ui->sBoxPosMappingMax)
        .spin(ui->sBoxPosWin)
        .spin(ui->sBoxPosWinTime);

    // The chain follows the register order from the start address. filler() holds the place of a
    // register that has no editor here; without it the editors after it would move to the wrong
    // registers.
    m_encoder = RegisterGroup(RegisterMap::SpiEncoderResolution);
    m_encoder.spin(ui->sBoxSPIEncoResolution)
        .spin(ui->sBoxABZEncoActLines)
        .filler()
        .spin(ui->sBoxMotorSCPluse)
        .filler()
        .combo(ui->cBoxEncoderType);

    // The gear ratio's Refresh reaches on to the end of the encoder block, so one click
    // also brings the encoder values up to date.
    m_gearRatio = RegisterGroup(RegisterTable::address("Motor Revolutions"));
    m_gearRatio.spin(ui->sBoxMotorRevolutions).spin(ui->sBoxShaftRevolutions);
    // The count is a distance between addresses: with the gear group starting at 10 and the
    // encoder group ending at 20, a refresh would read 10 registers.
    m_gearRatio.refreshCount(m_encoder.end() - m_gearRatio.first());

    m_speed = RegisterGroup(RegisterMap::MotorSpeedMax);
    m_speed.spin(ui->sBoxMotorSpdMax)
        .filler()
        .spin(ui->sBoxSpdMappingMin)
        .spin(ui->sBoxSpdMappingMax)
        .spin(ui->sBoxSpdWin)
        .spin(ui->sBoxSpdWinTime)
        .spin(ui->sBoxZeroSpdWin)
        .spin(ui->sBoxZeroSpdWinTime);

    m_current = RegisterGroup(RegisterMap::MotorCurrentMax);
    m_current.spin(ui->sBoxMotorCurMax)
        .spin(ui->sBoxCurMappingMin)
        .spin(ui->sBoxCurMappingMax)
        .spin(ui->sBoxCurWin)
        .spin(ui->sBoxCurWinTime);
    bindGroup(&m_position, ui->btnPosParamSet);
    bindGroup(&m_encoder, ui->btnEncoderSet);
    bindGroup(&m_gearRatio, ui->btnGearRatioSet);
    bindGroup(&m_speed, ui->btnSpdParamSet);
    bindGroup(&m_current, ui->btnCurrentParamSet);
}

MotorBaseTabWidget::~MotorBaseTabWidget()
{
    delete ui;
}





void MotorBaseTabWidget::retranslateUi()
{
    ui->retranslateUi(this);
    // These entries were added in code, not in the form, so the form's own retranslateUi leaves
    // them in the old language.
    RegisterGroup::retranslateCodes(ui->cBoxEncoderType, EncoderTypeAddress);
}

void MotorBaseTabWidget::on_btnPosParamRefresh_clicked()
{
    m_position.refresh(this);
}

void MotorBaseTabWidget::on_btnPosParamSet_clicked()
{
    m_position.set(this);
}

void MotorBaseTabWidget::on_btnGearRatioRefresh_clicked()
{
    m_gearRatio.refresh(this);
}

void MotorBaseTabWidget::on_btnGearRatioSet_clicked()
{
    m_gearRatio.set(this);
}

void MotorBaseTabWidget::on_btnSpdParamRefresh_clicked()
{
    m_speed.refresh(this);
}

void MotorBaseTabWidget::on_btnSpdParamSet_clicked()
{
    m_speed.set(this);
}

void MotorBaseTabWidget::on_btnCurrentParamRefresh_clicked()
{
    m_current.refresh(this);
}

void MotorBaseTabWidget::on_btnCurrentParamSet_clicked()
{
    m_current.set(this);
}

void MotorBaseTabWidget::on_btnEncoderRefresh_clicked()
{
    m_encoder.refresh(this);
}

void MotorBaseTabWidget::on_btnEncoderSet_clicked()
{
    m_encoder.set(this);
}
