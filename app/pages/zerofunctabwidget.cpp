#include "zerofunctabwidget.h"
#include "ui_zerofunctabwidget.h"

#include "model/registermap.h"

namespace {

constexpr int ProfileTypeAddress = RegisterTable::address("Motor Zero Profile Type");

} // namespace

ZeroFuncTabWidget::ZeroFuncTabWidget(QWidget *parent)
    : BaseWidget(parent), ui(new Ui::ZeroFuncTabWidget)
{
    ui->setupUi(this);
    RegisterGroup::fillCodes(ui->cBoxZeroProfileType, ProfileTypeAddress);

    m_params = RegisterGroup(RegisterMap::ZeroFuncFirst);
    m_params.spin(ui->sBoxZeroDistance)
        .spin(ui->sBoxZeroSpdMax)
        .spin(ui->sBoxZeroCurMax)
        .spin(ui->sBoxZeroAccMax)
        .spin(ui->sBoxZeroDecMax)
        .spin(ui->sBoxZeroJerk1Max)
        .spin(ui->sBoxZeroJerk2Max)
        .spin(ui->sBoxZeroTimeout)
        .spin(ui->sBoxZeroBaudTimeout);

    m_mode = RegisterGroup(RegisterTable::address("Motor Zero Mode"));
    m_mode.choices({{ui->LEDZeroModeTorque, 0}, {ui->LEDZeroModeCondition, 1}});

    m_curvePlanning = RegisterGroup(ProfileTypeAddress);
    m_curvePlanning.combo(ui->cBoxZeroProfileType);

    // The word between the two offsets has no input and is written as 0.
    m_offsets = RegisterGroup(RegisterTable::address("Zero Fwd Offset"));
    m_offsets.spin(ui->sBoxZeroFwdOffset)
        .spin(ui->sBoxZeroFwdOffsetTimeout)
        .fillTo(RegisterTable::address("Zero Rev Offset"))
        .spin(ui->sBoxZeroRevOffset)
        .spin(ui->sBoxZeroRevOffsetTimeout);

    m_direction = RegisterGroup(RegisterMap::HomingDirection);
    m_direction.choices({{ui->LEDZeroDirection1, -1}, {ui->LEDZeroDirection2, 1}});

    bindGroup(&m_params, ui->btnZeroParamSet);
    bindGroup(&m_mode);
    bindGroup(&m_curvePlanning, ui->btnZeroCurvePlanningSet);
    bindGroup(&m_offsets, ui->btnZeroOffsetSet);
    bindGroup(&m_direction);
    connect(ui->btnZeroDirection1, &QAbstractButton::clicked, this,
            [this] { zeroDirection_changed(-1); });
    connect(ui->btnZeroDirection2, &QAbstractButton::clicked, this,
            [this] { zeroDirection_changed(1); });
    connect(ui->btnZeroModeTorque, &QAbstractButton::clicked, this,
            [this] { zeroMode_changed(0); });
    connect(ui->btnZeroModeCondition, &QAbstractButton::clicked, this,
            [this] { zeroMode_changed(1); });
}

ZeroFuncTabWidget::~ZeroFuncTabWidget()
{
    delete ui;
}



void ZeroFuncTabWidget::retranslateUi()
{
    ui->retranslateUi(this);
    RegisterGroup::retranslateCodes(ui->cBoxZeroProfileType, ProfileTypeAddress);
}

void ZeroFuncTabWidget::zeroDirection_changed(int direction)
{
    writeAndReadRegister(m_direction.first(), direction, m_direction.first(), 1);
}

void ZeroFuncTabWidget::zeroMode_changed(int mode)
{
    writeAndReadRegister(m_mode.first(), mode, m_mode.first(), 1);
}

// The zero runs are fire-and-forget: the device reports progress through its live
// status words, not through this register.
void ZeroFuncTabWidget::on_btnFwdZeroRun_clicked()
{
    writeRegister(RegisterMap::ZeroCommand, RegisterMap::ZeroForwardRun);
}

void ZeroFuncTabWidget::on_btnRecipZeroRun_clicked()
{
    writeRegister(RegisterMap::ZeroCommand, RegisterMap::ZeroReciprocatingRun);
}

void ZeroFuncTabWidget::on_btnManualZeroSet_clicked()
{
    writeRegister(RegisterMap::ZeroCommand, RegisterMap::ZeroSetOrigin);
}

void ZeroFuncTabWidget::on_btnZeroParamSet_clicked()
{
    m_params.set(this);
}

void ZeroFuncTabWidget::on_btnZeroParamRefresh_clicked()
{
    m_params.refresh(this);
}

void ZeroFuncTabWidget::on_btnZeroCurvePlanningRefresh_clicked()
{
    m_curvePlanning.refresh(this);
}

void ZeroFuncTabWidget::on_btnZeroCurvePlanningSet_clicked()
{
    m_curvePlanning.set(this);
}

void ZeroFuncTabWidget::on_btnZeroOffsetRefresh_clicked()
{
    m_offsets.refresh(this);
}

void ZeroFuncTabWidget::on_btnZeroOffsetSet_clicked()
{
    m_offsets.set(this);
}
