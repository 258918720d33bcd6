#include "basewidget.h"
#include "readout.h"
#include "registergroup.h"

#include "app/global.h"
#include "model/registermap.h"
#include "shell/apptranslator.h"

#include <QApplication>
#include <QDoubleSpinBox>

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
    connect(AppTranslator::instance(), &AppTranslator::languageChanged, this,
            &BaseWidget::retranslateUi);
    connect(Global::instance(), &Global::adminChanged, this, &BaseWidget::adminChanged);
    connect(Global::instance(), &Global::sessionRegistered, this, &BaseWidget::adoptSession);
}

void BaseWidget::adoptSession(DeviceSession *session)
{
    if (!session || m_session == session)
        return;
    // Only pages inside the main window take part; dialogs and pages made elsewhere
    // stay inert.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (isMainWindow(w)) {
            m_session = session;
            onSessionRegistered();
            connectBoundGroups();
            return;
        }
    }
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
    m_read.add(addr, num);
}

bool BaseWidget::wasRead(int addr, int count) const
{
    return m_read.contains(addr, count);
}

void BaseWidget::forgetReadValues() {}

void BaseWidget::connectBoundGroups()
{
    if ((m_groups.isEmpty() && !m_keepsRecord) || !m_session || m_groupsConnected)
        return;
    m_groupsConnected = true;
    if (!m_groups.isEmpty()) {
        connect(m_session, &DeviceSession::valuesRead, this,
                [this](int, int addr, int num) { showBoundGroups(addr, num); });
    }
    connect(m_session, &DeviceSession::linkStateChanged, this, &BaseWidget::forgetBoundGroups);
    // Another device of the line: nothing shown so far is its value.
    connect(m_session, &DeviceSession::deviceSelected, this,
            [this] { forgetBoundGroups(DeviceSession::Unconnected); });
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
void BaseWidget::forgetBoundGroups(DeviceSession::LinkState state)
{
    if (state == DeviceSession::LinkConnected)
        return;
    for (const RegisterGroup *group : std::as_const(m_groups))
        group->forget();
    if (m_keepsRecord) {
        m_read.clear();
        forgetReadValues();
    }
}

bool BaseWidget::isOperational() const
{
    return m_session && m_session->isOperational();
}

void BaseWidget::readRegisters(int addr, int num)
{
    if (m_session)
        m_session->read(addr, num);
}

bool BaseWidget::pollRegisters(int addr, int num)
{
    return m_session && m_session->poll(addr, num);
}

void BaseWidget::writeRegister(int addr, int value)
{
    if (m_session)
        m_session->write(addr, value);
}

void BaseWidget::writeAndReadRegister(int addr, int value, int readAddr, int readNum)
{
    writeAndReadRegisters(addr, {value}, readAddr, readNum);
}

void BaseWidget::writeAndReadRegisters(int addr, QList<int> values, int readAddr, int readNum)
{
    if (!m_session)
        return;
    // The motion command block is written for a move or a jog, whichever page sends it:
    // the history names it so.
    const bool motion = addr == RegisterMap::MotionMode
                        && m_session->writePath() == QLatin1String("page");
    if (motion)
        m_session->setWritePath(QStringLiteral("motion"));
    m_session->writeAndRead(addr, values, readAddr, readNum);
    if (motion)
        m_session->setWritePath(QStringLiteral("page"));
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

// Pages that only show the phase need nothing more; pages that act on a phase override
// this.
void BaseWidget::receiveDeviceState(DeviceSession::Phase phase, QVariantHash args)
{
    refreshDeviceStateWidget(phase, args);
}

void BaseWidget::refreshDeviceStateWidget(DeviceSession::Phase, QVariantHash) {}
void BaseWidget::stateChanged(DeviceSession::LinkState) {}
void BaseWidget::readResult(int, int, int) {}
void BaseWidget::writeResult(int, int, int) {}
void BaseWidget::retranslateUi() {}
void BaseWidget::adminChanged(bool) {}
void BaseWidget::onSessionRegistered() {}
