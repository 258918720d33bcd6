/*
 * Builds absolute moves and jogs from the input fields and writes them to the device as one
 * register block. Reads flow the other way: readResult() passes the session's image to
 * applyRegisters(), which shows the command block and fits the input ranges to the device's
 * mapping limits. The Go button's enabled state is the central gate: it depends on m_operational
 * and the command group, and the jog buttons copy it through the event filter. Jogging also waits
 * for m_actualKnown, which is set by a read of the actual position and dropped when the device
 * stops being operational.
 */
#include "motiontabwidget.h"
#include "ui_motiontabwidget.h"

#include "model/motioncommand.h"
#include "model/registermap.h"
#include "model/tarvikdatamodel.h"
#include "registergroup.h"

#include <QEvent>
#include <QIcon>
#include <QScroller>
#include <QToolTip>

#include <array>
#include <cmath>
#include <limits>

namespace {

using RM = RegisterMap;

// The position control mode register is named in the configuration list only.
int posCtrlModeAddress()
{
    // Looked up on the first call and kept for the life of the program, so the configuration list
    // has to be loaded by then. An unknown name yields the address of a default RegisterConfig;
    // the caller accepts only addresses above 0.
    static const int address =
        RM::registerNamed(QStringLiteral("Motor Pos Ctrl Mode"))
            .value_or(RegisterConfig())
            .address;
    return address;
}

// Joins addr and addr + 1 into one signed value; the position limits may be negative.
int long32(const TarvikDataModel &image, int addr)
{
    const QVector<unsigned short> words = image.registers(addr, 2);
    return IDataModel::getLongABCD(words.constData());
}

// Without a picture of its own for the disabled state, QIcon would derive one from the normal
// picture.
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
    , m_command(RM::MotionMode)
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
    // The echo between the two ends by itself, because Qt's boxes and sliders emit valueChanged
    // only when the value really changes. Both need the same range: a narrower slider would clamp
    // the value and push the clamped one back into the box.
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

    // The command block in address order; the start flag after it is never shown.
    m_command.combo(ui->cBoxMovementMode)
        .spin(ui->dSBoxPosition)
        .spin(ui->sBoxSpeed)
        .spin(ui->sBoxForce)
        .spin(ui->sBoxUpSlope)
        .spin(ui->sBoxDownSlope);

    ui->dSBoxPosition->setDecimals(0);
    ui->dSBoxPosition->setSingleStep(1);
    // A first range, used until the mapping limits have been read from the device.
    ui->dSBoxPosition->setRange(0, 1000);
    ui->dSBoxPosition->setValue(0);
    ui->hSliderPosition->setRange(0, 1000);
    // Each input starts at the top of its register's range.
    const std::array<int, 4> registers{RM::MotionSpeed, RM::MotionForce, RM::MotionUpSlope,
                                       RM::MotionDownSlope};
    // pairs[i] belongs to registers[i], so both lists must keep the same order. The slider gets
    // its range before the value is set: with QSlider's default maximum of 99 it would send 99
    // back to the box in place of a higher maximum.
    for (size_t i = 0; i < pairs.size(); ++i) {
        RegisterGroup::limit(pairs[i].first, registers[i]);
        RegisterGroup::limit(pairs[i].second, registers[i]);
        pairs[i].first->setValue(pairs[i].first->maximum());
    }
    // A jog step is a distance in the position's own whole units.
    ui->dSBoxJogStep->setDecimals(0);
    // Starting at 1 rules out a jog of no distance; the upper end keeps the rounded step within an
    // int.
    ui->dSBoxJogStep->setRange(1, std::numeric_limits<qint32>::max());
    ui->dSBoxJogStep->setValue(DefaultJogStep);

    ui->cBoxMovementMode->clear();
    RegisterGroup::fillCodes(ui->cBoxMovementMode, RM::MotionMode);

