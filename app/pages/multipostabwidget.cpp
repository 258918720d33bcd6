/*
 * Shows the device's point program with its run settings and sends changes, taught points, single
 * moves and the run and stop commands. Reads arrive through readResult and applyRegisters, which
 * notes the range, updates the widgets it touches and then decides anew what may be edited. A
 * field, a row or the Teach buttons open up only after the registers behind them were read, and
 * forgetReadValues empties the page again. Edits do not change the page directly: each is written
 * and read back, and the answer takes the same path as any other read.
 */
#include "multipostabwidget.h"
#include "ui_multipostabwidget.h"

#include "customdoublespindelegate.h"
#include "customspindelegate.h"
#include "model/localizedstring.h"
#include "model/motioncommand.h"
#include "model/registermap.h"
#include "model/tarvikdatamodel.h"
#include "multipostablemodel.h"
#include "multipostableview.h"
#include "multiposteachdialog.h"
#include "registergroup.h"
#include "valuedialog.h"
#include "velura/framelessmessagebox.h"

#include <QComboBox>
#include <QMessageBox>
#include <QSpinBox>
#include <QStandardItemModel>

#include <array>

namespace {

using RM = RegisterMap;

constexpr int RunModeSequence = RegisterMap::RunModeSequence;
constexpr int RunModeCycle = RegisterMap::RunModeCycle;
constexpr int RunModeSelection = RegisterMap::RunModeSelection;
constexpr int RunStatusRunning = RegisterMap::RunStatusRunning;
// The stopped status of the register map is treated as a pause here and gets an LED style of its
// own.
constexpr int RunStatusPaused = RegisterMap::RunStatusStopped;
constexpr int PointReadBackCount = 7;

// addr is the first of the two registers that form the number; both must have been read for the
// result to mean anything.
int long32(const TarvikDataModel &image, int addr)
{
    const QVector<unsigned short> words = image.registers(addr, 2);
    return IDataModel::getLongABCD(words.constData());
}

// Turns the unsigned register word into a signed number: 65535 becomes -1.
int signed16(const TarvikDataModel &image, int addr)
{
    return static_cast<qint16>(static_cast<quint16>(image.registerValue(addr)));
}

// The point numbers the register at address takes; those the predicate rejects cannot
// be chosen.
template <typename Disabled>
void addPointNumbers(QComboBox *box, int address, Disabled disabled)
{
    // The register table gives the range, both ends included, and each entry carries its number as
    // data besides showing it as text.
    const RegisterConfig reg = RegisterGroup::tableEntry(address);
    for (int n = int(reg.minimum); n <= int(reg.maximum); ++n) {
        box->addItem(QString::number(n), n);
        // Flags of 0 leave the entry visible but neither enabled nor selectable, so the user still
        // sees the full range.
        if (disabled(n)) {
            // Role UserRole - 1 is the item flags of the standard item model.
            box->setItemData(box->count() - 1, 0, Qt::UserRole - 1);
        }
    }
}

} // namespace

