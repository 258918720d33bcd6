// Runs the program's main window for a long time against the virtual gripper (its
// own process, so its memory is not counted): connected over TCP, polling every 50 ms
// with the charts drawing, and a reciprocating motion running all the while. Prints
// the growth of resident memory after the first minute and the number of errors seen:
// communication errors, connections lost, and warnings or worse logged by the program.
//
//   soak_run [MINUTES]     (default 30)
#include "app/mainwindow.h"
#include "comm/communicationinterface.h"
#include "comm/communicationmanager.h"
#include "comm/machinethread.h"
#include "shell/timezonepin.h"
#include "tests/support/simprocess.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// Counts only while countingHandler is installed; main() adds it to the communication errors for
// soak.errors.
int s_loggedProblems = 0;
QtMessageHandler s_programHandler = nullptr;

// Every message, the platform notice included, still goes on to the handler that was installed
// before, so counting does not change what gets logged.
void countingHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // The offscreen platform says that it cannot resize native windows for every
    // dialog; that is the test platform's limit, not the program's.
    const bool platformNotice = text.startsWith(QLatin1String("This plugin does not support"));
    // The types are named one by one because Qt numbers QtInfoMsg above QtFatalMsg; a test by
    // order would count plain information too.
    if (!platformNotice
        && (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)) {
        ++s_loggedProblems;
        std::fprintf(stderr, "logged: %s\n", qPrintable(text));
    }
    if (s_programHandler)
        s_programHandler(type, context, text);
}

// Takes the number from the VmRSS line, which the kernel gives in kB: "VmRSS: 204800 kB" becomes
// 200.0. Returns 0 when the file or the line is missing.
double residentMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Waits in an event loop rather than a sleep, so that the window's timers, queued signals and
// painting go on meanwhile.
void pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Searches the whole tree below root by object name and type; the result is null when nothing
// matches both.
template<typename T>
T *find(QWidget &root, const char *name)
{
    T *w = root.findChild<T *>(QLatin1String(name));
    if (!w)
        std::fprintf(stderr, "no widget %s\n", name);
    return w;
}

} // namespace

int main(int argc, char **argv)
{
    TimeZonePin::apply();
    QApplication app(argc, argv);
    // Text that is not a number converts to 0, so it runs for one minute, as 0 and negative values
    // do.
    const int minutes = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 30;
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());

    SimProcess sim(QStringLiteral(TARVIK_SIM_PROGRAM));
    // Port 0 lets the system pick a free port, which the simulator then reports; here 0 means that
    // it did not start.
    const int port = sim.start({QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0")})
                         ? sim.port(QStringLiteral("tcp"))
                         : 0;
    if (!port) {
        std::fprintf(stderr, "the virtual gripper did not start\n");
        return 1;
    }

    int errors = 0;
    bool stopping = false;
    {
        MainWindow window;
        window.show();
        window.finishBuilding();
        // Installed after the window is built, so messages from its construction are not counted.
        s_programHandler = qInstallMessageHandler(countingHandler);

        auto *mode = find<QComboBox>(window, "cBoxConnectMode");
        QWidget *page = find<QWidget>(window, "pageModbusTCP");
        auto *run = find<QPushButton>(window, "btnRecipMotionRun");
        if (!mode || !page || !run)
            return 1;
        mode->setCurrentIndex(mode->findData(1));
        page->findChild<QComboBox *>(QStringLiteral("cBoxServerIP"))
            ->setCurrentText(QStringLiteral("127.0.0.1"));
        page->findChild<QSpinBox *>(QStringLiteral("sBoxPort"))->setValue(port);
        MachineThread *thread = CommunicationManager::instance()->thread(window.uuid());
        // Connected before the click on btnConnect, so errors while connecting count as well. With
        // the window as context, the handlers run in its thread and end with it.
        QObject::connect(thread->commInterface(), &CommunicationInterface::errorOccurred,
                         &window, [&errors](ICommunication::Error error) {
                             ++errors;
                             std::fprintf(stderr, "communication error %d\n", int(error));
                         });
        QObject::connect(thread, &MachineThread::signalMapperStateChanged, &window,
                         [&errors, &stopping](FSM::MapperState state) {
                             // The thread also reaches QUIT when this run stops it, which is no
                             // lost connection.
                             if (state == FSM::QUIT && !stopping) {
                                 ++errors;
                                 std::fprintf(stderr, "connection lost\n");
                             }
                         });

        QTest::mouseClick(find<QPushButton>(window, "btnConnect"), Qt::LeftButton);
        QDeadlineTimer connected(20000);
        while (thread->mapperState() != FSM::OP && !connected.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (thread->mapperState() != FSM::OP) {
            std::fprintf(stderr, "did not connect\n");
            return 1;
        }
        pump(2000); // the full image read
        find<QSpinBox>(window, "sBoxMotionForwardWait")->setValue(500);
        find<QSpinBox>(window, "sBoxMotionBackWait")->setValue(500);
        QTest::mouseClick(run, Qt::LeftButton);

        pump(60000);
        const double rssAfterWarmUp = residentMb();
        double peak = rssAfterWarmUp;
        // Starts at 1 because the warm-up was the first minute: 30 minutes give 29 passes, and 1
        // minute gives none, leaving almost no time for growth.
        for (int minute = 1; minute < minutes; ++minute) {
            pump(60000);
            peak = std::max(peak, residentMb());
            std::fprintf(stderr, "minute %d: rss %.1f MB, errors %d, logged %d\n", minute + 1,
                         residentMb(), errors, s_loggedProblems);
        }
        // Read while the motion still runs, so it compares with the warm-up figure under the same
        // load.
        const double rssEnd = residentMb();

        QTest::mouseClick(run, Qt::LeftButton); // stop the motion
        pump(500);
        // Must be set before stop(), or the QUIT that follows would count as an error.
        stopping = true;
        thread->stop();
        pump(1000);
        qInstallMessageHandler(s_programHandler);

        std::printf("soak.minutes: %d\n", minutes);
        std::printf("soak.rss_mb: %.1f\n", peak);
        std::printf("soak.rss_growth_mb: %.2f\n", rssEnd - rssAfterWarmUp);
        std::printf("soak.errors: %d\n", errors + s_loggedProblems);
    }
    // The window is already destroyed here, so the simulator outlives its client.
    sim.stop();
    return 0;
}
