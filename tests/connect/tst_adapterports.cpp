// Serial ports by the names that stay with an adapter: identity links (a stand-in
// for /dev/serial/by-id, given as a folder of our own with links to pseudo terminals),
// typed paths of virtual lines, and an adapter pulled out while connected, made by
// ending the emulated line (its tty goes away) and starting a new one behind the same
// identity name. The whole program runs offscreen; the devices are tarvik-sim
// processes whose request logs show what reached them.

#include "app/tabs/connecttagwidget.h"
#include "app/connect/modbusrtuwidget.h"
#include "app/mainwidget.h"
#include "app/mainwindow.h"
#include "app/serialportscanner.h"
#include "comm/machinethread.h"
#include "shell/settingsstore.h"
#include "sim/tarviksimulator.h"
#include "tests/support/appfixture.h"
#include "tests/support/lineemulator.h"
#include "tests/support/ptypair.h"
#include "tests/support/simprocess.h"

#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

const QString kIdentity = QStringLiteral("usb-Tarvik_T1-Link_A1B2C3-if00-port0");

QStatusBar *statusBar(AppFixture &app)
{
    return app.findPage<QStatusBar *>(QStringLiteral("statusBar"));
}

QString siderLabel(AppFixture &app)
{
    return app.findPage<QWidget *>(QStringLiteral("siderWidget"))
        ->findChild<QLabel *>(QStringLiteral("labelConnected"))
        ->text();
}

QStringList shown(const QSignalSpy &spy)
{
    QStringList texts;
    for (const auto &args : spy)
        texts << args.at(0).toString();
    return texts;
}

// Reads logged by a tarvik-sim process.
// Polls of the live block the device received (its log: one JSON line a request).
int livePollsLogged(const QString &log)
{
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    int polls = 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QJsonObject r = QJsonDocument::fromJson(line).object();
        polls += r.value("function").toInt() == 3 && r.value("address").toInt() == 1024
                 && r.value("count").toInt() == 36;
    }
    return polls;
}

int readsLogged(const QString &log)
{
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    int reads = 0;
    for (const QByteArray &line : file.readAll().split('\n'))
        reads += QJsonDocument::fromJson(line).object().value("function").toInt() == 3;
    return reads;
}

// Connect, then wait until the device has answered (the side panel says so).
bool connectAndWaitForAnswer(AppFixture &app)
{
    QTest::mouseClick(app.findPage<QPushButton *>(QStringLiteral("btnConnect")),
                      Qt::LeftButton);
    return QTest::qWaitFor(
        [&] {
            return app.thread()->mapperState() == FSM::OP
                   && siderLabel(app) == QLatin1String("Connected");
        },
        20000);
}

ModbusRTUWidget *rtuPage(AppFixture &app)
{
    return app.findPage<ModbusRTUWidget *>(QStringLiteral("pageModbusRTU"));
}

QComboBox *portBox(QWidget *page)
{
    return page->findChild<QComboBox *>(QStringLiteral("cBoxRtuName"));
}

} // namespace

class TestAdapterPorts : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void remembersTheNameUsed_data();
    void remembersTheNameUsed();
    void unpluggedAdapter_data();
    void unpluggedAdapter();
    void reconnectCycles_data();
    void reconnectCycles();
};

void TestAdapterPorts::cleanup()
{
    SerialPortScanner::setByIdDirectory(QStringLiteral("/dev/serial/by-id"));
}

void TestAdapterPorts::remembersTheNameUsed_data()
{
    QTest::addColumn<bool>("typed");
    QTest::newRow("identity name from the list") << false;
    QTest::newRow("typed path of a virtual line") << true;
}

void TestAdapterPorts::remembersTheNameUsed()
{
    QFETCH(bool, typed);
    PtyPair line; // socat's links: endA is a virtual line's path, as a user would type it
    QVERIFY(line.start());
    QTemporaryDir byId;
    const QString identity = byId.filePath(kIdentity);
    QVERIFY(QFile::link(line.endA(), identity));
    SerialPortScanner::setByIdDirectory(byId.path());
    const QString tty = QFileInfo(line.endA()).canonicalFilePath().mid(5); // "pts/N"
    QVERIFY(tty.startsWith(QLatin1String("pts/")));

    SimConfig config;
    config.tcpPort = -1;
    config.rtuDevice = line.endB();
    AppFixture app;
    QVERIFY(app.start(config));
    ModbusRTUWidget *rtu = rtuPage(app);
    QComboBox *port = portBox(rtu);
    rtu->refreshPorts();
    const int row = port->findText(identity);
    QVERIFY2(row >= 0, qPrintable(identity));
    // The list tells which tty the identity leads to today.
    QCOMPARE(port->itemData(row, SerialPortScanner::LinkTargetRole).toString(), tty);
    QCOMPARE(port->findText(line.endA()), -1);

    const QString name = typed ? line.endA() : identity;
    if (typed) {
        port->lineEdit()->clear();
        QTest::keyClicks(port->lineEdit(), name);
    } else {
        port->setCurrentIndex(row);
    }
    QCOMPARE(rtu->portName(), name);
    auto *info = rtu->findChild<QLabel *>(QStringLiteral("labelPortInfo"));
    QVERIFY2(info->text().startsWith(QStringLiteral("→ ") + tty), qPrintable(info->text()));

    app.clearRequests();
    QVERIFY(connectAndWaitForAnswer(app));
    QVERIFY(!app.requests().isEmpty()); // the device was reached through this name
    QVERIFY(app.disconnect());

    QSettings file(SettingsStore::instance()->settings()->fileName(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("Connection/RTU/port")).toString(), name);
    // The next start offers the same name; a typed one leads the list.
    ConnectTagWidget fresh;
    QComboBox *again = portBox(fresh.findChild<QWidget *>(QStringLiteral("pageModbusRTU")));
    QTRY_COMPARE(again->currentText(), name);
    QTRY_VERIFY(again->findText(identity) >= 0);
    if (typed)
        QCOMPARE(again->itemText(0), name);
    QCOMPARE(again->currentText(), name);
}

