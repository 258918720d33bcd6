#include "advancedtagwidget.h"
#include "app/diag/recorderpanel.h"
#include "ui_advancedtagwidget.h"

#include "abouttagwidget.h"
#include "app/global.h"
#include "velura/customcheckbox.h"
#include "model/motioncommand.h"
#include "model/recipmotionthread.h"
#include "model/registermap.h"
#include "model/tarvikdatamodel.h"
#include "shell/apptranslator.h"
#include "shell/languagetable.h"
#include "shell/productdatabase.h"
#include "shell/settingsstore.h"

#include <QCloseEvent>

#include <algorithm>
#include <limits>

using RM = RegisterMap;

AdvancedTagWidget::AdvancedTagWidget(QWidget *parent)
    : BaseWidget(parent)
    , ui(new Ui::AdvancedTagWidget)
    , m_motion(new RecipMotionThread)
{
    ui->setupUi(this);
    // The live recorder below the other groups, across both columns.
    auto *recorder = new RecorderPanel(ui->scrollAreaWidgetContents);
    ui->gridLayoutContents->addWidget(recorder, ui->gridLayoutContents->rowCount(), 0, 1, 2);

    // The digital twin has nothing to open yet; only its text follows the setting.
    ui->btnVisualization->setEnabled(false);
    // Moves are possible once the device is running and what they write was read.
    ui->btnRecipMotionRun->setEnabled(false);
    keepReadRecord();

    for (int index = 0; index < LanguageTable::count(); ++index)
        ui->cBoxLanguage->addItem(LanguageTable::displayName(index), index);
    ui->cBoxLanguage->setCurrentIndex(
        ui->cBoxLanguage->findData(SettingsStore::instance()->language()));

    ui->checkBoxBootAnimation->setChecked(SettingsStore::instance()->bootAnimationFlag());
    // The administrator's switch for a station where operators watch but change nothing.
    m_signInCheck = new CustomCheckBox(ui->groupBox_27);
    m_signInCheck->setObjectName(QStringLiteral("checkBoxChangesNeedSignIn"));
    m_signInCheck->setChecked(Global::changesNeedSignIn());
    ui->horizontalLayoutBoot->addWidget(m_signInCheck);
    connect(m_signInCheck, &QCheckBox::clicked, this, [](bool on) {
        if (Global::isAdmin())
            Global::setChangesNeedSignIn(on);
    });
    retranslateSignIn();
    adminChanged(Global::isAdmin());
    // The poll is on, and its cycle is taken when it is switched on.
    ui->sBoxReadCycle->setEnabled(false);

    // The page is the receiver, so the moves run in the GUI thread.
    connect(m_motion, &QThread::started, this, &AdvancedTagWidget::recipMotionStarted);
    connect(m_motion, &QThread::finished, this, &AdvancedTagWidget::recipMotionFinished);
    connect(m_motion, &RecipMotionThread::motionForwardSignal, this,
            &AdvancedTagWidget::moveForward);
    connect(m_motion, &RecipMotionThread::motionBackSignal, this,
            &AdvancedTagWidget::moveBack);
}

AdvancedTagWidget::~AdvancedTagWidget()
{
    m_motion->stop();
    m_motion->wait();
    delete m_motion;
    delete ui;
}

void AdvancedTagWidget::onSessionRegistered()
{
    connect(session(), &DeviceSession::phaseChanged, this, &AdvancedTagWidget::receiveDeviceState,
            Qt::UniqueConnection);
    connect(session(), &DeviceSession::valuesRead, this, [this](int, int addr, int num) {
        noteRead(addr, num);
        updateRunButton();
    });
}

bool AdvancedTagWidget::moveValuesKnown() const
{
    return wasRead(RM::MotionMode, RM::MotionDownSlope - RM::MotionMode + 1)
           && wasRead(RM::PosMappingMin, 2) && wasRead(RM::PosMappingMax, 2);
}

void AdvancedTagWidget::updateRunButton()
{
    ui->btnRecipMotionRun->setEnabled(m_recipRunning
                                      || (isOperational() && moveValuesKnown()));
}

void AdvancedTagWidget::forgetReadValues()
{
    updateRunButton();
}

void AdvancedTagWidget::receiveDeviceState(DeviceSession::Phase state, QVariantHash args)
{
    if (state == DeviceSession::Ended && m_motion->isRunning()) {
        endMotion();
        // The motion thread never waits for this one, so this cannot deadlock; the
        // stop has woken it, so it ends at once.
        m_motion->wait();
    }
    refreshDeviceStateWidget(state, args);
}

void AdvancedTagWidget::refreshDeviceStateWidget(DeviceSession::Phase state, QVariantHash args)
{
    Q_UNUSED(args)
    if (state == DeviceSession::Operational) {
        updateRunButton();
    } else if (state == DeviceSession::Ended) {
        m_recipRunning = false;
        ui->btnRecipMotionRun->setText(tr("Run"));
        ui->btnRecipMotionRun->setEnabled(false);
    }
}

void AdvancedTagWidget::retranslateSignIn()
{
    m_signInCheck->setText(tr("Changes need sign-in"));
    m_signInCheck->setToolTip(tr("While nobody is signed in, every change to a device is "
                                 "refused; reading, monitoring, export and compare still "
                                 "work."));
}

