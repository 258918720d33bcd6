/*
 * Links a page to the machine thread and keeps its inputs honest about what the device has
 * reported. A page first adopts a thread uuid; from then on its reads and writes are queued in
 * that thread, once per addressed device id, while the state is OP. Finished reads come back as a
 * signal and are shown from the shared data image by the bound register groups. When a connection
 * starts or ends, the groups and the read record are emptied, so old values cannot pass for those
 * of the next device.
 */
#include "basewidget.h"
#include "readout.h"
#include "registergroup.h"

#include "app/global.h"
#include "comm/communicationinterface.h"
#include "comm/communicationmanager.h"
#include "comm/imodbus.h"
#include "comm/machinethread.h"
#include "model/machinedevice.h"
#include "shell/apptranslator.h"

#include <QApplication>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QTime>

#include <array>

namespace {

// Set on a read-out whose last value was cleared away.
const char *const kReadoutCleared = "readoutCleared";

// Compares by class name through Qt's meta-object, so the pages need not include the main window's
// header. The string must follow if that class is renamed.
bool isMainWindow(const QWidget *w)
{
    return w->inherits("MainWindow");
}

QWidget *findMainWindow()
{
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget *w : widgets) {
        if (isMainWindow(w))
            return w;
    }
    return nullptr;
}

} // namespace

BaseWidget::BaseWidget(QWidget *parent)
    : QWidget(parent)
{
    // These slots are virtual, so an override in a derived page is what runs. With this as the
    // receiver, Qt drops the connections when the page is destroyed.
    connect(AppTranslator::instance(), &AppTranslator::languageChanged, this,
            &BaseWidget::retranslateUi);
    connect(Global::instance(), &Global::adminChanged, this, &BaseWidget::adminChanged);
    connect(CommunicationManager::instance(), &CommunicationManager::notifyThreadRegistered,
            this, &BaseWidget::adoptThread);
}

void BaseWidget::adoptThread(const QString &uuid)
{
    // Only pages inside the main window take part; dialogs and pages made elsewhere
    // stay inert.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (isMainWindow(w)) {
            // The uuid comes first because thread() depends on it. The hook runs before the groups
            // are connected, so a page can still bind groups or start its read record there.
            m_uuid = uuid;
            onThreadRegistered();
            connectBoundGroups();
            return;
        }
    }
}

MachineThread *BaseWidget::thread() const
{
    // Looked up on each call and not cached, so callers must expect null at any time.
    return m_uuid.isEmpty() ? nullptr : CommunicationManager::instance()->thread(m_uuid);
}

CommunicationInterface *BaseWidget::commInterface() const
{
    MachineThread *t = thread();
    return t ? t->commInterface() : nullptr;
}

IDataModel *BaseWidget::dataModel() const
{
    CommunicationInterface *ci = commInterface();
    return ci ? ci->dataModel() : nullptr;
}

void BaseWidget::bindGroup(RegisterGroup *group, QAbstractButton *set,
                           std::function<bool()> allowed)
{
    // Only the pointer is stored, so a group that moved or died earlier than the page would leave
    // it dangling.
    m_groups.append(group);
    group->setSetButton(set, std::move(allowed));
    // What the form holds are defaults of the form, not the device's values.
    group->forget();
}

void BaseWidget::keepReadRecord()
{
    m_keepsRecord = true;
    // Makes up for a page that adopted its thread before asking for a record; without an interface
    // this does nothing and adoptThread() connects later.
    connectBoundGroups();
}

void BaseWidget::noteRead(int addr, int num)
{
    // The bits are allocated on the first read, one for each of the 65536 addresses, and go away
    // again when the record is cleared. Ranges are clipped to the address space: addr 0xFFFE with
    // num 4 marks just 0xFFFE and 0xFFFF.
    if (m_read.isEmpty())
        m_read.resize(0x10000);
    const int first = qBound(0, addr, 0x10000);
    const int end = qBound(first, addr + num, 0x10000);
    if (end > first)
        m_read.fill(true, first, end);
}

bool BaseWidget::wasRead(int addr, int count) const
{
    // Unlike noteRead(), this does not clip: a range that runs past the last address, or an empty
    // one, counts as not read.
    if (m_read.isEmpty() || addr < 0 || count < 1 || addr + count > m_read.size())
        return false;
    for (int a = addr; a < addr + count; ++a) {
        if (!m_read.testBit(a))
            return false;
    }
    return true;
}

void BaseWidget::forgetReadValues() {}

void BaseWidget::connectBoundGroups()
{
    CommunicationInterface *ci = commInterface();
    // Reached from both adoptThread() and keepReadRecord(), so the flag prevents double
    // connections. Reads are connected only if a group is bound by now; a page should therefore
    // bind its groups before it is adopted.
    if ((m_groups.isEmpty() && !m_keepsRecord) || !ci || m_groupsConnected)
        return;
    m_groupsConnected = true;
    if (!m_groups.isEmpty()) {
        connect(ci, &CommunicationInterface::readResult, this,
                [this](int, int addr, int num) { showBoundGroups(addr, num); });
    }
    connect(ci, &CommunicationInterface::stateChanged, this, &BaseWidget::forgetBoundGroups);
    // A page built while a device is already connected has missed the reads so far;
    // its own reads fill it.
    if (isOperational()) {
        for (const RegisterGroup *group : std::as_const(m_groups))
            group->refresh(this);
    }
}

void BaseWidget::showBoundGroups(int addr, int num)
{
    // The image is null when there is no data to show, and the groups then stay as they are.
    if (const TarvikDataModel *image = RegisterGroup::image(this)) {
        for (const RegisterGroup *group : std::as_const(m_groups))
            group->show(*image, addr, num);
    }
}

