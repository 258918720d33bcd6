#include "curveplantabwidget.h"
#include "ui_curveplantabwidget.h"

#include "model/registermap.h"

namespace {

constexpr int ProfileTypeAddress = RegisterTable::address("Motor Profile Type");

} // namespace

CurvePlanTabWidget::CurvePlanTabWidget(QWidget *parent)
    : BaseWidget(parent), ui(new Ui::CurvePlanTabWidget)
{
    ui->setupUi(this);
    RegisterGroup::fillCodes(ui->cBoxProfileType, ProfileTypeAddress);
    m_curvePlan = RegisterGroup(RegisterMap::CurvePlanFirst);
    m_curvePlan.combo(ui->cBoxProfileType)
        .spin(ui->sBoxMotorAccMax)
        .spin(ui->sBoxMotorDecMax)
        .spin(ui->sBoxMotorJerk1Max)
        .spin(ui->sBoxMotorJerk2Max);
    bindGroup(&m_curvePlan, ui->btnCurvePlanSet);
}

CurvePlanTabWidget::~CurvePlanTabWidget()
{
    delete ui;
}



void CurvePlanTabWidget::retranslateUi()
{
    ui->retranslateUi(this);
    RegisterGroup::retranslateCodes(ui->cBoxProfileType, ProfileTypeAddress);
}

void CurvePlanTabWidget::on_btnCurvePlanRefresh_clicked()
{
    m_curvePlan.refresh(this);
}

void CurvePlanTabWidget::on_btnCurvePlanSet_clicked()
{
    m_curvePlan.set(this);
}
