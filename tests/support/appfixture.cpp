#include "appfixture.h"

#include "model/devicesession.h"

#include "model/registermap.h"

#include "app/mainwindow.h"
#include "app/tabs/connecttagwidget.h"
#include "comm/communicationmanager.h"
#include "comm/machinethread.h"
#include "shell/settingsstore.h"
#include "sim/tarviksimulator.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>

namespace {

bool pumpUntil(const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (done())
            return true;
        QTest::qWait(5);
    }
    return done();
}

} // namespace

AppFixture::AppFixture()
{
    m_previousDir = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
}

AppFixture::~AppFixture()
{
    if (MachineThread *t = thread()) {
        t->stop();
        pumpUntil([t] { return !t->isRunning(); }, 10000);
        // Each window registers a thread of its own; leave the registry as it was.
        CommunicationManager::instance()->unregisterThread(m_window->uuid());
    }
    m_window.reset();
    m_sim.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QDir::setCurrent(m_previousDir);
}

bool AppFixture::start()
{
    return start(SimConfig());
}

bool AppFixture::start(const SimConfig &config)
{
    m_sim = std::make_unique<TarvikSimulator>(config);
    if (!m_sim->start())
        return false;
    // Each test starts like a fresh installation: no connection remembered from an
    // earlier test (the settings store lives as long as the process).
    SettingsStore::instance()->settings()->remove(QStringLiteral("Connection"));
    // The tests' window opens on the serial page, as the program did before a first
    // start proposed a connection of its own (tests/connect/tst_finddevices checks that).
    SettingsStore::instance()->settings()->setValue(QStringLiteral("Connection/mode"),
                                                    int(ConnectTagWidget::ModeModbusRTU));
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    // Tests reach into every page at once; the program builds them just after showing.
    m_window->finishBuilding();
    return thread() != nullptr;
}

MachineThread *AppFixture::thread() const
{
    return m_window ? CommunicationManager::instance()->thread(m_window->uuid()) : nullptr;
}

bool AppFixture::connectTcp(int deviceId, int deviceNum)
{
    auto *mode = findPage<QComboBox *>(QStringLiteral("cBoxConnectMode"));
    QWidget *page = findPage<QWidget *>(QStringLiteral("pageModbusTCP"));
    if (!mode || !page)
        return false;
    mode->setCurrentIndex(mode->findData(1));
    auto *ip = page->findChild<QComboBox *>(QStringLiteral("cBoxServerIP"));
    ip->setCurrentText(QStringLiteral("127.0.0.1"));
    page->findChild<QSpinBox *>(QStringLiteral("sBoxPort"))->setValue(m_sim->tcpPort());
    page->findChild<QSpinBox *>(QStringLiteral("sBoxDeviceID"))->setValue(deviceId);
    page->findChild<QSpinBox *>(QStringLiteral("sBoxDeviceNum"))->setValue(deviceNum);

    m_sim->clearRequests();
    QTest::mouseClick(findPage<QPushButton *>(QStringLiteral("btnConnect")), Qt::LeftButton);
    MachineThread *t = thread();
    // The full image's reads, per device, queued on entry into OP.
    const int reads = int(RegisterMap::fullImageReads().size()) * deviceNum;
    const bool ok = pumpUntil(
        [&] {
            int count = 0;
            for (const QJsonObject &r : m_sim->requests())
                count += r.value(QStringLiteral("function")).toInt() == 3;
            return t->mapperState() == FSM::OP && count >= reads;
        },
        15000);
    return ok && waitIdle();
}

bool AppFixture::disconnect()
{
    MachineThread *t = thread();
    if (!t)
        return false;
    // The button comes back once the window has heard of the link; a click on it while
    // it is still disabled would do nothing.
    auto *button = findPage<QPushButton *>(QStringLiteral("btnConnect"));
    if (!button || !pumpUntil([button] { return button->isEnabled(); }, 10000))
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    // The window hears of the end after the engine has ended.
    DeviceSession *session = m_window->session();
    return pumpUntil([t, session] {
        return t->isFinished() && session->phase() == DeviceSession::Ended;
    }, 10000);
}

bool AppFixture::waitIdle(int timeoutMs)
{
    MachineThread *t = thread();
    if (!t)
        return false;
    // The live poll keeps adding reads; a moment with nothing queued and nothing
    // running means everything enqueued before has been answered. Its results are
    // then posted to this thread: deliver them.
    const bool idle = pumpUntil([t] { return t->isIdle(); }, timeoutMs);
    QCoreApplication::sendPostedEvents();
    return idle;
}

QList<QJsonObject> AppFixture::requests() const
{
    return m_sim->requests();
}

void AppFixture::clearRequests()
{
    m_sim->clearRequests();
}
