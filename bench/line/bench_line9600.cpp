// The program connecting over Modbus RTU at 9600 8N1 (or the baud rate given as the one
// argument, the names then say that rate) through the emulated line to the
// virtual gripper (a process of its own), live reading on: how long until every
// connection-time value has been read, against the time those reads need on the wire
// alone, and the live period the line then allows.
#include "app/connect/modbusrtuwidget.h"
#include "app/mainwidget.h"
#include "app/mainwindow.h"
#include "comm/communicationinterface.h"
#include "comm/communicationmanager.h"
#include "comm/machinethread.h"
#include "model/registermap.h"
#include "shell/timezonepin.h"
#include "tests/support/lineemulator.h"
#include "tests/support/simprocess.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr double BitsPerByte = 10; // 8N1: start, eight data bits, stop

// Bytes a read of count registers puts on the line: the request (id, function, address,
// count, CRC) and the reply (id, function, byte count, the words, CRC).
int readBytes(int count)
{
    return 8 + 5 + 2 * count;
}

} // namespace

int main(int argc, char **argv)
{
    TimeZonePin::apply();
    QApplication app(argc, argv);
    const int Baud = argc > 1 ? std::atoi(argv[1]) : 9600;
    const QByteArray prefix = "line" + QByteArray::number(Baud);
    const char *name = prefix.constData();
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());

    LineEmulator line;
    SimProcess sim(QStringLiteral(TARVIK_SIM_PROGRAM));
    if (!line.start({QStringLiteral("--baud"), QString::number(Baud)})
        || !sim.start({QStringLiteral("--rtu"), line.devicePath(), QStringLiteral("--baud"),
                       QString::number(Baud)})) {
        std::fprintf(stderr, "bench_line9600: no line or no virtual gripper\n");
        return 1;
    }
    ModbusRTUWidget::setExtraPorts({{line.masterPath(), QStringLiteral("pty")}});

    MainWindow window;
    window.show();
    window.finishBuilding();
    // A fresh folder is a first start, which may propose another mode.
    auto *mode = window.findChild<QComboBox *>(QStringLiteral("cBoxConnectMode"));
    mode->setCurrentIndex(mode->findData(0));
    auto *rtu = window.findChild<ModbusRTUWidget *>(QStringLiteral("pageModbusRTU"));
    rtu->refreshPorts();
    rtu->findChild<QComboBox *>(QStringLiteral("cBoxRtuName"))->setCurrentText(line.masterPath());
    rtu->findChild<QComboBox *>(QStringLiteral("cBoxBaud"))->setCurrentText(QString::number(Baud));
    MachineThread *thread = CommunicationManager::instance()->thread(window.uuid());

    // Populated: every read of the connection-time list answered.
    const QList<QPair<int, int>> imageReads = RegisterMap::fullImageReads();
    QList<QPair<int, int>> pending = imageReads;
    qint64 populatedNs = 0;
    qint64 firstReadNs = 0;
    qint64 opNs = 0;
    int pollsBefore = 0;
    QList<qint64> pollNs;
    QElapsedTimer clock;
    QObject::connect(thread->commInterface(), &CommunicationInterface::readResult, &window,
                     [&](int, int addr, int num) {
                         const bool poll = addr == RegisterMap::LiveBlockFirst
                                           && num == RegisterMap::LiveBlockCount;
                         if (!firstReadNs)
                             firstReadNs = clock.nsecsElapsed();
                         if (pending.removeOne(qMakePair(addr, num)) && pending.isEmpty())
                             populatedNs = clock.nsecsElapsed();
                         else if (poll && !populatedNs)
                             ++pollsBefore;
                         if (populatedNs && poll)
                             pollNs << clock.nsecsElapsed();
                     });
    clock.start();
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("btnConnect")),
                      Qt::LeftButton);
    QDeadlineTimer deadline(60000);
    while (!populatedNs && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (!opNs && thread->mapperState() == FSM::OP)
            opNs = clock.nsecsElapsed();
    }
    if (!populatedNs) {
        // The status bar names the cause of a failed connection.
        auto *bar = window.findChild<QStatusBar *>(QStringLiteral("statusBar"));
        std::fprintf(stderr, "bench_line9600: the image was not read (%d reads left): %s\n",
                     int(pending.size()),
                     bar ? qPrintable(bar->currentMessage()) : "no status bar");
        return 1;
    }
    // Ten seconds of live reading.
    QDeadlineTimer polling(10000);
    while (!polling.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const int shownPeriodMs = window.mainWidget()->livePeriod();
    thread->stop();
    QDeadlineTimer stopped(10000);
    while (!thread->isFinished() && !stopped.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    int bytes = 0;
    for (const auto &r : imageReads)
        bytes += readBytes(r.second);
    const double wireS = bytes * BitsPerByte / Baud;
    const double populatedS = populatedNs / 1e9;
    const double periodMs = pollNs.size() < 2 ? 0.0
                                              : (pollNs.last() - pollNs.first()) / 1e6
                                                    / double(pollNs.size() - 1);
    const double pollWireMs = 1000.0 * readBytes(RegisterMap::LiveBlockCount) * BitsPerByte / Baud;
    std::printf("%s.requests: %d\n", name, int(imageReads.size()));
    std::printf("%s.wire_bytes: %d\n", name, bytes);
    std::printf("%s.wire_s: %.3f\n", name, wireS);
    std::printf("%s.populated_s: %.3f\n", name, populatedS);
    std::printf("%s.populated_ratio: %.3f\n", name, populatedS / wireS);
    // Where the time goes: opening the line and walking to OP, then the reads.
    std::printf("%s.op_reached_s: %.3f\n", name, opNs / 1e9);
    std::printf("%s.first_read_s: %.3f\n", name, firstReadNs / 1e9);
    std::printf("%s.polls_before_populated: %d\n", name, pollsBefore);
    std::printf("%s.poll_period_ms: %.1f\n", name, periodMs);
    std::printf("%s.poll_period_shown_ms: %d\n", name, shownPeriodMs);
    std::printf("%s.poll_wire_ms: %.1f\n", name, pollWireMs);

    ModbusRTUWidget::setExtraPorts({});
    sim.stop();
    line.stop();
    return 0;
}
