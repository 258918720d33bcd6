#include "app/tabs/connecttagwidget.h"
#include "app/connect/modbusrtuwidget.h"
#include "app/mainwidget.h"
#include "app/mainwindow.h"
#include "app/pages/siderwidget.h"
#include "app/serialportscanner.h"
#include "comm/communicationinterface.h"
#include "comm/machinethread.h"
#include "model/devicesession.h"
#include "model/tarvikdatamodel.h"
#include "shell/settingsstore.h"
#include "sim/tarviksimulator.h"
#include "sim/simfault.h"
#include "tests/support/appfixture.h"
#include "tests/support/deviceregisters.h"
#include "tests/support/faultyline.h"
#include "tests/support/ptypair.h"
#include "velura/customled.h"
#include "velura/customtextedit.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

namespace {

QList<QPair<int, int>> readsOf(const QList<QJsonObject> &requests)
{
    QList<QPair<int, int>> reads;
    for (const QJsonObject &r : requests)
        if (r.value("function").toInt() == 3)
            reads << qMakePair(r.value("address").toInt(), r.value("count").toInt());
    return reads;
}

int ledStatus(AppFixture &app, const char *name)
{
    // Other panels have LEDs of the same name; these are the side panel's.
    return app.findPage<QWidget *>(QStringLiteral("siderWidget"))
        ->findChild<CustomLED *>(QLatin1String(name))
        ->ledStatus();
}

QStatusBar *statusBar(AppFixture &app)
{
    return app.findPage<QStatusBar *>(QStringLiteral("statusBar"));
}

// Status messages last a second; tests record every one shown.
QStringList shown(const QSignalSpy &spy)
{
    QStringList texts;
    for (const auto &args : spy)
        texts << args.at(0).toString();
    return texts;
}

bool clickConnectAndWaitForOp(AppFixture &app)
{
    QTest::mouseClick(app.findPage<QPushButton *>(QStringLiteral("btnConnect")),
                      Qt::LeftButton);
    MachineThread *t = app.thread();
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired() && t->mapperState() != FSM::OP)
        QTest::qWait(10);
    return t->mapperState() == FSM::OP && app.waitIdle();
}

} // namespace

class TestConnection : public QObject
{
    Q_OBJECT

private slots:
    void pagesAndTabs();
    void tcpEndToEnd();
    void sidePanelIndicators_data();
    void sidePanelIndicators();
    void rtuOverPty();
    void rtuEchoingAdapter_data();
    void rtuEchoingAdapter();
    void portListFollowsScans();
    void rtuOverTcp();
    void virtualGripper();
    void serverGoesAway();
    void noSerialPort();
    void severalDevices();
    void broadcastIdForcesOneDevice();
    void deviceIdFixedDuringARun();
    void settingsShowOnlyValuesReadInThisConnection();
    void slowRepliesStretchTheLivePeriod();
};

void TestConnection::pagesAndTabs()
{
    AppFixture app;
    QVERIFY(app.start());
    QCOMPARE(app.window()->windowTitle(), QStringLiteral("TarvikController"));
    for (const char *name : {"tabConnect", "tabControl", "tabAdvanced", "tabSettings",
                             "tabAbout", "tabMotion", "tabMultiPos", "tabBaseControl",
                             "tabDigitalIO", "tabMotorBase", "tabAlarmSettings", "tabPIDGain",
                             "tabCurvePlan", "tabZeroFunc", "tabCommuni", "tabSystem",
                             "siderWidget", "monitorDockWidget", "consoleDockWidget"})
        QVERIFY2(app.findPage<QWidget *>(QLatin1String(name)), name);
    // Every page inside the window took the thread's uuid.
    QVERIFY(!app.window()->mainWidget()->uuid().isEmpty());
    QCOMPARE(app.window()->mainWidget()->siderWidget()->uuid(), app.window()->uuid());
    auto *mode = app.findPage<QComboBox *>(QStringLiteral("cBoxConnectMode"));
    QCOMPARE(mode->count(), 5);
    QCOMPARE(mode->itemText(0), QStringLiteral("Modbus RTU"));
    QCOMPARE(mode->itemText(3), QStringLiteral("CAN"));
    // CAN's page says that this version cannot connect that way.
    auto *stack = app.findPage<QStackedWidget *>(QStringLiteral("sWidgetConnectSettings"));
    mode->setCurrentIndex(1);
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("pageModbusTCP"));
    mode->setCurrentIndex(3);
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("pageCAN"));
}

