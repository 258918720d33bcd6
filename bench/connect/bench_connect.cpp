// Connect-to-populated time and the CPU the program spends polling, against the
// virtual gripper running as a process of its own (so its work is not counted).
#include "app/mainwidget.h"
#include "app/mainwindow.h"
#include "comm/communicationinterface.h"
#include "comm/communicationmanager.h"
#include "comm/machinethread.h"
#include "comm/private/machinework.h"
#include "model/registermap.h"

#include "shell/timezonepin.h"
#include "tests/support/simprocess.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop (sleeping between events, as the program does) for ms.
void pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char **argv)
{
    // As the program does at its start.
    TimeZonePin::apply();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());

    SimProcess sim(QStringLiteral(TARVIK_SIM_PROGRAM));
    const int port = sim.start({QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0")})
                         ? sim.port(QStringLiteral("tcp"))
                         : 0;
    if (!port) {
        std::fprintf(stderr, "the virtual gripper did not start\n");
        return 1;
    }

    MainWindow window;
    window.show();
    // Nobody clicks Connect within the moment the window needs to finish its pages.
    window.finishBuilding();
    auto *mode = window.findChild<QComboBox *>(QStringLiteral("cBoxConnectMode"));
    mode->setCurrentIndex(mode->findData(1));
    QWidget *page = window.findChild<QWidget *>(QStringLiteral("pageModbusTCP"));
    page->findChild<QComboBox *>(QStringLiteral("cBoxServerIP"))
        ->setCurrentText(QStringLiteral("127.0.0.1"));
    page->findChild<QSpinBox *>(QStringLiteral("sBoxPort"))->setValue(port);
    MachineThread *thread = CommunicationManager::instance()->thread(window.uuid());

    // The image is populated when every read of the connection-time list has been
    // answered (the live poll's block may answer one of them first: same words).
    const QList<QPair<int, int>> imageReads = RegisterMap::fullImageReads();
    QList<QPair<int, int>> pending = imageReads;
    qint64 populatedNs = 0;
    QElapsedTimer clock;
    QObject::connect(thread->commInterface(), &CommunicationInterface::readResult, &window,
                     [&](int, int addr, int num) {
                         if (pending.removeOne(qMakePair(addr, num)) && pending.isEmpty())
                             populatedNs = clock.nsecsElapsed();
                     });
    clock.start();
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("btnConnect")),
                      Qt::LeftButton);
    QDeadlineTimer deadline(20000);
    while (!populatedNs && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    if (!populatedNs) {
        std::fprintf(stderr, "the image was not read\n");
        return 1;
    }
    const double populatedMs = populatedNs / 1e6;
    const int requests = int(imageReads.size());
    // The engine's own pacing: the settle after opening, then its spacing after each
    // read; the steps on the way to OP follow one another at once.
    const double floorMs =
        MachineWork::ConnectSettleMs + requests * MachineWork::CommandSpacingMs;
    // What the same reads cost on an RTU line: an 8-byte request and a reply of 5 bytes
    // plus two a register; ten bits a byte, and the device's 25 ms turnaround each.
    int wireBytes = 0;
    for (const auto &r : imageReads)
        wireBytes += 8 + 5 + 2 * r.second;
    const double wireS9600 = wireBytes * 10.0 / 9600 + requests * 0.025;

    // CPU over 30 s of polling, first with the monitor dock closed (the polling and
    // the pages alone), then with its charts drawing every answer.
    auto cpuPercentOver = [](int ms) {
        const double cpuStart = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        pump(ms);
        return 100.0 * (cpuSeconds() - cpuStart) / (wall.nsecsElapsed() / 1e9);
    };
    // When each live poll's answer arrived, while recording.
    QList<qint64> pollNs;
    bool recordPolls = false;
    QObject::connect(thread->commInterface(), &CommunicationInterface::readResult, &window,
                     [&](int, int addr, int num) {
                         if (recordPolls && addr == RegisterMap::LiveBlockFirst
                             && num == RegisterMap::LiveBlockCount)
                             pollNs << clock.nsecsElapsed();
                     });
    auto meanPeriodMs = [&pollNs] {
        return pollNs.size() < 2 ? 0.0
                                 : (pollNs.last() - pollNs.first()) / 1e6
                                       / double(pollNs.size() - 1);
    };
    QWidget *monitorDock = window.findChild<QWidget *>(QStringLiteral("monitorDockWidget"));
    monitorDock->close();
    pump(1000);
    recordPolls = true;
    const double pollPercent = cpuPercentOver(30000);
    recordPolls = false;
    const double livePeriodMs = meanPeriodMs();
    monitorDock->show();
    pump(1000);
    const double chartsPercent = cpuPercentOver(30000);
    // The console dock with its traffic table in front: every request is recorded,
    // decoded and shown.
    monitorDock->close();
    QWidget *consoleDock = window.findChild<QWidget *>(QStringLiteral("consoleDockWidget"));
    consoleDock->show();
    consoleDock->raise();
    auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("consoleTabs"));
    tabs->setCurrentIndex(1);
    pump(1000);
    const double trafficPercent = cpuPercentOver(30000);

    // The same program against a device whose every reply is 100 ms late.
    SimProcess slowSim(QStringLiteral(TARVIK_SIM_PROGRAM));
    const int slowPort = slowSim.start({QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0"),
                                        QStringLiteral("--fault"),
                                        QStringLiteral("delay=100")})
                             ? slowSim.port(QStringLiteral("tcp"))
                             : 0;
    if (!slowPort) {
        std::fprintf(stderr, "the slow virtual gripper did not start\n");
        return 1;
    }
    auto *connectButton = window.findChild<QPushButton *>(QStringLiteral("btnConnect"));
    QTest::mouseClick(connectButton, Qt::LeftButton);
    QDeadlineTimer stopped(10000);
    while (!thread->isFinished() && !stopped.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    page->findChild<QSpinBox *>(QStringLiteral("sBoxPort"))->setValue(slowPort);
    QTest::mouseClick(connectButton, Qt::LeftButton);
    QDeadlineTimer running(20000);
    while ((thread->mapperState() != FSM::OP || !thread->isIdle()) && !running.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Polls start once the connection-time reads are done; the period counts from the
    // first of them.
    pollNs.clear();
    recordPolls = true;
    QDeadlineTimer polling(20000);
    while (pollNs.isEmpty() && !polling.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    pump(5000);
    recordPolls = false;
    const double slowPeriodMs = meanPeriodMs();
    const int slowShownMs = window.mainWidget()->livePeriod();

    std::printf("connect.requests: %d\n", requests);
    std::printf("connect.wire_bytes: %d\n", wireBytes);
    std::printf("connect.wire_s_9600: %.2f\n", wireS9600);
    std::printf("connect.populated_ms: %.1f\n", populatedMs);
    std::printf("connect.floor_ratio: %.3f\n", populatedMs / floorMs);
    std::printf("poll.cpu_percent: %.2f\n", pollPercent);
    std::printf("poll.cpu_percent_with_charts: %.2f\n", chartsPercent);
    std::printf("poll.cpu_percent_with_traffic: %.2f\n", trafficPercent);
    std::printf("live.period_ms: %.2f\n", livePeriodMs);
    std::printf("live.period_ratio: %.4f\n", livePeriodMs / window.mainWidget()->readCycle());
    std::printf("live.slow_peer_period_ms: %.1f\n", slowPeriodMs);
    std::printf("live.slow_peer_shown_ms: %d\n", slowShownMs);

    thread->stop();
    pump(1000);
    slowSim.stop();
    sim.stop();
    return 0;
}
