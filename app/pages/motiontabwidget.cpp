#include "motiontabwidget.h"
#include "ui_motiontabwidget.h"

#include "comm/communicationinterface.h"
#include "comm/machinethread.h"
#include "model/motioncommand.h"
#include "model/registermap.h"
#include "model/tarvikdatamodel.h"
#include "registergroup.h"

#include <QIcon>
#include <QScroller>
#include <QToolTip>

#include <array>
#include <cmath>

namespace {

using RM = RegisterMap;

// The position control mode register is named in the configuration list only.
int posCtrlModeAddress()
{
    static const int address =
        RM::registerNamed(QStringLiteral("Motor Pos Ctrl Mode"))
            .value_or(RegisterConfig())
            .address;
    return address;
}

int long32(const TarvikDataModel &image, int addr)
{
    const QVector<unsigned short> words = image.registers(addr, 2);
    return IDataModel::getLongABCD(words.constData());
}

QIcon twoStateIcon(const QString &normal, const QString &disabled)
{
    QIcon icon(normal);
    icon.addFile(disabled, QSize(), QIcon::Disabled);
    return icon;
}

} // namespace

MotionTabWidget::MotionTabWidget(QWidget *parent)
    : BaseWidget(parent)
    , ui(new Ui::MotionTabWidget)
{
    ui->setupUi(this);
    ui->label->setPixmap(QPixmap(QStringLiteral(":/image/Resource/image/Tarvik.png")));
    ui->btnJogBack->setIcon(
        twoStateIcon(QStringLiteral(":/image/Resource/image/back.svg"),
                     QStringLiteral(":/image/Resource/image/back_disabled.svg")));
    ui->btnJogForward->setIcon(
        twoStateIcon(QStringLiteral(":/image/Resource/image/forward.svg"),
                     QStringLiteral(":/image/Resource/image/forward_disabled.svg")));
    QScroller::grabGesture(ui->scrollAreaMotion->viewport(), QScroller::LeftMouseButtonGesture);

    // Each slider and its spin box mirror each other; Go reads the sliders.
    connect(ui->dSBoxPosition, &QDoubleSpinBox::valueChanged, ui->hSliderPosition,
            [this](double v) { ui->hSliderPosition->setValue(static_cast<int>(std::trunc(v))); });
    connect(ui->hSliderPosition, &QSlider::valueChanged, ui->dSBoxPosition,
            [this](int v) { ui->dSBoxPosition->setValue(v); });
    const std::array<std::pair<QSpinBox *, QSlider *>, 4> pairs{{
        {ui->sBoxSpeed, ui->hSliderSpeed},
        {ui->sBoxForce, ui->hSliderForce},
        {ui->sBoxUpSlope, ui->hSliderUpSlope},
        {ui->sBoxDownSlope, ui->hSliderDownSlope},
    }};
    for (const auto &[box, slider] : pairs) {
        connect(box, &QSpinBox::valueChanged, slider, &QSlider::setValue);
        connect(slider, &QSlider::valueChanged, box, &QSpinBox::setValue);
    }

    setButtonsEnabled(false);

    ui->dSBoxPosition->setDecimals(0);
    ui->dSBoxPosition->setSingleStep(1);
    ui->dSBoxPosition->setRange(0, 1000);
    ui->dSBoxPosition->setValue(0);
    ui->hSliderPosition->setRange(0, 1000);
    // Each input starts at the top of its register's range.
    const std::array<int, 4> registers{RM::MotionSpeed, RM::MotionForce, RM::MotionUpSlope,
                                       RM::MotionDownSlope};
    for (size_t i = 0; i < pairs.size(); ++i) {
        RegisterGroup::limit(pairs[i].first, registers[i]);
        RegisterGroup::limit(pairs[i].second, registers[i]);
        pairs[i].first->setValue(pairs[i].first->maximum());
    }

    ui->cBoxMovementMode->clear();
    RegisterGroup::fillCodes(ui->cBoxMovementMode, RM::MotionMode);
}

MotionTabWidget::~MotionTabWidget()
{
    delete ui;
}

void MotionTabWidget::setButtonsEnabled(bool enabled)
{
    ui->btnGo->setEnabled(enabled);
    ui->btnJogBack->setEnabled(enabled);
    ui->btnJogForward->setEnabled(enabled);
}

void MotionTabWidget::onThreadRegistered()
{
    if (MachineThread *t = thread()) {
        connect(t, &MachineThread::signalMapperStateChanged, this,
                &MotionTabWidget::receiveDeviceState,
                Qt::ConnectionType(Qt::BlockingQueuedConnection | Qt::UniqueConnection));
    }
    if (CommunicationInterface *ci = commInterface()) {
        connect(ci, &CommunicationInterface::readResult, this, &MotionTabWidget::readResult,
                Qt::UniqueConnection);
    }
}