void TestConnection::tcpEndToEnd()
{
    AppFixture app;
    QVERIFY(app.start());
    QSignalSpy messages(statusBar(app), &QStatusBar::messageChanged);
    QVERIFY(app.connectTcp());
    QTRY_VERIFY(shown(messages).contains(QStringLiteral("The device is connected.")));

    // The full image is read in address order, from the drive enable word (256) to the
    // restore command (2874), in requests of at most 125 words that skip the unnamed
    // rest of each region; any other read is the 36-register live poll from 1024 (one
    // may slip in as OP is reached, before the image reads).
    QList<QPair<int, int>> image;
    for (const auto &r : readsOf(app.requests())) {
        if (r == qMakePair(1024, 36) && (image.isEmpty() || image.last().first >= 1024))
            continue;
        image << r;
    }
    QVERIFY(image.size() >= 8);
    QCOMPARE(image.first().first, 256);
    int end = 256;
    for (const auto &r : image) {
        QVERIFY(r.first >= end);
        QVERIFY(r.second >= 1 && r.second <= 125);
        for (int unnamed : {0x0180, 0x0380, 0x0480, 0x0580, 0x0680, 0x0780, 0x0980})
            QVERIFY(unnamed < r.first || unnamed >= r.first + r.second);
        end = r.first + r.second;
        if (end == 2875)
            break;
    }
    QCOMPARE(end, 2875);

    // The side panel shows the simulator's live state.
    QTRY_VERIFY(!app.findPage<QLineEdit *>(QStringLiteral("lEditAlarmCodeA"))->text().isEmpty());
    const double temp = app.findPage<QDoubleSpinBox *>(QStringLiteral("dsBoxEnvTemp"))->value();
    QVERIFY2(temp > 15 && temp < 35, qPrintable(QString::number(temp)));
    QCOMPARE(ledStatus(app, "LEDConnect"), 1);
    auto *connectButton = app.findPage<QPushButton *>(QStringLiteral("btnConnect"));
    QCOMPARE(connectButton->text(), QStringLiteral("Disconnect"));

    // Enable writes and reads back 256; the button follows the read-back.
    auto *enable = app.findPage<QPushButton *>(QStringLiteral("btnEnable"));
    QVERIFY(enable->isEnabled());
    app.clearRequests();
    QTest::mouseClick(enable, Qt::LeftButton);
    QTRY_COMPARE(enable->text(), QStringLiteral("Disable"));
    QJsonObject write;
    for (const QJsonObject &r : app.requests())
        if (r.value("function").toInt() == 23)
            write = r;
    QCOMPARE(write.value("address").toInt(), 256);
    QCOMPARE(write.value("values").toArray(), QJsonArray{1});
    QCOMPARE(ledStatus(app, "LEDEnabled"), 1);
    QCOMPARE(app.sim()->registers(1, 256, 1).value(0), quint16(1));

    // The console shows the request bytes (Modbus TCP framing: MBAP, then the unit).
    const QString console = app.window()->console()->toPlainText();
    QVERIFY2(console.contains(QRegularExpression(
                 QStringLiteral("\\[\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\]\\[SEND DATA\\]\\[W&R\\] "
                                "[0-9A-F]{2} [0-9A-F]{2} 00 00 00 0D 01 17 01 00 00 01 01 00 "
                                "00 01 02 00 01"))),
             qPrintable(console));

    // Disconnect: every widget returns to the disconnected look.
    QVERIFY(app.disconnect());
    QTRY_COMPARE(connectButton->text(), QStringLiteral("Connect"));
    QCOMPARE(ledStatus(app, "LEDConnect"), 0);
    QCOMPARE(ledStatus(app, "LEDEnabled"), 0);
    QCOMPARE(ledStatus(app, "LEDReady"), 0);
    QVERIFY(!enable->isEnabled());
    QVERIFY(app.findPage<QLineEdit *>(QStringLiteral("lEditAlarmCodeA"))->text().isEmpty());
    QVERIFY(app.findPage<QComboBox *>(QStringLiteral("cBoxConnectMode"))->isEnabled());
    QTRY_VERIFY(shown(messages).contains(QStringLiteral("The device has been disconnected.")));
}