// Values read over one connection say nothing about the device of the next.
void BaseWidget::forgetBoundGroups(ICommunication::State state)
{
    // Other states leave the values alone; only the start of a connection attempt and its end mark
    // a change of device.
    if (state != ICommunication::ConnectingState && state != ICommunication::UnconnectedState)
        return;
    for (const RegisterGroup *group : std::as_const(m_groups))
        group->forget();
    if (m_keepsRecord) {
        // Cleared before the hook runs, so wasRead() already answers false inside
        // forgetReadValues().
        m_read.clear();
        forgetReadValues();
    }
}

bool BaseWidget::isOperational() const
{
    MachineThread *t = thread();
    return t && t->mapperState() == FSM::OP;
}

void BaseWidget::readRegisters(int addr, int num)
{
    MachineThread *t = thread();
    for (int id : MachineDevice::instance()->addressedIds()) {
        // The state is checked again for each id, as the thread may leave OP while the loop runs.
        if (t && t->mapperState() == FSM::OP)
            t->enqueueCommandInfoRead(id, addr, num, {});
    }
}

bool BaseWidget::pollRegisters(int addr, int num)
{
    MachineThread *t = thread();
    bool queued = false;
    for (int id : MachineDevice::instance()->addressedIds()) {
        if (t && t->mapperState() == FSM::OP)
            queued = t->enqueueCommandInfoPoll(id, addr, num, {}) || queued;
    }
    return queued;
}

void BaseWidget::writeRegister(int addr, int value)
{
    MachineThread *t = thread();
    for (int id : MachineDevice::instance()->addressedIds()) {
        if (!t || t->mapperState() != FSM::OP)
            continue;
        t->enqueueCommandInfoWrite(id, addr, value, {});
        // This frame is built only for the log; the write itself is the queued command above. The
        // cast keeps the low 16 bits, so -1 is logged as FF FF.
        std::array<unsigned char, 260> frame{};
        const int n = Global::frameBuilder()->modbus_write_register(
            id, addr, static_cast<unsigned short>(value), frame.data());
        logFrame(frame.data(), n, false);
    }
}

void BaseWidget::writeAndReadRegister(int addr, int value, int readAddr, int readNum)
{
    writeAndReadRegisters(addr, {value}, readAddr, readNum);
}

void BaseWidget::writeAndReadRegisters(int addr, QList<int> values, int readAddr, int readNum)
{
    MachineThread *t = thread();
    for (int id : MachineDevice::instance()->addressedIds()) {
        if (!t || t->mapperState() != FSM::OP)
            continue;
        // The command gets the plain integers, while the words below are a 16-bit copy for the
        // logged frame.
        t->enqueueCommandInfoWriteAndRead(id, addr, values, readAddr, readNum, {});
        QVector<unsigned short> words;
        words.reserve(values.size());
        for (int v : values)
            words.append(static_cast<unsigned short>(v & 0xFFFF));
        std::array<unsigned char, 260> frame{};
        const int n = Global::frameBuilder()->modbus_write_and_read_registers(
            id, addr, int(words.size()), words.constData(), readAddr, readNum, frame.data());
        logFrame(frame.data(), n, true);
    }
}

void BaseWidget::logFrame(const unsigned char *frame, int length, bool writeAndRead)
{
    // The builder's result is used as the byte count, so zero or a negative value means there is
    // nothing to log.
    if (length <= 0)
        return;
    const QByteArray hex =
        QByteArray(reinterpret_cast<const char *>(frame), length).toHex(' ').toUpper();
    const QString time = QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"));
    const QString head = writeAndRead ? QStringLiteral("[%1][SEND DATA][W&R]")
                                      : QStringLiteral("[%1][SEND DATA][W]");
    qInfo().noquote() << head.arg(time) + QLatin1Char(' ') + QString::fromLatin1(hex);
}

void BaseWidget::setReadout(QDoubleSpinBox *box, double value)
{
    // The box keeps its value rounded to its decimals; compare what it would keep.
    const double shown = QString::number(value, 'f', box->decimals()).toDouble();
    if (shown != box->value() || box->property(kReadoutCleared).toBool()) {
        box->setProperty(kReadoutCleared, false);
        box->setValue(value); // also refills a cleared text with an unchanged value
    }
}

void Readout::clear(QDoubleSpinBox *box)
{
    // Clearing a spin box empties its text but not its value. Without this mark, setReadout()
    // would find the same value again and leave the box blank.
    box->setProperty(kReadoutCleared, true);
    box->clear();
}

bool BaseWidget::showMainWindowMessage(const QString &text, int timeout)
{
    QWidget *window = findMainWindow();
    if (!window)
        return false;
    // Queued, so the slot runs later in the window's own thread and the caller does not wait. True
    // means the call was posted, not that the message has been shown.
    return QMetaObject::invokeMethod(window, "showMessage", Qt::QueuedConnection,
                                     Q_ARG(QString, text), Q_ARG(int, timeout));
}

// Pages that only show the state need nothing more; pages that answer the thread's
// questions (the transport pages) or act on a state override this.
void BaseWidget::receiveDeviceState(FSM::MapperState state, QVariantHash args, QVariantHash *)
{
    refreshDeviceStateWidget(state, args);
}

// Empty defaults let a page override just the notifications it needs.
void BaseWidget::refreshDeviceStateWidget(FSM::MapperState, QVariantHash) {}
void BaseWidget::stateChanged(ICommunication::State) {}
void BaseWidget::errorOccurred(ICommunication::Error) {}
void BaseWidget::readResult(int, int, int) {}
void BaseWidget::writeResult(int, int, int) {}
void BaseWidget::retranslateUi() {}
void BaseWidget::adminChanged(bool) {}
void BaseWidget::onThreadRegistered() {}