void MotionTabWidget::refreshDeviceStateWidget(FSM::MapperState state, QVariantHash args)
{
    Q_UNUSED(args)
    // The machine thread is blocked while this runs; the widgets change afterwards.
    if (state == FSM::OP) {
        QMetaObject::invokeMethod(this, [this] { setButtonsEnabled(true); }, Qt::QueuedConnection);
    } else if (state == FSM::ERR_QUIT || state == FSM::QUIT) {
        QMetaObject::invokeMethod(this, [this] { setButtonsEnabled(false); },
                                  Qt::QueuedConnection);
    }
}

void MotionTabWidget::readResult(int id, int addr, int num)
{
    Q_UNUSED(id)
    const auto *image = dynamic_cast<const TarvikDataModel *>(dataModel());
    if (image)
        applyRegisters(*image, addr, num);
}

void MotionTabWidget::applyRegisters(const TarvikDataModel &image, int addr, int num)
{
    auto hit = [addr, num](int reg) { return IDataModel::updateFlag(reg, addr, num); };

    if (hit(RM::MotionMode)) {
        const int mode = static_cast<qint16>(image.registerValue(RM::MotionMode));
        ui->cBoxMovementMode->setCurrentIndex(
            ui->cBoxMovementMode->findData(mode, Qt::UserRole, Qt::MatchCaseSensitive));
    }
    if (hit(RM::MotionPosition + 1))
        ui->hSliderPosition->setValue(long32(image, RM::MotionPosition));
    if (hit(RM::MotionSpeed))
        ui->hSliderSpeed->setValue(image.registerValue(RM::MotionSpeed));
    if (hit(RM::MotionForce))
        ui->hSliderForce->setValue(image.registerValue(RM::MotionForce));
    if (hit(RM::MotionUpSlope))
        ui->hSliderUpSlope->setValue(image.registerValue(RM::MotionUpSlope));
    if (hit(RM::MotionDownSlope))
        ui->hSliderDownSlope->setValue(image.registerValue(RM::MotionDownSlope));
    if (posCtrlModeAddress() > 0 && hit(posCtrlModeAddress())) {
        m_positionUnitShown = true;
        ui->labelPosUnit->setText(tr("unit"));
    }
    if (hit(RM::PosMappingMin + 1)) {
        const int v = long32(image, RM::PosMappingMin);
        ui->dSBoxPosition->setMinimum(v);
        ui->hSliderPosition->setMinimum(v);
    }
    if (hit(RM::PosMappingMax + 1)) {
        const int v = long32(image, RM::PosMappingMax);
        ui->dSBoxPosition->setMaximum(v);
        ui->hSliderPosition->setMaximum(v);
    }
    if (hit(RM::SpdMappingMin)) {
        ui->hSliderSpeed->setMinimum(image.registerValue(RM::SpdMappingMin));
        ui->sBoxSpeed->setMinimum(image.registerValue(RM::SpdMappingMin));
    }
    if (hit(RM::SpdMappingMax)) {
        ui->hSliderSpeed->setMaximum(image.registerValue(RM::SpdMappingMax));
        ui->sBoxSpeed->setMaximum(image.registerValue(RM::SpdMappingMax));
    }
    if (hit(RM::CurMappingMin)) {
        ui->hSliderForce->setMinimum(image.registerValue(RM::CurMappingMin));
        ui->sBoxForce->setMinimum(image.registerValue(RM::CurMappingMin));
    }
    if (hit(RM::CurMappingMax)) {
        ui->hSliderForce->setMaximum(image.registerValue(RM::CurMappingMax));
        ui->sBoxForce->setMaximum(image.registerValue(RM::CurMappingMax));
    }
}

QList<int> MotionTabWidget::motionCommand() const
{
    MotionCommand c;
    c.mode = ui->cBoxMovementMode->currentData(Qt::UserRole).toInt();
    c.position = ui->hSliderPosition->value();
    c.speed = ui->hSliderSpeed->value();
    c.force = ui->hSliderForce->value();
    c.upSlope = ui->hSliderUpSlope->value();
    c.downSlope = ui->hSliderDownSlope->value();
    return c.words();
}

void MotionTabWidget::on_btnGo_clicked()
{
    // A disabled drive ignores the motion command: say so instead of sending it.
    const auto *image = dynamic_cast<const TarvikDataModel *>(dataModel());
    if (image && image->registerValue(RM::DriveEnable) == 0) {
        const QString text = tr("Enable the drive first");
        showMainWindowMessage(text, GoRefusedMessageMs);
        QToolTip::showText(ui->btnGo->mapToGlobal(QPoint(0, ui->btnGo->height())), text,
                           ui->btnGo);
        return;
    }
    writeAndReadRegisters(RM::MotionMode, motionCommand(), RM::MotionMode,
                          RM::MotionBlockCount);
}

void MotionTabWidget::retranslateUi()
{
    ui->retranslateUi(this);
    if (m_positionUnitShown)
        ui->labelPosUnit->setText(tr("unit"));
    RegisterGroup::retranslateCodes(ui->cBoxMovementMode, RM::MotionMode);
}
