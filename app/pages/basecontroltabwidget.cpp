#include "basecontroltabwidget.h"
#include "ui_basecontroltabwidget.h"

#include "model/localizedstring.h"
#include "model/registermap.h"

#include <QButtonGroup>

namespace {

constexpr int PosCtrlModeAddress = RegisterTable::address("Motor Pos Ctrl Mode");
constexpr int AutoZeroAddress = RegisterTable::address("Motor Auto Return Zero");

} // namespace

BaseControlTabWidget::BaseControlTabWidget(QWidget *parent)
    : BaseWidget(parent), ui(new Ui::BaseControlTabWidget)
{
    ui->setupUi(this);

    RegisterGroup::fillCodes(ui->cBoxPosCtrlMode, PosCtrlModeAddress);
    pairUp(ui->rBtnCalibCheckEnable, ui->rBtnCalibCheckDisable);
    pairUp(ui->rBtnAutoEnable, ui->rBtnAutoDisable);
    pairUp(ui->rBtnAutoRunEnable, ui->rBtnAutoRunDisable);
    RegisterGroup::fillCodes(ui->cBoxAutoZero, AutoZeroAddress);

    m_baseParam = RegisterGroup(PosCtrlModeAddress);
    m_baseParam.combo(ui->cBoxPosCtrlMode);
    m_powerOnSwitch = RegisterGroup(RegisterTable::address("Motor Auto Calib Check"));
    m_powerOnSwitch.toggle(ui->rBtnCalibCheckEnable, ui->rBtnCalibCheckDisable)
        .combo(ui->cBoxAutoZero)
        .toggle(ui->rBtnAutoEnable, ui->rBtnAutoDisable);
    m_buildInDemo = RegisterGroup(RegisterTable::address("Buildin Auto Run"));
    m_buildInDemo.toggle(ui->rBtnAutoRunEnable, ui->rBtnAutoRunDisable);

    // The direction register is signed: direction 1 is -1.
    m_direction = RegisterGroup(RegisterTable::address("Motor Direction"));
    m_direction.choices({{ui->LEDMotorDirection1, -1}, {ui->LEDMotorDirection2, 1}});
    m_movementMode = RegisterGroup(RegisterTable::address("Motor Movement Mode"));
    m_movementMode.choices({{ui->LEDMovementAbsolute, 0}, {ui->LEDMovementIncremental, 1}});
    m_lockRotor = RegisterGroup(RegisterTable::address("Motor Lock Rotor Mode"));
    m_lockRotor.choices(
        {{ui->LEDLRHContinue, 0}, {ui->LEDLRHRelease, 1}, {ui->LEDLRHHold, 2}});
    bindGroup(&m_baseParam, ui->btnBaseParamSet);
    bindGroup(&m_powerOnSwitch, ui->btnPowerOnSwitchSet);
    bindGroup(&m_buildInDemo, ui->btnBuildInDemoSet);
    bindGroup(&m_direction);
    bindGroup(&m_movementMode);
    bindGroup(&m_lockRotor);

    connect(ui->btnMotorDirection1, &QAbstractButton::clicked, this,
            [this] { motorDirection_changed(-1); });
    connect(ui->btnMotorDirection2, &QAbstractButton::clicked, this,
            [this] { motorDirection_changed(1); });
    connect(ui->btnMovementAbsolute, &QAbstractButton::clicked, this,
            [this] { motorMovementMode_changed(0); });
    connect(ui->btnMovementIncremental, &QAbstractButton::clicked, this,
            [this] { motorMovementMode_changed(1); });
    connect(ui->btnLRHContinue, &QAbstractButton::clicked, this,
            [this] { motorLockedRotorHandeler_changed(0); });
    connect(ui->btnLRHRelease, &QAbstractButton::clicked, this,
            [this] { motorLockedRotorHandeler_changed(1); });
    connect(ui->btnLRHHold, &QAbstractButton::clicked, this,
            [this] { motorLockedRotorHandeler_changed(2); });

}

BaseControlTabWidget::~BaseControlTabWidget()
{
    delete ui;
}

void BaseControlTabWidget::pairUp(QAbstractButton *enable, QAbstractButton *disable)
{
    // The radio buttons share one group box, so each pair needs its own exclusive group.
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(enable);
    group->addButton(disable);
    disable->setChecked(true);
}






void BaseControlTabWidget::retranslateUi()
{
    ui->retranslateUi(this);
    RegisterGroup::retranslateCodes(ui->cBoxPosCtrlMode, PosCtrlModeAddress);
    RegisterGroup::retranslateCodes(ui->cBoxAutoZero, AutoZeroAddress);
}

void BaseControlTabWidget::motorDirection_changed(int direction)
{
    writeAndReadRegister(m_direction.first(), direction, m_direction.first(), 1);
}

void BaseControlTabWidget::motorMovementMode_changed(int mode)
{
    writeAndReadRegister(m_movementMode.first(), mode, m_movementMode.first(), 1);
}

void BaseControlTabWidget::motorLockedRotorHandeler_changed(int mode)
{
    writeAndReadRegister(m_lockRotor.first(), mode, m_lockRotor.first(), 1);
}

void BaseControlTabWidget::on_btnBaseParamRefresh_clicked()
{
    m_baseParam.refresh(this);
}

void BaseControlTabWidget::on_btnBaseParamSet_clicked()
{
    m_baseParam.set(this);
}

void BaseControlTabWidget::on_btnPowerOnSwitchRefresh_clicked()
{
    m_powerOnSwitch.refresh(this);
}

void BaseControlTabWidget::on_btnPowerOnSwitchSet_clicked()
{
    m_powerOnSwitch.set(this);
}

void BaseControlTabWidget::on_btnBuildInDemoRefresh_clicked()
{
    m_buildInDemo.refresh(this);
}

void BaseControlTabWidget::on_btnBuildInDemoSet_clicked()
{
    m_buildInDemo.set(this);
}