    // Go (and the jog buttons with it) needs a device in OP and a command block whose
    // every value came from the device: nothing is sent that nobody read.
    ui->btnGo->installEventFilter(this);
    // The condition is a function, not a stored value: whoever changes m_operational has to call
    // updateSetButton() afterwards, as setOperational() does.
    bindGroup(&m_command, ui->btnGo, [this] { return m_operational; });
}

MotionTabWidget::~MotionTabWidget()
{
    delete ui;
}

// Makes the jog buttons follow Go, whatever switched it, so the conditions are kept in one place.
// The event is only observed and still goes on to the base class.
bool MotionTabWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->btnGo && event->type() == QEvent::EnabledChange) {
        const bool enabled = !ui->btnGo->testAttribute(Qt::WA_Disabled);
        ui->btnJogBack->setEnabled(enabled);
        ui->btnJogForward->setEnabled(enabled);
    }
    return BaseWidget::eventFilter(watched, event);
}

// Forgetting the actual position on leaving OP makes a jog after the next connection wait for a
// fresh read instead of starting from an old place. Updating the Go button then also reaches the
// jog buttons through eventFilter().
void MotionTabWidget::setOperational(bool operational)
{
    m_operational = operational;
    if (!operational)
        m_actualKnown = false;
    m_command.updateSetButton();
}

// Needs session() to be set; the unique connections make a repeated call for the same session
// harmless.
void MotionTabWidget::onSessionRegistered()
{
    connect(session(), &DeviceSession::phaseChanged, this, &MotionTabWidget::receiveDeviceState,
            Qt::UniqueConnection);
    connect(session(), &DeviceSession::valuesRead, this, &MotionTabWidget::readResult,
            Qt::UniqueConnection);
}

void MotionTabWidget::refreshDeviceStateWidget(DeviceSession::Phase state, QVariantHash args)
{
    Q_UNUSED(args)
    // The machine thread is blocked while this runs; the widgets change afterwards.
    if (state == DeviceSession::Operational) {
        // Queued calls run in the order they were posted, so the latest phase wins, and they are
        // dropped if this widget is destroyed first. Phases other than the three tested here leave
        // the state unchanged.
        QMetaObject::invokeMethod(this, [this] { setOperational(true); }, Qt::QueuedConnection);
    } else if (state == DeviceSession::Failing || state == DeviceSession::Ended) {
        QMetaObject::invokeMethod(this, [this] { setOperational(false); },
                                  Qt::QueuedConnection);
    }
}

void MotionTabWidget::readResult(int id, int addr, int num)
{
    Q_UNUSED(id)
    const TarvikDataModel *image = session() ? &session()->image() : nullptr;
    if (!image)
        return;
    applyRegisters(*image, addr, num);
    // Set here and not in applyRegisters(), so an image applied without a connection does not
    // release the jog buttons. The second word is tested, which means the whole 32-bit position
    // has been read.
    if (TarvikDataModel::updateFlag(RM::ActUserPosition + 1, addr, num))
        m_actualKnown = true;
}

void MotionTabWidget::applyRegisters(const TarvikDataModel &image, int addr, int num)
{
    auto hit = [addr, num](int reg) { return TarvikDataModel::updateFlag(reg, addr, num); };

    // A page bound to a thread is also shown by its base; showing twice is harmless
    // and keeps this usable without a connection.
    m_command.show(image, addr, num);
    // Only the fact that the register was read counts, not its value. The flag lets
    // retranslateUi() put the unit back later.
    if (posCtrlModeAddress() > 0 && hit(posCtrlModeAddress())) {
        m_positionUnitShown = true;
        ui->labelPosUnit->setText(tr("unit"));
        ui->labelJogStepUnit->setText(tr("unit"));
    }
    // The limits bound more than the input: jog() takes the box's minimum and maximum as the ends
    // of its travel.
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
    // Speed and force limits are single registers, so the register itself is tested rather than
    // the one after it.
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
    // The code comes from the entry's data, not from its index, so the codes need not be
    // consecutive. With no entry selected it is 0.
    c.mode = ui->cBoxMovementMode->currentData(Qt::UserRole).toInt();
    c.position = ui->hSliderPosition->value();
    c.speed = ui->hSliderSpeed->value();
    c.force = ui->hSliderForce->value();
    c.upSlope = ui->hSliderUpSlope->value();
    c.downSlope = ui->hSliderDownSlope->value();
    return c.words();
}