MultiPosTabWidget::MultiPosTabWidget(QWidget *parent)
    : BaseWidget(parent)
    , ui(new Ui::MultiPosTabWidget)
{
    ui->setupUi(this);
    // The table needs its model and delegates before the calls below can switch its buttons and
    // applyRegisters can look up the delegates.
    ui->pointTableView->initTable();
    ui->pointTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    ui->MultiPosStackedWidget->setCurrentWidget(ui->pageMultiPos);

    // Each field is tied to one register. The address is stored on the field itself, where
    // showValueDialog and updateKnownControls find it again, so a new field needs an entry here
    // and a place in their lists.
    const std::array<std::pair<CustomDoubleClickLineEdit *, int>, 7> fields{{
        {ui->dclEditUpdateMode, RM::MultiPosUpdateMode},
        {ui->dclEditRunMode, RM::MultiPosRunMode},
        {ui->dclEditStartSelect, RM::MultiPosStartSelect},
        {ui->dclEditEndSelect, RM::MultiPosEndSelect},
        {ui->dclEditResumeMode, RM::MultiPosResumeMode},
        {ui->dclEditRunCycleNum, RM::MultiPosRunCycleNum},
        {ui->dclEditRunSelect, RM::MultiPosRunSelect},
    }};
    for (const auto &[field, address] : fields) {
        field->setProperty("reg_addr", address);
        connect(field, &CustomDoubleClickLineEdit::doubleClickSignal, this,
                &MultiPosTabWidget::showValueDialog);
    }
    // Nothing the device holds is shown, or can be changed, before it was read.
    keepReadRecord();
    // Needs the read record set up just before. With nothing read yet, it locks the fields and the
    // Teach buttons.
    updateKnownControls();
    RegisterGroup::limit(ui->sBoxCurrentCycleNum, RM::MultiPosCurrentCycle);
    RegisterGroup::limit(ui->sBoxCurrentSelectNum, RM::MultiPosCurrentPoint);
    // clear() empties only the text. The box would otherwise show its minimum, which looks like a
    // value from the device.
    ui->sBoxCurrentCycleNum->clear();
    ui->sBoxCurrentSelectNum->clear();

    connect(ui->pointTableView, &MultiPosTableView::tabFuncTeach, this,
            &MultiPosTabWidget::onTabFuncTeach);
    connect(ui->pointTableView, &MultiPosTableView::tabFuncRun, this,
            &MultiPosTabWidget::onTabFuncRun);
    // The table names the registers but has no session, so its requests are passed on from here.
    connect(ui->pointTableView, &MultiPosTableView::writeData, this,
            [this](int writeAddr, QList<int> values, int readAddr, int readNum) {
                writeAndReadRegisters(writeAddr, values, readAddr, readNum);
            });
}

MultiPosTabWidget::~MultiPosTabWidget()
{
    delete ui;
}

// Null while there is no session, so callers have to test it. The image belongs to the session,
// and the pointer should not be kept beyond the call.
const TarvikDataModel *MultiPosTabWidget::image() const
{
    return session() ? &session()->image() : nullptr;
}

void MultiPosTabWidget::setButtonsEnabled(bool enabled)
{
    ui->btnMultiPosRun->setEnabled(enabled);
    ui->btnMultiPosStop->setEnabled(enabled);
}

// UniqueConnection keeps a repeated call with the same session from connecting twice, which would
// apply each read twice. It works only with member functions, so these slots cannot become
// lambdas.
void MultiPosTabWidget::onSessionRegistered()
{
    connect(session(), &DeviceSession::phaseChanged, this, &MultiPosTabWidget::receiveDeviceState,
            Qt::UniqueConnection);
    connect(session(), &DeviceSession::valuesRead, this, &MultiPosTabWidget::readResult,
            Qt::UniqueConnection);
    connect(session(), &DeviceSession::linkStateChanged, this,
            &MultiPosTabWidget::stateChanged, Qt::UniqueConnection);
}

// Phases other than the three tested leave the run and stop buttons as they are. A queued call is
// dropped if the page is destroyed before it runs.
void MultiPosTabWidget::refreshDeviceStateWidget(DeviceSession::Phase state, QVariantHash args)
{
    Q_UNUSED(args)
    // The machine thread is blocked while this runs; the widgets change afterwards.
    if (state == DeviceSession::Operational) {
        QMetaObject::invokeMethod(this, [this] { setButtonsEnabled(true); }, Qt::QueuedConnection);
    } else if (state == DeviceSession::Failing || state == DeviceSession::Ended) {
        QMetaObject::invokeMethod(this, [this] { setButtonsEnabled(false); },
                                  Qt::QueuedConnection);
    }
}

void MultiPosTabWidget::stateChanged(DeviceSession::LinkState state)
{
    Q_UNUSED(state)
}

void MultiPosTabWidget::readResult(int id, int addr, int num)
{
    Q_UNUSED(id)
    if (const TarvikDataModel *img = image())
        applyRegisters(*img, addr, num);
}

