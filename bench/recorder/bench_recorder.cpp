// What recording costs: the program's CPU while it polls at 50 ms with the charts
// shown, first without and then with every live register recorded to CSV, and the
// polls that did not become a row. The virtual gripper runs as a process of its own.
// Usage: bench_recorder [seconds per run, default 60]
#include "app/mainwindow.h"
#include "comm/communicationinterface.h"
#include "comm/communicationmanager.h"
#include "comm/machinethread.h"
#include "model/liverecorder.h"
#include "model/recordercontroller.h"
#include "model/registermap.h"
#include "shell/timezonepin.h"
#include "tests/support/simprocess.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {

// User plus system time of this process, all its threads included. The simulator is a separate
// process, so RUSAGE_SELF leaves it out. Microseconds are scaled to seconds: 2 s and 500000 us
// give 2.5.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Sleeps in the event loop between events. A loop around processEvents would spin and show up in
// the CPU figure.
void pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Percent of one core, so several busy threads could exceed 100. It divides by the measured wall
// time because the loop may end later than asked: 1.5 s of CPU in 60 s gives 2.5.
double cpuPercentOver(int ms)
{
    const double cpuStart = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    pump(ms);
    return 100.0 * (cpuSeconds() - cpuStart) / (wall.nsecsElapsed() / 1e9);
}

} // namespace

int main(int argc, char **argv)
{
    TimeZonePin::apply();
    QApplication app(argc, argv);
    // Text that is not a number converts to 0, which is raised to 1, as are negative values.
    const int seconds = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 60;
    QTemporaryDir dir;
    // Relative paths now resolve inside the temporary folder. It is declared before the window and
    // so outlives it.
    QDir::setCurrent(dir.path());

    SimProcess sim(QStringLiteral(TARVIK_SIM_PROGRAM));
    // Port 0 lets the system choose a free port, which is then asked of the simulator. A failed
    // start also ends as 0, so one check covers both.
    const int port = sim.start({QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0")})
                         ? sim.port(QStringLiteral("tcp"))
                         : 0;
    if (!port) {
        std::fprintf(stderr, "the virtual gripper did not start\n");
        return 1;
    }

    MainWindow window;
    window.show();
    window.finishBuilding();
    auto *mode = window.findChild<QComboBox *>(QStringLiteral("cBoxConnectMode"));
    // Selects the entry by its stored data, not by its position in the list.
    mode->setCurrentIndex(mode->findData(1));
    QWidget *page = window.findChild<QWidget *>(QStringLiteral("pageModbusTCP"));
    page->findChild<QComboBox *>(QStringLiteral("cBoxServerIP"))
        ->setCurrentText(QStringLiteral("127.0.0.1"));
    page->findChild<QSpinBox *>(QStringLiteral("sBoxPort"))->setValue(port);
    MachineThread *thread = CommunicationManager::instance()->thread(window.uuid());

    int polls = 0;
    QObject::connect(thread->commInterface(), &CommunicationInterface::readResult, &window,
                     [&polls](int, int addr, int num) {
                         // Both address and count must match the live block, so other reads are
                         // not counted. The comparison adds 0 or 1.
                         polls += addr == RegisterMap::LiveBlockFirst
                                  && num == RegisterMap::LiveBlockCount;
                     });
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("btnConnect")),
                      Qt::LeftButton);
    // Waits for 20 live polls, at most 20 s, so that the baseline starts with polling under way.
    QDeadlineTimer deadline(20000);
    while (polls < 20 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    if (polls < 20) {
        std::fprintf(stderr, "the live registers are not polled\n");
        return 1;
    }
    // The charts in view, as an engineer watching a recording would have them.
    window.findChild<QWidget *>(QStringLiteral("monitorDockWidget"))->show();
    // Lets the work of showing the dock pass before CPU is measured.
    pump(1000);
    const double baseline = cpuPercentOver(seconds * 1000);

    RecorderController *recorder = RecorderController::instance();
    LiveRecorder::Settings settings;
    settings.channels = LiveRecorder::liveChannels();
    QString error;
    const QString path = dir.filePath(QStringLiteral("bench.csv"));
    if (!recorder->start(path, settings, &error)) {
        std::fprintf(stderr, "the recording did not start: %s\n", qPrintable(error));
        return 1;
    }
    // The counter has run since the connection, so the polls of the recording are a difference.
    const int pollsBefore = polls;
    const double recording = cpuPercentOver(seconds * 1000);
    const int pollsDuring = polls - pollsBefore;
    recorder->stop();
    const qint64 rows = recorder->recorder().rows();
    // Samples seen that gave no row, plus the rows the recorder reports as lost: 1200 seen, 1198
    // rows and 1 lost give 3.
    const qint64 lost = recorder->samplesSeen() - rows + recorder->recorder().rowsLost();

    std::printf("recorder.seconds: %d\n", seconds);
    std::printf("recorder.channels: %d\n", int(settings.channels.size()));
    std::printf("recorder.cpu_percent_without: %.2f\n", baseline);
    std::printf("recorder.cpu_percent: %.2f\n", recording);
    std::printf("recorder.polls: %d\n", pollsDuring);
    std::printf("recorder.rows: %lld\n", rows);
    std::printf("recorder.rows_lost: %lld\n", lost);
    std::printf("recorder.file_bytes: %lld\n", QFileInfo(path).size());

    // The polling thread is stopped while the simulator still answers, and its last events are
    // delivered before the simulator ends.
    thread->stop();
    pump(1000);
    sim.stop();
    return 0;
}