void AdvancedTagWidget::adminChanged(bool flag)
{
    BaseWidget::adminChanged(flag);
    m_signInCheck->setEnabled(flag);
    m_signInCheck->setChecked(Global::changesNeedSignIn());
}

void AdvancedTagWidget::retranslateUi()
{
    ui->retranslateUi(this);
    retranslateSignIn();
    ui->btnRecipMotionRun->setText(m_recipRunning ? tr("Stop") : tr("Run"));
    ui->btnChartRead->setText(m_chartReading ? tr("Stop") : tr("Start"));
    ui->btnVisualization->setText(SettingsStore::instance()->runtimeMode() == 1
                                      ? tr("Close")
                                      : tr("Open", "Visualization Open"));
}

void AdvancedTagWidget::recipMotionStarted()
{
    ui->sBoxMotionForwardWait->setEnabled(false);
    ui->sBoxMotionBackWait->setEnabled(false);
    ui->checkBoxRecordData->setEnabled(false);
}

void AdvancedTagWidget::recipMotionFinished()
{
    if (session())
        session()->setWritePath(QStringLiteral("page"));
    ui->sBoxMotionForwardWait->setEnabled(true);
    ui->sBoxMotionBackWait->setEnabled(true);
    ui->checkBoxRecordData->setEnabled(true);
}

void AdvancedTagWidget::on_btnChartRead_clicked()
{
    m_chartReading = !m_chartReading;
    ui->btnChartRead->setText(m_chartReading ? tr("Stop") : tr("Start"));
    ui->sBoxReadCycle->setEnabled(!m_chartReading);
    emit chartRead(m_chartReading, ui->sBoxReadCycle->value());
}

void AdvancedTagWidget::on_btnChartClear_clicked()
{
    emit chartClear();
}

void AdvancedTagWidget::on_btnRecipMotionRun_clicked()
{
    m_recipRunning = !m_recipRunning;
    ui->btnRecipMotionRun->setText(m_recipRunning ? tr("Stop") : tr("Run"));
    const int forward = ui->sBoxMotionForwardWait->value();
    const int reverse = ui->sBoxMotionBackWait->value();
    if (!m_recipRunning) {
        endMotion();
        return;
    }
    const TarvikDataModel *image = session() ? &session()->image() : nullptr;
    m_runProductId = image && wasRead(RM::ProductId, RM::ProductIdCount)
                         ? AboutTagWidget::productIdText(*image)
                         : QString();
    m_motion->setForwardWait(forward);
    m_motion->setReverseWait(reverse);
    // The moves of the run are motion commands in the history.
    if (session())
        session()->setWritePath(QStringLiteral("motion"));
    m_motion->startMotion(QThread::InheritPriority);
}

void AdvancedTagWidget::on_btnLanguageSet_clicked()
{
    const int index = ui->cBoxLanguage->currentData().toInt();
    AppTranslator::instance()->load(index);
    SettingsStore::instance()->setLanguage(index);
}

void AdvancedTagWidget::on_checkBoxBootAnimation_clicked()
{
    SettingsStore::instance()->setBootAnimationFlag(ui->checkBoxBootAnimation->checkState()
                                                    == Qt::Checked);
}

void AdvancedTagWidget::closeEvent(QCloseEvent *event)
{
    if (m_motion->isRunning())
        endMotion();
    BaseWidget::closeEvent(event);
}

QList<int> AdvancedTagWidget::moveCommand(bool forward) const
{
    const TarvikDataModel *image = session() ? &session()->image() : nullptr;
    if (!image)
        return {};
    const int target = forward ? RM::PosMappingMax : RM::PosMappingMin;
    const QVector<unsigned short> limit = image->registers(target, 2);
    MotionCommand c;
    c.mode = image->registerValue(RM::MotionMode);
    c.position = IDataModel::getLongABCD(limit.constData());
    c.speed = image->registerValue(RM::MotionSpeed);
    c.force = image->registerValue(RM::MotionForce);
    c.upSlope = image->registerValue(RM::MotionUpSlope);
    c.downSlope = image->registerValue(RM::MotionDownSlope);
    return c.words();
}

void AdvancedTagWidget::moveForward()
{
    const QList<int> values = moveCommand(true);
    if (!values.isEmpty() && moveValuesKnown())
        writeAndReadRegisters(RM::MotionMode, values, RM::MotionMode, RM::MotionBlockCount);
}

void AdvancedTagWidget::moveBack()
{
    const QList<int> values = moveCommand(false);
    if (!values.isEmpty() && moveValuesKnown())
        writeAndReadRegisters(RM::MotionMode, values, RM::MotionMode, RM::MotionBlockCount);
}

void AdvancedTagWidget::endMotion()
{
    // The count is taken by the stop itself, before it is reset.
    const int moves = m_motion->stop();
    if (moves <= 0 || !ui->checkBoxRecordData->isChecked())
        return;
    // Moves of a product whose ID was never read belong to nobody.
    const QString productId = m_runProductId;
    ProductDatabase *db = ProductDatabase::instance();
    if (productId.isEmpty() || !db->addRunCount(productId, moves))
        return;
    const qint64 total = db->runCount(productId);
    if (total >= 0)
        emit runCountChanged(int(std::min<qint64>(total, std::numeric_limits<int>::max())));
}