// Sequence and cycle mode share a page and differ only in the three cycle widgets; selection mode
// has its own page. An unknown code leaves the present view alone.
void MultiPosTabWidget::showRunMode(int mode)
{
    switch (mode) {
    case RunModeSequence:
    case RunModeCycle: {
        const bool cycle = mode == RunModeCycle;
        ui->MultiPosStackedWidget->setCurrentWidget(ui->pageMultiPos);
        ui->sBoxCurrentCycleNum->setVisible(cycle);
        ui->labelRunCycleNum->setVisible(cycle);
        ui->dclEditRunCycleNum->setVisible(cycle);
        break;
    }
    case RunModeSelection:
        ui->MultiPosStackedWidget->setCurrentWidget(ui->pageSelection);
        break;
    default:
        break;
    }
}

// A read may cover any part of the registers, so each widget is updated only when its own register
// was in the range. The others keep what an earlier read gave them.
void MultiPosTabWidget::applyRegisters(const TarvikDataModel &img, int addr, int num)
{
    auto hit = [addr, num](int reg) { return TarvikDataModel::updateFlag(reg, addr, num); };
    using LS = Tarvik::LocalizedString;
    // Must come first: the row check and updateKnownControls below ask wasRead, which has to
    // include the present read already.
    noteRead(addr, num);

    if (hit(RM::MultiPosRunMode)) {
        const int mode = img.registerValue(RM::MultiPosRunMode);
        ui->dclEditRunMode->setText(LS::runModeText(mode));
        showRunMode(mode);
        // Kept for the check made before a run is started.
        m_runMode = mode;
    }
    auto number = [&img](int reg) { return QString::number(img.registerValue(reg)); };
    auto code = [&img](int reg) { return img.registerValue(reg); };
    if (hit(RM::MultiPosResumeMode))
        ui->dclEditResumeMode->setText(LS::resumeModeText(code(RM::MultiPosResumeMode)));
    if (hit(RM::MultiPosUpdateMode))
        ui->dclEditUpdateMode->setText(LS::updateModeText(code(RM::MultiPosUpdateMode)));
    if (hit(RM::MultiPosStartSelect))
        ui->dclEditStartSelect->setText(number(RM::MultiPosStartSelect));
    if (hit(RM::MultiPosEndSelect))
        ui->dclEditEndSelect->setText(number(RM::MultiPosEndSelect));
    // The only one of these numbers taken as signed, so a register value of 65535 appears as -1.
    if (hit(RM::MultiPosRunCycleNum))
        ui->dclEditRunCycleNum->setText(QString::number(signed16(img, RM::MultiPosRunCycleNum)));
    if (hit(RM::MultiPosRunSelect))
        ui->dclEditRunSelect->setText(number(RM::MultiPosRunSelect));
    if (hit(RM::MultiPosCurrentCycle))
        ui->sBoxCurrentCycleNum->setValue(img.registerValue(RM::MultiPosCurrentCycle));
    if (hit(RM::MultiPosCurrentPoint))
        ui->sBoxCurrentSelectNum->setValue(img.registerValue(RM::MultiPosCurrentPoint));

    const int pointsLast = RM::MultiPosFirst + RM::RegionSize - 1;
    // A quick overlap test with the whole region, so that reads from elsewhere skip the loop over
    // the points.
    if (TarvikDataModel::updateFlag(RM::MultiPosFirst, pointsLast, addr, num)) {
        MultiPosTableView *view = ui->pointTableView;
        // Filling rows changes many cells one by one; with updates off, the table is repainted
        // once at the end.
        view->setUpdatesEnabled(false);
        // A row is shown once all of its registers were read; a read that covers
        // only the first rows leaves the others empty.
        for (int r = 0; r < RM::PointCount; ++r) {
            const int first = RM::PointBlockFirst + RM::PointBlockSize * r + RM::PointModeOffset;
            const int last = RM::PointBlockFirst + RM::PointBlockSize * r + RM::PointWaitOffset;
            // The first test skips rows this read did not touch; the second looks at all reads so
            // far. If one read brings the first half of a row and the next one the rest, the row
            // is filled at the second. Reading back a single register redraws a row that is
            // already complete.
            if (TarvikDataModel::updateFlag(first, last, addr, num)
                && wasRead(first, last - first + 1))
                view->fillRow(img, r);
        }
        view->setUpdatesEnabled(true);
    }

    if (hit(RM::MultiPosRunStatus)) {
        const int status = img.registerValue(RM::MultiPosRunStatus);
        // Style 1 is running and 2 is paused; any other status falls to 0.
        ui->LEDMultiPosRunStatus->setLEDStatusStyle(status == RunStatusRunning  ? 1
                                                    : status == RunStatusPaused ? 2
                                                                                : 0);
    }

    MultiPosTableView *view = ui->pointTableView;
    // The delegates are looked up by column. A failed cast gives null, which is tested before each
    // use, so a column with another delegate just keeps its limits.
    auto *position = qobject_cast<CustomDoubleSpinDelegate *>(
        view->itemDelegateForColumn(MultiPosTableView::Column_Position));
    auto *speed = qobject_cast<CustomSpinDelegate *>(
        view->itemDelegateForColumn(MultiPosTableView::Column_Speed));
    auto *force = qobject_cast<CustomSpinDelegate *>(
        view->itemDelegateForColumn(MultiPosTableView::Column_Force));
    // A position limit takes two registers. Waiting for the second word means that a read ending
    // after the first one does not build a limit from half a number.
    if (position && hit(RM::PosMappingMin + 1))
        position->setMinimum(long32(img, RM::PosMappingMin));
    if (position && hit(RM::PosMappingMax + 1))
        position->setMaximum(long32(img, RM::PosMappingMax));
    // Minimum and maximum are set separately, since either register may come in a read without the
    // other.
    if (speed && hit(RM::SpdMappingMin))
        speed->setMinimum(img.registerValue(RM::SpdMappingMin));
    if (speed && hit(RM::SpdMappingMax))
        speed->setMaximum(img.registerValue(RM::SpdMappingMax));
    if (force && hit(RM::CurMappingMin))
        force->setMinimum(img.registerValue(RM::CurMappingMin));
    if (force && hit(RM::CurMappingMax))
        force->setMaximum(img.registerValue(RM::CurMappingMax));
    // Runs after each read, since that read may have supplied the last register a control was
    // waiting for.
    updateKnownControls();
}

