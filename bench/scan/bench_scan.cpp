// scan.gui_s_9600: seconds from a click on "Find devices" on the Connect page of the
// real window (offscreen) until the list is complete, for ids 1-247 at 9600 8N1 through
// the emulated line (tarvik-line), against tarvik-sim serving three different grippers
// (ids 5, 100 and 200) on its other end. scan.gui_probe_timeout_ms_9600 is the probe
// timeout the search chose there, scan.gui_found the grippers listed.
#include "app/connect/finddeviceswidget.h"
#include "app/connect/modbusrtuwidget.h"
#include "app/mainwindow.h"
#include "model/devicefinder.h"
#include "tests/support/lineemulator.h"
#include "tests/support/simprocess.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>

namespace {

int fail(const char *why)
{
    std::fprintf(stderr, "bench_scan: %s\n", why);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    constexpr int Baud = 9600;

    LineEmulator line;
    SimProcess sim(QStringLiteral(TARVIK_SIM_PROGRAM));
    if (!line.start({QStringLiteral("--baud"), QString::number(Baud)})
        || !sim.start({QStringLiteral("--rtu"), line.devicePath(), QStringLiteral("--baud"),
                       QString::number(Baud), QStringLiteral("--ids"),
                       QStringLiteral("5,100,200"), QStringLiteral("--distinct")}))
        return fail("no line or no virtual gripper");
    ModbusRTUWidget::setExtraPorts({{line.masterPath(), QStringLiteral("pty")}});

    MainWindow window;
    window.show();
    window.finishBuilding();
    auto *mode = window.findChild<QComboBox *>(QStringLiteral("cBoxConnectMode"));
    mode->setCurrentIndex(mode->findData(0));
    auto *rtu = window.findChild<ModbusRTUWidget *>(QStringLiteral("pageModbusRTU"));
    rtu->refreshPorts();
    rtu->findChild<QComboBox *>(QStringLiteral("cBoxRtuName"))->setCurrentText(line.masterPath());
    rtu->findChild<QComboBox *>(QStringLiteral("cBoxBaud"))->setCurrentText(QString::number(Baud));
    auto *finder = window.findChild<FindDevicesWidget *>(QStringLiteral("findDevicesWidget"));
    auto *list = window.findChild<QTreeWidget *>(QStringLiteral("treeFoundDevices"));
    if (!finder || !list)
        return fail("no Find devices on the Connect page");
    finder->findChild<QLineEdit *>(QStringLiteral("lEditFindIds"))
        ->setText(QStringLiteral("1-247"));

    bool ended = false;
    QObject::connect(finder, &FindDevicesWidget::finished, [&ended] { ended = true; });
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(finder->findChild<QPushButton *>(QStringLiteral("btnFindDevices")),
                      Qt::LeftButton);
    QDeadlineTimer deadline(120000);
    while (!ended && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (!ended)
        return fail("the search did not end");
    QStringList ids;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        ids << list->topLevelItem(i)->text(0);
    if (ids != QStringList{QStringLiteral("5"), QStringLiteral("100"), QStringLiteral("200")})
        return fail(qPrintable(QStringLiteral("listed ids %1, not 5, 100, 200")
                                   .arg(ids.join(QLatin1Char(',')))));
    std::printf("scan.gui_s_9600: %.2f\n", seconds);
    std::printf("scan.gui_probe_timeout_ms_9600: %d\n",
                DeviceFinder::defaultProbeTimeoutMs(true, Baud, line.masterPath()));
    std::printf("scan.gui_found: %d\n", int(ids.size()));
    return 0;
}