void TestAdapterPorts::unpluggedAdapter_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<QString>("mode");
    QTest::newRow("9600, plugged in again") << 9600 << "replug";
    QTest::newRow("115200, plugged in again") << 115200 << "replug";
    QTest::newRow("115200, user disconnects meanwhile") << 115200 << "user ends";
    // The adapter stays; the device stops answering: that is no unplugged adapter.
    QTest::newRow("115200, device silent") << 115200 << "device silent";
}

void TestAdapterPorts::unpluggedAdapter()
{
    QFETCH(int, baud);
    QFETCH(QString, mode);
    const QStringList lineArgs{"--baud", QString::number(baud)};
    QTemporaryDir logs;
    QTemporaryDir byId;
    const QString identity = byId.filePath(kIdentity);
    auto line = std::make_unique<LineEmulator>();
    QVERIFY(line->start(lineArgs));
    auto sim = std::make_unique<SimProcess>(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim->start({"--rtu", line->devicePath(), "--baud", QString::number(baud)}));
    QVERIFY(QFile::link(line->masterPath(), identity));
    SerialPortScanner::setByIdDirectory(byId.path());

    AppFixture app;
    QVERIFY(app.start());
    ModbusRTUWidget *rtu = rtuPage(app);
    rtu->refreshPorts();
    portBox(rtu)->setCurrentIndex(portBox(rtu)->findText(identity));
    rtu->findChild<QComboBox *>(QStringLiteral("cBoxBaud"))->setCurrentText(QString::number(baud));
    QCOMPARE(rtu->portName(), identity);
    QVERIFY(connectAndWaitForAnswer(app));

    MainWidget *main = app.window()->mainWidget();
    auto *button = app.findPage<QPushButton *>(QStringLiteral("btnConnect"));
    auto *watch = app.window()->session()->findChild<QTimer *>(QStringLiteral("adapterTimer"));
    QSignalSpy messages(statusBar(app), &QStatusBar::messageChanged);
    if (mode == QLatin1String("device silent")) {
        QCOMPARE(sim->stop(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(app.thread()->isFinished(), 20000);
        QTRY_VERIFY(!statusBar(app)->currentMessage().isEmpty());
        QVERIFY2(!statusBar(app)->currentMessage().contains(QLatin1String("Adapter")),
                 qPrintable(statusBar(app)->currentMessage()));
        QVERIFY(!main->isWaitingForAdapter());
        QVERIFY(!watch->isActive());
        // The window hears of the end after the engine has ended.
        QTRY_COMPARE(button->text(), QStringLiteral("Connect"));
        return;
    }

    // Pulled out: the tty and its identity link go away.
    line->stop();
    QCOMPARE(sim->stop(), 0);
    QVERIFY(QFile::remove(identity));
    QTRY_VERIFY_WITH_TIMEOUT(main->isWaitingForAdapter() && app.thread()->isFinished()
                                 && siderLabel(app) == QLatin1String("Adapter unplugged"),
                             15000);
    QTRY_VERIFY(watch->isActive());
    const QString unplugged = QStringLiteral("Adapter unplugged: ") + identity;
    QVERIFY2(statusBar(app)->currentMessage().startsWith(unplugged),
             qPrintable(statusBar(app)->currentMessage()));
    // What the lost adapter did to the last request is not the news.
    for (const QString &text : shown(messages)) {
        QVERIFY2(!text.contains(QLatin1String("CRC")) && !text.contains(QLatin1String("reset")),
                 qPrintable(text));
    }
    QCOMPARE(button->text(), QStringLiteral("Disconnect"));
    if (mode == QLatin1String("user ends")) {
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(button->text(), QStringLiteral("Connect"));
        QVERIFY(!main->isWaitingForAdapter());
        QVERIFY(!watch->isActive());
        QCOMPARE(siderLabel(app), QStringLiteral("Disconnected"));
    }

    // Plugged in again: another tty behind the same identity name.
    auto line2 = std::make_unique<LineEmulator>();
    QVERIFY(line2->start(lineArgs));
    const QString log = logs.filePath(QStringLiteral("requests.jsonl"));
    auto sim2 = std::make_unique<SimProcess>(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim2->start({"--rtu", line2->devicePath(), "--baud", QString::number(baud),
                         "--log", log}));
    if (mode == QLatin1String("replug")) {
        // Still said while the adapter was away.
        QVERIFY2(statusBar(app)->currentMessage().startsWith(unplugged),
                 qPrintable(statusBar(app)->currentMessage()));
        QCOMPARE(siderLabel(app), QStringLiteral("Adapter unplugged"));
    }
    QVERIFY(QFile::link(line2->masterPath(), identity));

    if (mode == QLatin1String("user ends")) {
        // Nothing watches for it any more, and nothing connects.
        QVERIFY(!watch->isActive());
        QVERIFY(app.thread()->isFinished());
        QCOMPARE(readsLogged(log), 0);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(
        shown(messages).contains(QStringLiteral("Adapter %1 is back: the device is connected "
                                                "again.")
                                     .arg(identity)),
        30000);
    QCOMPARE(app.thread()->mapperState(), FSM::OP);
    QVERIFY(!main->isWaitingForAdapter());
    QCOMPARE(siderLabel(app), QStringLiteral("Connected"));
    QCOMPARE(button->text(), QStringLiteral("Disconnect"));
    QTRY_VERIFY(readsLogged(log) > 0); // the new device heard the program
    QVERIFY(app.disconnect());
    QCOMPARE(sim2->stop(), 0);
}

// Disconnect and connect again with the side panel's button, twenty times in a row, at
// once and after 50, 200 and 500 ms, to a device that answers 100 ms late: every cycle
// reaches the live poll (seen in the device's own log), or the window says why not.
void TestAdapterPorts::reconnectCycles_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("tcp") << "tcp";
    QTest::newRow("rtu 9600") << "rtu9600";
}

void TestAdapterPorts::reconnectCycles()
{
    QFETCH(QString, link);
    QTemporaryDir logs;
    const QString log = logs.filePath(QStringLiteral("requests.jsonl"));
    LineEmulator line;
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    const QStringList common{"--fault", "delay=100", "--log", log};
    AppFixture app;
    QVERIFY(app.start());
    if (link == QLatin1String("tcp")) {
        QVERIFY(sim.start(QStringList{"--tcp", "127.0.0.1:0"} + common));
        auto *mode = app.findPage<QComboBox *>(QStringLiteral("cBoxConnectMode"));
        mode->setCurrentIndex(mode->findData(ConnectTagWidget::ModeModbusTCP));
        QWidget *page = app.findPage<QWidget *>(QStringLiteral("pageModbusTCP"));
        page->findChild<QComboBox *>(QStringLiteral("cBoxServerIP"))
            ->setCurrentText(QStringLiteral("127.0.0.1"));
        page->findChild<QSpinBox *>(QStringLiteral("sBoxPort"))->setValue(sim.port("tcp"));
    } else {
        QVERIFY(line.start({"--baud", "9600"}));
        QVERIFY(sim.start(QStringList{"--rtu", line.devicePath(), "--baud", "9600"} + common));
        ModbusRTUWidget::setExtraPorts({{line.masterPath(), QStringLiteral("pty")}});
        ModbusRTUWidget *rtu = rtuPage(app);
        rtu->refreshPorts();
        portBox(rtu)->setCurrentText(line.masterPath());
        rtu->findChild<QComboBox *>(QStringLiteral("cBoxBaud"))->setCurrentText("9600");
    }
    auto *button = app.findPage<QPushButton *>(QStringLiteral("btnConnect"));
    QSignalSpy messages(statusBar(app), &QStatusBar::messageChanged);
    const int pauses[] = {0, 50, 200, 500};
    for (int cycle = 0; cycle < 20; ++cycle) {
        const int before = livePollsLogged(log);
        QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled() && button->text() == "Connect", 20000);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY2(QTest::qWaitFor([&] { return livePollsLogged(log) > before; }, 20000),
                 qPrintable(QStringLiteral("cycle %1: %2, shown: %3")
                                .arg(cycle)
                                .arg(siderLabel(app), shown(messages).join(" | "))));
        QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled() && button->text() == "Disconnect", 20000);
        QTest::mouseClick(button, Qt::LeftButton);
        // The next click comes this long after the disconnect (at once: as soon as the
        // button offers it again).
        bool due = false;
        QTimer::singleShot(pauses[cycle % 4], this, [&] { due = true; });
        QTRY_VERIFY(due);
    }
    QTRY_VERIFY_WITH_TIMEOUT(button->text() == "Connect", 20000);
    ModbusRTUWidget::setExtraPorts({});
}

QTEST_MAIN(TestAdapterPorts)
#include "tst_adapterports.moc"