// Must cover each register that onTabFuncTeach reads. The first count includes both end registers,
// hence the + 1.
bool MultiPosTabWidget::teachValuesKnown() const
{
    // The dialog starts from the motion command and is bounded by the mapping limits.
    return wasRead(RM::MotionMode, RM::MotionDownSlope - RM::MotionMode + 1)
           && wasRead(RM::PosMappingMin, 2) && wasRead(RM::PosMappingMax, 2)
           && wasRead(RM::SpdMappingMin) && wasRead(RM::SpdMappingMax)
           && wasRead(RM::CurMappingMin) && wasRead(RM::CurMappingMax);
}

// Works out the state from the read record alone, so it gives the right result after a read and
// after a reset, however often it is called.
void MultiPosTabWidget::updateKnownControls()
{
    for (auto *field : {ui->dclEditUpdateMode, ui->dclEditRunMode, ui->dclEditStartSelect,
                        ui->dclEditEndSelect, ui->dclEditResumeMode, ui->dclEditRunCycleNum,
                        ui->dclEditRunSelect})
        field->setClickable(wasRead(field->property("reg_addr").toInt()));
    ui->pointTableView->setTeachEnabled(teachValuesKnown());
}

// The read record must already be empty when this runs: the last call consults it, and would
// otherwise leave the emptied fields open for editing.
void MultiPosTabWidget::forgetReadValues()
{
    for (auto *field : {ui->dclEditUpdateMode, ui->dclEditRunMode, ui->dclEditStartSelect,
                        ui->dclEditEndSelect, ui->dclEditResumeMode, ui->dclEditRunCycleNum,
                        ui->dclEditRunSelect})
        field->clear();
    ui->sBoxCurrentCycleNum->clear();
    ui->sBoxCurrentSelectNum->clear();
    ui->LEDMultiPosRunStatus->clear();
    ui->pointTableView->forget();
    // The limits came from the device too, so the editors fall back to those of the register
    // table.
    ui->pointTableView->resetLimits();
    updateKnownControls();
}