void TestConnection::sidePanelIndicators_data()
{
    QTest::addColumn<int>("addr");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("leds");
    QTest::addColumn<QList<int>>("styles");
    QTest::newRow("A 0x1001") << 1026 << 0x1001 << "lEditAlarmCodeA" << "0x1001"
                              << QStringList{"LEDOverLimitMin", "LEDAlarmA"}
                              << QList<int>{3, 3};
    QTest::newRow("A 0x1000") << 1026 << 0x1000 << "lEditAlarmCodeA" << "0x1000"
                              << QStringList{"LEDOverLimitMin", "LEDAlarmA"}
                              << QList<int>{0, 0};
    QTest::newRow("A 0x00A5") << 1026 << 0x00A5 << "lEditAlarmCodeA" << "0x00A5"
                              << QStringList{"LEDOverLimitMin", "LEDCurvePlanning"}
                              << QList<int>{3, 3};
    QTest::newRow("B 0x1000") << 1027 << 0x1000 << "lEditAlarmCodeB" << "0x1000"
                              << QStringList{"LEDObjectFalling", "LEDAlarmB"}
                              << QList<int>{2, 2};
    QTest::newRow("B 0x0001") << 1027 << 0x0001 << "lEditAlarmCodeB" << "0x0001"
                              << QStringList{"LEDObjectFalling", "LEDAlarmB"}
                              << QList<int>{0, 0};
    QTest::newRow("status 0x13") << 1025 << 0x13 << "" << ""
                                 << QStringList{"LEDPosReached", "LEDSpdReached",
                                                "LEDSpeedZero", "LEDReady"}
                                 << QList<int>{1, 1, 0, 1};
    QTest::newRow("enable 5") << 256 << 5 << "" << "" << QStringList{"LEDEnabled"}
                              << QList<int>{1};
    QTest::newRow("changed") << 1024 << 1 << "" << "" << QStringList{"LEDParamChanged"}
                             << QList<int>{2};
}

void TestConnection::sidePanelIndicators()
{
    QFETCH(int, addr);
    QFETCH(int, value);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QStringList, leds);
    QFETCH(QList<int>, styles);
    AppFixture app;
    QVERIFY(app.start());
    QVERIFY(app.connectTcp());
    app.window()->mainWidget()->chartRead(false, 50); // keep the poll from overwriting
    QVERIFY(app.waitIdle());
    SiderWidget *panel = app.window()->mainWidget()->siderWidget();
    const unsigned short word = static_cast<unsigned short>(value);
    panel->session()->engine()->commInterface()->dataModel()->setRegisters(addr, 1, &word);
    panel->readResult(1, addr, 1);
    if (!field.isEmpty())
        QCOMPARE(app.findPage<QLineEdit *>(field)->text(), text);
    for (int i = 0; i < leds.size(); ++i)
        QVERIFY2(ledStatus(app, qPrintable(leds[i])) == styles[i], qPrintable(leds[i]));
}

void TestConnection::rtuOverPty()
{
    PtyPair line;
    QVERIFY(line.start());
    SimConfig config;
    config.tcpPort = -1;
    config.rtuDevice = line.endB();
    ModbusRTUWidget::setExtraPorts({{line.endA(), QStringLiteral("pty")}});
    AppFixture app;
    QVERIFY(app.start(config));
    auto *rtu = app.findPage<ModbusRTUWidget *>(QStringLiteral("pageModbusRTU"));
    rtu->refreshPorts();
    auto *port = rtu->findChild<QComboBox *>(QStringLiteral("cBoxRtuName"));
    port->setCurrentText(line.endA());
    QVERIFY(clickConnectAndWaitForOp(app));
    QCOMPARE(app.thread()->commInterface()->communication()->communicationType(),
             ICommunication::ModbusRTUType);
    QTRY_VERIFY(readsOf(app.requests()).size() >= 33);
    QVERIFY(app.disconnect());
    ModbusRTUWidget::setExtraPorts({});
}