void MotionTabWidget::refuse(QWidget *button, const QString &text)
{
    showMainWindowMessage(text, GoRefusedMessageMs);
    // Shown at the button's lower left corner, so the reason appears where the user has just
    // clicked.
    QToolTip::showText(button->mapToGlobal(QPoint(0, button->height())), text, button);
}

// Judges by the last value in the image and starts no read of its own. Without a session it
// returns true, so a caller that needs the image has to check for it again.
bool MotionTabWidget::driveReady(QWidget *button)
{
    // A disabled drive ignores the motion command: say so instead of sending it.
    const TarvikDataModel *image = session() ? &session()->image() : nullptr;
    if (image && image->registerValue(RM::DriveEnable) == 0) {
        refuse(button, tr("Enable the drive first"));
        return false;
    }
    return true;
}

// setupUi() connects the on_..._clicked slots by their names: renaming a button or its slot breaks
// the link without a compile error.
void MotionTabWidget::on_btnGo_clicked()
{
    if (!driveReady(ui->btnGo))
        return;
    // Reads back the same block it writes, so the fields end up showing what the device holds.
    writeAndReadRegisters(RM::MotionMode, motionCommand(), RM::MotionMode,
                          RM::MotionBlockCount);
}

void MotionTabWidget::on_btnJogBack_clicked()
{
    jog(ui->btnJogBack, -1);
}

void MotionTabWidget::on_btnJogForward_clicked()
{
    jog(ui->btnJogForward, +1);
}

// One step from where the gripper is (not from the target field, which may be far
// from it), as an absolute move at the speed, force and slopes of the fields. The
// read-back shows the command in the fields like any other.
void MotionTabWidget::jog(QWidget *button, int direction)
{
    if (!driveReady(button))
        return;
    const TarvikDataModel *image = session() ? &session()->image() : nullptr;
    // driveReady() lets a missing session through, so it is caught here before the image is used.
    if (!image || !m_actualKnown) {
        refuse(button, tr("The gripper's position has not been read yet"));
        return;
    }
    // The start is the last position read: a second click before the next read starts from the
    // same place and does not add up to two steps. An empty result means there is no move to make.
    const auto target = MotionCommand::jogTarget(
        long32(*image, RM::ActUserPosition), qRound(ui->dSBoxJogStep->value()), direction,
        qRound(ui->dSBoxPosition->minimum()), qRound(ui->dSBoxPosition->maximum()));
    if (!target) {
        refuse(button, tr("The gripper is at the position limit"));
        return;
    }
    MotionCommand c;
    // The mode is fixed whatever the combo box shows, since the target is a position and not a
    // distance. The other values match motionCommand(); a field added there has to be filled here
    // too.
    c.mode = MotionCommand::AbsoluteMode;
    c.position = *target;
    c.speed = ui->hSliderSpeed->value();
    c.force = ui->hSliderForce->value();
    c.upSlope = ui->hSliderUpSlope->value();
    c.downSlope = ui->hSliderDownSlope->value();
    writeAndReadRegisters(RM::MotionMode, c.words(), RM::MotionMode, RM::MotionBlockCount);
}

void MotionTabWidget::retranslateUi()
{
    ui->retranslateUi(this);
    // ui->retranslateUi() has just reset both labels to the form's text, so a unit already shown
    // must be set again.
    if (m_positionUnitShown) {
        ui->labelPosUnit->setText(tr("unit"));
        ui->labelJogStepUnit->setText(tr("unit"));
    }
    RegisterGroup::retranslateCodes(ui->cBoxMovementMode, RM::MotionMode);
}