// Serves all seven fields: the address stored on the clicked field selects the title, the kind of
// editor and the choices.
void MultiPosTabWidget::showValueDialog()
{
    auto *field = qobject_cast<QLineEdit *>(sender());
    if (!field)
        return;
    const int address = field->property("reg_addr").toInt();
    // A value nobody read is not offered for editing.
    if (!wasRead(address))
        return;

    ValueDialog dialog(this);
    QComboBox *box = dialog.comboBox();
    int kind = ValueDialog::Combobox;
    QString title;
    bool ok = false;
    switch (address) {
    case RM::MultiPosUpdateMode:
        title = tr("Update Mode");
        RegisterGroup::fillCodes(box, address);
        break;
    case RM::MultiPosRunMode:
        title = tr("Run Mode");
        RegisterGroup::fillCodes(box, address);
        break;
    case RM::MultiPosStartSelect: {
        title = tr("Select Start");
        // Only a number shown in the other field limits the choice.
        const int end = ui->dclEditEndSelect->text().toInt(&ok);
        // With 5 as the end, the numbers from 6 up are shown but cannot be chosen, so the start
        // never passes the end. If the other field holds no number, ok is false and nothing is
        // ruled out.
        addPointNumbers(box, address, [ok, end](int n) { return ok && n > end; });
        break;
    }
    case RM::MultiPosEndSelect: {
        title = tr("Select End");
        const int start = ui->dclEditStartSelect->text().toInt(&ok);
        // The mirror image of the start: with a start of 3, the numbers below 3 are disabled,
        // while 3 itself stays possible and gives a program of one point.
        addPointNumbers(box, address, [ok, start](int n) { return ok && n < start; });
        break;
    }
    case RM::MultiPosResumeMode:
        title = tr("Resume Mode");
        RegisterGroup::fillCodes(box, address);
        break;
    case RM::MultiPosRunCycleNum:
        title = tr("Cycle Num");
        kind = ValueDialog::Spin;
        RegisterGroup::limit(dialog.spinBox(), address);
        break;
    case RM::MultiPosRunSelect:
        title = tr("Run Select");
        addPointNumbers(box, address, [](int) { return false; });
        break;
    default:
        return;
    }
    // Comes after the choices and the range are in place, since the present value has to be found
    // among them.
    dialog.setCurrentValue(kind, field->text());
    dialog.setWindowTitle(title);
    // Yes is the accepting result; closing the dialog in another way leaves the device untouched.
    if (dialog.exec() != QMessageBox::Yes)
        return;
    QList<int> values;
    dialog.values(values);
    // The field keeps its old text for now and changes when the read-back arrives.
    writeAndReadRegisters(address, values, address, 1);
}

void MultiPosTabWidget::onTabFuncTeach(int idx)
{
    const TarvikDataModel *img = image();
    // The button is normally disabled in these cases, but the signal may also come at a moment
    // when the values are gone, and the dialog must not start from unread registers.
    if (!img || idx < 0 || idx >= RM::PointCount || !teachValuesKnown())
        return;
    TeachData d;
    // Positions and their limits take two registers each, so they go through long32; the other
    // values fit in one.
    d.posMin = long32(*img, RM::PosMappingMin);
    d.posMax = long32(*img, RM::PosMappingMax);
    d.speedMin = img->registerValue(RM::SpdMappingMin);
    d.speedMax = img->registerValue(RM::SpdMappingMax);
    d.forceMin = img->registerValue(RM::CurMappingMin);
    d.forceMax = img->registerValue(RM::CurMappingMax);
    d.mode = img->registerValue(RM::MotionMode);
    d.position = long32(*img, RM::MotionPosition);
    d.speed = img->registerValue(RM::MotionSpeed);
    d.force = img->registerValue(RM::MotionForce);
    d.upSlope = img->registerValue(RM::MotionUpSlope);
    d.downSlope = img->registerValue(RM::MotionDownSlope);

    MultiPosTeachDialog dialog(this);
    dialog.setWindowTitle(tr("Point Teach"));
    dialog.setData(d);
    if (dialog.exec() != QMessageBox::Yes)
        return;
    QList<int> values;
    dialog.values(values);
    // idx counts from 0, and the write starts at that point's mode register. The dialog's values
    // must follow the register order from there.
    const int address = RM::PointBlockFirst + RM::PointBlockSize * idx + RM::PointModeOffset;
    writeAndReadRegisters(address, values, address, PointReadBackCount);
}