void TestConnection::rtuEchoingAdapter_data()
{
    QTest::addColumn<QString>("echo");
    QTest::addColumn<QString>("message");
    QTest::newRow("auto")
        << "auto"
        << "The device is connected. The adapter echoes what it sends; the echo is removed.";
    QTest::newRow("remove") << "remove" << "The device is connected.";
    // Whichever read goes first (the live poll or the full image read) fails so.
    QTest::newRow("off") << "off"
                         << ": the adapter echoes what it sends (set Adapter echo to Auto or "
                            "Remove).";
}

// A two-wire adapter that hands every request back before the device's reply.
void TestConnection::rtuEchoingAdapter()
{
    QFETCH(QString, echo);
    QFETCH(QString, message);
    FaultyLine line;
    QVERIFY(line.start());
    line.setEcho(true);
    SimConfig config;
    config.tcpPort = -1;
    config.rtuDevice = line.devicePort();
    ModbusRTUWidget::setExtraPorts({{line.clientPort(), QStringLiteral("pty")}});
    AppFixture app;
    QVERIFY(app.start(config));
    auto *rtu = app.findPage<ModbusRTUWidget *>(QStringLiteral("pageModbusRTU"));
    rtu->refreshPorts();
    rtu->findChild<QComboBox *>(QStringLiteral("cBoxRtuName"))->setCurrentText(line.clientPort());
    auto *echoBox = rtu->findChild<QComboBox *>(QStringLiteral("cBoxEcho"));
    QCOMPARE(echoBox->currentData().toString(), QStringLiteral("auto")); // the default
    echoBox->setCurrentIndex(echoBox->findData(echo));
    QSignalSpy messages(statusBar(app), &QStatusBar::messageChanged);
    QTest::mouseClick(app.findPage<QPushButton *>(QStringLiteral("btnConnect")),
                      Qt::LeftButton);
    const auto seen = [&] {
        for (const QString &text : shown(messages))
            if (text == message || (message.startsWith(QLatin1Char(':')) && text.endsWith(message)
                                    && text.startsWith(QLatin1String("Failed to read data."))))
                return true;
        return false;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(seen(), qPrintable(shown(messages).join(QLatin1Char('|'))),
                              15000);
    if (echo != QLatin1String("off")) {
        // The connection-time reads reached the device and came back.
        QTRY_VERIFY(readsOf(app.requests()).size() >= 33);
        QCOMPARE(shown(messages).count(QStringLiteral("The adapter echoes what it sends; the "
                                                      "echo is removed.")),
                 0);
        QVERIFY(app.disconnect());
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(app.thread()->isFinished(), 10000);
    }
    // The choice is kept with the page's other fields and offered next time.
    QSettings file(SettingsStore::instance()->settings()->fileName(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("Connection/RTU/echo")).toString(), echo);
    ConnectTagWidget fresh;
    QWidget *page = fresh.findChild<QWidget *>(QStringLiteral("pageModbusRTU"));
    QCOMPARE(page->findChild<QComboBox *>(QStringLiteral("cBoxEcho"))->currentData().toString(),
             echo);
    ModbusRTUWidget::setExtraPorts({});
}

void TestConnection::portListFollowsScans()
{
    // A directory of our own stands in for /dev, where a test cannot add nodes.
    QTemporaryDir devices;
    QVERIFY(devices.isValid());
    SerialPortScanner::setDeviceDirectory(devices.path());
    ModbusRTUWidget rtu;
    auto *port = rtu.findChild<QComboBox *>(QStringLiteral("cBoxRtuName"));
    // The widget starts a scan as it is built; the machine's own ports, if any, follow.
    QVERIFY(rtu.isScanningPorts());
    QTRY_VERIFY(!rtu.isScanningPorts());

    // Nothing came or went: a refresh does not scan again.
    rtu.scanPorts();
    QVERIFY(!rtu.isScanningPorts());
    // A device node appearing does.
    QFile node(devices.filePath(QStringLiteral("ttyTEST0")));
    QVERIFY(node.open(QIODevice::WriteOnly));
    node.close();
    QTRY_VERIFY((rtu.scanPorts(), rtu.isScanningPorts()));
    QTRY_VERIFY(!rtu.isScanningPorts());

    // An unchanged list keeps the choice; a changed one is rebuilt in name order with
    // the first port chosen.
    const QString low = QStringLiteral("aaa-extra");
    const QString high = QStringLiteral("zzz-extra");
    ModbusRTUWidget::setExtraPorts({{high, QStringLiteral("pty")}});
    rtu.refreshPorts();
    port->setCurrentText(high);
    rtu.refreshPorts();
    QCOMPARE(port->currentText(), high);
    ModbusRTUWidget::setExtraPorts({{high, QStringLiteral("pty")}, {low, QStringLiteral("pty")}});
    rtu.refreshPorts();
    QCOMPARE(port->itemText(0), low);
    QCOMPARE(port->currentIndex(), 0);

    // While a connection holds the port the list stays as it is, whatever a scan finds.
    port->setEnabled(false);
    ModbusRTUWidget::setExtraPorts({});
    SerialPortScanner::setDeviceDirectory(QString()); // no watching: every scan runs
    rtu.scanPorts();
    QVERIFY(rtu.isScanningPorts());
    QTRY_VERIFY(!rtu.isScanningPorts());
    QVERIFY(port->findText(low) >= 0);
    port->setEnabled(true);
    rtu.refreshPorts();
    QCOMPARE(port->findText(low), -1);
    QCOMPARE(port->findText(high), -1);
    SerialPortScanner::setDeviceDirectory(QStringLiteral("/dev"));
}

void TestConnection::rtuOverTcp()
{
    SimConfig config;
    config.rotPort = 0;
    AppFixture app;
    QVERIFY(app.start(config));
    auto *mode = app.findPage<QComboBox *>(QStringLiteral("cBoxConnectMode"));
    mode->setCurrentIndex(2);
    QWidget *page = app.findPage<QWidget *>(QStringLiteral("pageModbusROT"));
    page->findChild<QComboBox *>(QStringLiteral("cBoxServerIP"))
        ->setCurrentText(QStringLiteral("127.0.0.1"));
    page->findChild<QSpinBox *>(QStringLiteral("sBoxPort"))->setValue(app.sim()->rotPort());
    QVERIFY(clickConnectAndWaitForOp(app));
    QCOMPARE(app.thread()->commInterface()->communication()->communicationType(),
             ICommunication::ModbusROTType);
    QTRY_VERIFY(readsOf(app.requests()).size() >= 33);
    // Its inputs are locked while the transport is connected.
    QVERIFY(!page->findChild<QSpinBox *>(QStringLiteral("sBoxPort"))->isEnabled());
    QVERIFY(app.disconnect());
    QTRY_VERIFY(page->findChild<QSpinBox *>(QStringLiteral("sBoxPort"))->isEnabled());
}

void TestConnection::virtualGripper()
{
    AppFixture app;
    QVERIFY(app.start());
    auto *mode = app.findPage<QComboBox *>(QStringLiteral("cBoxConnectMode"));
    mode->setCurrentIndex(mode->findData(4));
    QCOMPARE(mode->currentText(), QStringLiteral("Virtual Gripper"));
    QVERIFY(clickConnectAndWaitForOp(app));
    auto *image = dynamic_cast<TarvikDataModel *>(app.thread()->commInterface()->dataModel());
    QVERIFY(image);
    // The built-in profile fills the product model text.
    QTRY_VERIFY(image->registerValue(2816) != 0);
    QVERIFY(app.disconnect());
}

void TestConnection::serverGoesAway()
{
    AppFixture app;
    QVERIFY(app.start());
    QVERIFY(app.connectTcp());
    QList<FSM::MapperState> states;
    QObject::connect(app.thread(), &MachineThread::signalMapperStateChanged,
                     app.window(), [&](FSM::MapperState s, QVariantHash) {
                         states << s;
                     }, Qt::BlockingQueuedConnection);
    QSignalSpy messages(statusBar(app), &QStatusBar::messageChanged);
    app.sim()->stop();
    QTRY_VERIFY_WITH_TIMEOUT(app.thread()->isFinished(), 15000);
    QCOMPARE(states.mid(states.indexOf(FSM::ERR_QUIT)),
             (QList<FSM::MapperState>{FSM::ERR_QUIT, FSM::PRE_QUIT, FSM::QUIT}));
    QTRY_VERIFY(!shown(messages).filter(QStringLiteral("Failed to read data.")).isEmpty());
    QVERIFY(app.findPage<QComboBox *>(QStringLiteral("cBoxConnectMode"))->isEnabled());
    QCOMPARE(app.findPage<QPushButton *>(QStringLiteral("btnConnect"))->text(),
             QStringLiteral("Connect"));
}

void TestConnection::noSerialPort()
{
    AppFixture app;
    QVERIFY(app.start());
    auto *rtu = app.findPage<ModbusRTUWidget *>(QStringLiteral("pageModbusRTU"));
    // Keep the port refresh from filling the list with the machine's own ports.
    MainWidget::pollTimer()->stop();
    QTRY_VERIFY(!rtu->isScanningPorts());
    rtu->findChild<QComboBox *>(QStringLiteral("cBoxRtuName"))->clear();
    QSignalSpy errors(app.thread(), &MachineThread::signalErrorOccurred);
    QSignalSpy messages(statusBar(app), &QStatusBar::messageChanged);
    QTest::mouseClick(app.findPage<QPushButton *>(QStringLiteral("btnConnect")),
                      Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(app.thread()->isFinished(), 10000);
    QTRY_COMPARE(errors.size(), 1);
    QCOMPARE(errors.at(0).at(0).value<ICommunication::Error>(), ICommunication::NoContextError);
    QTRY_VERIFY(shown(messages).contains(
        QStringLiteral("Context not found. Reason: the connection settings are not usable.")));
    // The window hears of the end after the engine has ended.
    QTRY_VERIFY(rtu->findChild<QComboBox *>(QStringLiteral("cBoxBaud"))->isEnabled());
    MainWidget::pollTimer()->start();
}

// Several devices on one line: a page's write goes to the selected device alone, to the
// newly selected one after a change, and to each ticked device once, read back, with a
// result each.
void TestConnection::severalDevices()
{
    SimConfig config;
    config.firstId = 3;
    config.lastId = 4;
    AppFixture app;
    QVERIFY(app.start(config));
    QVERIFY(app.connectTcp(3, 2));
    DeviceSession *session = app.window()->session();
    QVERIFY(session);
    auto writesTo = [&] {
        QList<int> ids;
        for (const QJsonObject &r : app.requests()) {
            const int f = r.value("function").toInt();
            if ((f == 6 || f == 16 || f == 23) && r.value("address").toInt() == Dev::DriveEnable)
                ids << r.value("id").toInt();
        }
        return ids;
    };
    auto *enable = app.findPage<QPushButton *>(QStringLiteral("btnEnable"));

    app.clearRequests();
    QTest::mouseClick(enable, Qt::LeftButton);
    QVERIFY(app.waitIdle());
    QCOMPARE(writesTo(), (QList<int>{3}));
    QCOMPARE(app.sim()->registers(3, Dev::DriveEnable, 1).value(0), quint16(1));
    QCOMPARE(app.sim()->registers(4, Dev::DriveEnable, 1).value(0), quint16(0));

    session->selectDevice(4);
    app.clearRequests();
    QTest::mouseClick(enable, Qt::LeftButton);
    QVERIFY(app.waitIdle());
    QCOMPARE(writesTo(), (QList<int>{4}));
    QCOMPARE(app.sim()->registers(4, Dev::DriveEnable, 1).value(0), quint16(1));

    session->setTicked(3, true);
    session->setTicked(4, true);
    QSignalSpy results(session, &DeviceSession::deviceWriteResult);
    app.clearRequests();
    QTest::mouseClick(enable, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 2, 10000);
    QCOMPARE(writesTo(), (QList<int>{3, 4}));
    QList<int> verified;
    for (const QList<QVariant> &r : std::as_const(results)) {
        if (r.at(3).value<DeviceSession::WriteOutcome>() == DeviceSession::Verified)
            verified << r.at(0).toInt();
    }
    std::sort(verified.begin(), verified.end());
    QCOMPARE(verified, (QList<int>{3, 4}));
}

void TestConnection::broadcastIdForcesOneDevice()
{
    AppFixture app;
    QVERIFY(app.start());
    auto *rtu = app.findPage<QWidget *>(QStringLiteral("pageModbusRTU"));
    auto *id = rtu->findChild<QSpinBox *>(QStringLiteral("sBoxDeviceID"));
    auto *num = rtu->findChild<QSpinBox *>(QStringLiteral("sBoxDeviceNum"));
    num->setValue(4);
    id->setValue(0);
    QCOMPARE(num->value(), 1);
    QVERIFY(!num->isEnabled());
    num->setValue(3);
    QCOMPARE(num->value(), 1);
    id->setValue(3);
    QVERIFY(num->isEnabled());
    QCOMPARE(num->value(), 1);
}

// The Device ID field of every transport page is read-only from the moment a connection
// is being made until its run has ended, and it shows the id the run addresses.
void TestConnection::deviceIdFixedDuringARun()
{
    SimConfig config;
    config.firstId = 3;
    config.lastId = 4;
    AppFixture app;
    QVERIFY(app.start(config));
    DeviceSession *session = app.window()->session();
    const QStringList pages = {"pageModbusRTU", "pageModbusTCP", "pageModbusROT",
                               "pageVirtualGripper"};
    auto idField = [&app](const QString &page) {
        return app.findPage<QWidget *>(page)->findChild<QSpinBox *>(
            QStringLiteral("sBoxDeviceID"));
    };
    auto editable = [&]() {
        QStringList out;
        for (const QString &page : pages) {
            QSpinBox *field = idField(page);
            if (field->isEnabled() && !field->isReadOnly())
                out << page;
        }
        return out;
    };
    // Looked at whenever the phase or the link changes, after the connect page and the
    // transport pages have heard of it.
    bool running = false;
    QStringList editableDuringRun;
    auto look = [&] {
        if (running)
            editableDuringRun << editable();
    };
    connect(session, &DeviceSession::phaseChanged, session, [&](DeviceSession::Phase phase) {
        running = phase >= DeviceSession::Connecting && phase < DeviceSession::Ended;
        look();
    });
    connect(session, &DeviceSession::linkStateChanged, session, look);
    QCOMPARE(editable(), pages);

    QVERIFY(app.connectTcp(3));
    QCOMPARE(editableDuringRun, QStringList());
    QSpinBox *tcpId = idField(QStringLiteral("pageModbusTCP"));
    tcpId->setFocus();
    QTest::keyClick(tcpId, Qt::Key_Up);
    QCOMPARE(tcpId->value(), 3);
    QCOMPARE(session->settings().deviceId, 3);

    QVERIFY(app.disconnect());
    QCOMPARE(editableDuringRun, QStringList());
    QCOMPARE(editable(), pages);

    // The next run addresses id 4, whatever the field showed before: then it shows 4.
    session->setDeviceId(4);
    tcpId->blockSignals(true);
    tcpId->setValue(3);
    tcpId->blockSignals(false);
    app.clearRequests();
    QVERIFY(session->reconnect());
    QTRY_VERIFY(session->isOperational());
    QCOMPARE(tcpId->value(), 4);
    QTRY_VERIFY(!app.requests().isEmpty());
    for (const QJsonObject &r : app.requests())
        QCOMPARE(r.value("id").toInt(), 4);
    QVERIFY(app.disconnect());
    QCOMPARE(editableDuringRun, QStringList());
}

QTEST_MAIN(TestConnection)
void TestConnection::settingsShowOnlyValuesReadInThisConnection()
{
    AppFixture app;
    QVERIFY(app.start());
    // Over Limit Min is two words, the high one first; profile type 2 is a listed code.
    app.sim()->setRegisters(1, Dev::AlarmFirst, {0, 1234});
    app.sim()->setRegisters(1, Dev::CurvePlanFirst, {2});
    auto *limit = app.findPage<QSpinBox *>(QStringLiteral("sBoxOverLimitMin"));
    auto *alarmSet = app.findPage<QPushButton *>(QStringLiteral("btnAlarmSettingSet"));
    auto *profile = app.findPage<QComboBox *>(QStringLiteral("cBoxProfileType"));
    auto *curveSet = app.findPage<QPushButton *>(QStringLiteral("btnCurvePlanSet"));
    QVERIFY(limit && alarmSet && profile && curveSet);
    auto empty = [&] {
        return limit->text().isEmpty() && profile->currentText().isEmpty()
               && !alarmSet->isEnabled() && !curveSet->isEnabled();
    };
    // Nobody has read the device yet: nothing to show and nothing to write back.
    QVERIFY(empty());

    QVERIFY(app.connectTcp());
    QTRY_COMPARE(limit->text(), QStringLiteral("1234"));
    QTRY_COMPARE(profile->currentData().toInt(), 2);
    QVERIFY(!profile->currentText().isEmpty());
    QVERIFY(alarmSet->isEnabled());
    QVERIFY(curveSet->isEnabled());

    // Set writes what was read back to the device.
    app.clearRequests();
    QTest::mouseClick(alarmSet, Qt::LeftButton);
    QVERIFY(app.waitIdle());
    QList<int> written;
    for (const QJsonObject &r : app.requests()) {
        if (r.value("function").toInt() == 23 && r.value("address").toInt() == Dev::AlarmFirst)
            for (const QJsonValue &v : r.value("values").toArray())
                written << v.toInt();
    }
    QCOMPARE(written.mid(0, 2), (QList<int>{0, 1234}));

    QVERIFY(app.disconnect());
    QTRY_VERIFY(empty());
}

void TestConnection::slowRepliesStretchTheLivePeriod()
{
    AppFixture app;
    QVERIFY(app.start());
    QVERIFY(app.connectTcp());
    MainWidget *main = app.window()->mainWidget();
    auto *label = app.findPage<QLabel *>(QStringLiteral("labelLivePeriodLimited"));
    QVERIFY(label);
    QCOMPARE(main->readCycle(), 50);
    // A quick device leaves the requested cycle alone.
    QTRY_VERIFY(app.thread()->lastPollWireUs() >= 0);
    QCOMPARE(main->livePeriod(), 50);
    QVERIFY(label->isHidden());

    // Every reply 100 ms late: a poll cannot start again before its predecessor's
    // 100 ms on the wire and the 25 ms gap after it.
    SimFault slow;
    QVERIFY(SimFault::parse(QStringLiteral("delay=100"), &slow, nullptr));
    app.sim()->setFaults({slow});
    QTRY_VERIFY_WITH_TIMEOUT(label->isVisible(), 5000);
    QVERIFY2(main->livePeriod() >= 125, qPrintable(QString::number(main->livePeriod())));
    QCOMPARE(main->liveTimer()->interval(), main->livePeriod());
    QCOMPARE(label->text(), QStringLiteral("Live reading every %1 ms: limited by the device's "
                                           "reply time").arg(main->livePeriod()));
    // Passing messages do not cover it.
    QStatusBar *bar = statusBar(app);
    bar->showMessage(QStringLiteral("something else"), 100);
    QVERIFY(label->isVisible());
    QTRY_VERIFY(bar->currentMessage().isEmpty());
    QVERIFY(label->isVisible());

    // The device quick again: the requested cycle comes back and the note goes.
    app.sim()->setFaults({});
    QTRY_VERIFY_WITH_TIMEOUT(label->isHidden(), 5000);
    QCOMPARE(main->livePeriod(), 50);

    // Slow again, then the connection ends: no live reading, so nothing limits it.
    app.sim()->setFaults({slow});
    QTRY_VERIFY_WITH_TIMEOUT(label->isVisible(), 5000);
    QVERIFY(app.disconnect());
    QTRY_VERIFY(label->isHidden());
}

#include "tst_connection.moc"
