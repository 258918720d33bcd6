#include "controltagwidget.h"

#include "app/pages/motiontabwidget.h"
#include "app/pages/multipostabwidget.h"
#include "ui_controltagwidget.h"

ControlTagWidget::ControlTagWidget(QWidget *parent)
    : BaseWidget(parent), ui(new Ui::ControlTagWidget)
{
    ui->setupUi(this);
    m_motion = new MotionTabWidget(this);
    m_motion->setObjectName(QStringLiteral("tabMotion"));
    m_multiPos = new MultiPosTabWidget(this);
    m_multiPos->setObjectName(QStringLiteral("tabMultiPos"));
    ui->tabWidgetControl->addTab(m_motion, QString());
    ui->tabWidgetControl->addTab(m_multiPos, QString());
    ui->tabWidgetControl->setMovable(true);
    ui->tabWidgetControl->setCurrentWidget(m_motion);
    retranslateUi();
}

ControlTagWidget::~ControlTagWidget()
{
    delete ui;
}

void ControlTagWidget::retranslateUi()
{
    ui->retranslateUi(this);
    ui->tabWidgetControl->setTabText(ui->tabWidgetControl->indexOf(m_motion), tr("Motion"));
    ui->tabWidgetControl->setTabText(ui->tabWidgetControl->indexOf(m_multiPos),
                                     tr("Multi Pos"));
}