// Sends the point as a motion command, using what the row shows. Empty cells would read as 0, so a
// row that is not known is refused.
void MultiPosTabWidget::onTabFuncRun(int idx)
{
    const MultiPosTableModel *model = ui->pointTableView->tableModel();
    if (!model || idx < 0 || idx >= model->rowCount() || !model->isRowKnown(idx))
        return;
    auto cell = [model, idx](int column, int role) {
        return model->index(idx, column).data(role).toInt();
    };
    // The point's wait time belongs to program runs; a single move has none.
    MotionCommand c;
    // The mode's display role holds its name, which would convert to 0; the code is under
    // UserRole.
    c.mode = cell(MultiPosTableView::Column_MovementMode, Qt::UserRole);
    c.position = cell(MultiPosTableView::Column_Position, Qt::DisplayRole);
    c.speed = cell(MultiPosTableView::Column_Speed, Qt::DisplayRole);
    c.force = cell(MultiPosTableView::Column_Force, Qt::DisplayRole);
    c.upSlope = cell(MultiPosTableView::Column_UpSlope, Qt::DisplayRole);
    c.downSlope = cell(MultiPosTableView::Column_DownSlope, Qt::DisplayRole);
    // The whole command goes out in one write and the same block is read back.
    writeAndReadRegisters(RM::MotionMode, c.words(), RM::MotionMode, RM::MotionBlockCount);
}

// The number of cycles is taken from the field's text, so an empty field counts as 0 and stops a
// cycle run here as well.
void MultiPosTabWidget::on_btnMultiPosRun_clicked()
{
    // A cycle run with no cycles would start and stop at once; tell the user instead.
    if (m_runMode == RunModeCycle && ui->dclEditRunCycleNum->text().toInt() == 0) {
        FramelessMessageBox box(this);
        box.setWindowTitle(QStringLiteral("提示"));
        box.setIcon(QMessageBox::Question);
        box.setText(tr("The number of cycles is 0."));
        box.setInformativeText(
            tr("Current cycle mode has a cycle number of "
               "<u style=\"color: rgb(255,0,0)\">0</u>. Please set it to a "
               "<u style=\"color: rgb(0,255,0)\">positive integer</u>."));
        // The box only informs, so there is nothing to cancel and its result is not used.
        box.btnCancel()->hide();
        box.exec();
        return;
    }
    // Only the command is sent here; the LED changes when the run status register is next read.
    writeRegister(RM::MultiPosRun, 1);
}

void MultiPosTabWidget::on_btnMultiPosStop_clicked()
{
    writeRegister(RM::MultiPosStop, 1);
}

// The three mode fields hold texts that were made from register codes, so they are built again
// from the image. The numeric fields need no translation.
void MultiPosTabWidget::retranslateUi()
{
    ui->retranslateUi(this);
    ui->pointTableView->retranslate();
    const TarvikDataModel *img = image();
    if (!img)
        return;
    using LS = Tarvik::LocalizedString;
    auto code = [img](int reg) { return img->registerValue(reg); };
    // An empty field means the register was not read; without this test the image's unread content
    // would appear as a mode.
    if (!ui->dclEditUpdateMode->text().isEmpty())
        ui->dclEditUpdateMode->setText(LS::updateModeText(code(RM::MultiPosUpdateMode)));
    if (!ui->dclEditRunMode->text().isEmpty())
        ui->dclEditRunMode->setText(LS::runModeText(code(RM::MultiPosRunMode)));
    if (!ui->dclEditResumeMode->text().isEmpty())
        ui->dclEditResumeMode->setText(LS::resumeModeText(code(RM::MultiPosResumeMode)));
}
