// The window's view of the link, offscreen: "Connected" only once the device has
// answered, a failure's cause kept in view, a dead device noticed with live reading
// off, read-outs that stop looking live, broadcast enabling, and the connection
// settings remembered across a restart.
#include "app/tabs/connecttagwidget.h"
#include "app/mainwindow.h"
#include "comm/machinethread.h"
#include "shell/settingsstore.h"
#include "sim/simconfig.h"
#include "sim/tarviksimulator.h"
#include "tests/support/appfixture.h"
#include "velura/customled.h"
#include "velura/customtextedit.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

QWidget *sider(AppFixture &app)
{
    return app.findPage<QWidget *>(QStringLiteral("siderWidget"));
}

int connectLed(AppFixture &app)
{
    return sider(app)->findChild<CustomLED *>(QStringLiteral("LEDConnect"))->ledStatus();
}

QString connectLabel(AppFixture &app)
{
    return sider(app)->findChild<QLabel *>(QStringLiteral("labelConnected"))->text();
}

QStatusBar *statusBar(AppFixture &app)
{
    return app.findPage<QStatusBar *>(QStringLiteral("statusBar"));
}

QWidget *tcpPage(AppFixture &app)
{
    return app.findPage<QWidget *>(QStringLiteral("pageModbusTCP"));
}

// Chooses Modbus TCP to 127.0.0.1:port without connecting.
void chooseTcp(AppFixture &app, int port, int timeoutMs, int deviceId = 1)
{
    auto *mode = app.findPage<QComboBox *>(QStringLiteral("cBoxConnectMode"));
    mode->setCurrentIndex(mode->findData(ConnectTagWidget::ModeModbusTCP));
    QWidget *page = tcpPage(app);
    page->findChild<QComboBox *>(QStringLiteral("cBoxServerIP"))
        ->setCurrentText(QStringLiteral("127.0.0.1"));
    page->findChild<QSpinBox *>(QStringLiteral("sBoxPort"))->setValue(port);
    page->findChild<QSpinBox *>(QStringLiteral("sBoxTimeout"))->setValue(timeoutMs);
    page->findChild<QSpinBox *>(QStringLiteral("sBoxDeviceID"))->setValue(deviceId);
}

QPushButton *button(AppFixture &app, const char *name)
{
    return app.findPage<QPushButton *>(QLatin1String(name));
}

} // namespace

class TestLinkWindow : public QObject
{
    Q_OBJECT

private slots:
    void silentPeerIsNeverConnected();
    void deadDeviceNoticedWithReadingOff();
    void readoutsClearOnDisconnect();
    void broadcastEnableDoesWhatItSays();
    void settingsSurviveRestart();
    void retriesCarryPollingOverBadReplies_data();
    void retriesCarryPollingOverBadReplies();
};

// A peer that takes the connection and never answers: connecting, then the cause.
void TestLinkWindow::silentPeerIsNeverConnected()
{
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket *> accepted; // kept open, never answered
    connect(&silent, &QTcpServer::newConnection, &silent,
            [&] { accepted << silent.nextPendingConnection(); });

    AppFixture app;
    QVERIFY(app.start());
    chooseTcp(app, silent.serverPort(), 1000);
    int ledSeen = 0;
    QStringList labelsSeen;
    QTimer sampler;
    connect(&sampler, &QTimer::timeout, this, [&] {
        ledSeen = qMax(ledSeen, connectLed(app) == 1 ? 1 : 0);
        labelsSeen << connectLabel(app);
    });
    sampler.start(5);
    QTest::mouseClick(button(app, "btnConnect"), Qt::LeftButton);
    MachineThread *t = app.thread();
    QTRY_VERIFY_WITH_TIMEOUT(t->mapperState() == FSM::OP, 5000);
    QTRY_COMPARE(connectLabel(app), QStringLiteral("Connecting"));
    QTRY_VERIFY_WITH_TIMEOUT(t->isFinished(), 10000);
    // The window hears of the end after the engine has ended.
    QTRY_COMPARE(connectLabel(app), QStringLiteral("Disconnected"));
    sampler.stop();
    QCOMPARE(ledSeen, 0);
    QVERIFY2(!labelsSeen.contains(QStringLiteral("Connected")),
             qPrintable(labelsSeen.join(',')));
    QVERIFY(!accepted.isEmpty());

    // The cause stays in the status bar, on the side panel and in the console.
    // The first request is the image's first block, or a live poll slipping in first.
    const QRegularExpression expected(QStringLiteral(
        "^Failed to read data\\. Device 1, function 03, address 0x0(100|400): "
        "no answer within 1000 ms\\.$"));
    QTRY_VERIFY(expected.match(statusBar(app)->currentMessage()).hasMatch());
    const QString cause = statusBar(app)->currentMessage();
    QCOMPARE(sider(app)->findChild<CustomLED *>(QStringLiteral("LEDConnect"))->toolTip(),
             cause);
    QVERIFY(app.window()->console()->toPlainText().contains(cause));
    QElapsedTimer later;
    later.start();
    while (later.elapsed() < 1500) // longer than a passing message lasts
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCOMPARE(statusBar(app)->currentMessage(), cause);
    qDeleteAll(accepted);
}

void TestLinkWindow::deadDeviceNoticedWithReadingOff()
{
    AppFixture app;
    QVERIFY(app.start());
    QVERIFY(app.connectTcp());
    auto *paused = app.findPage<QWidget *>(QStringLiteral("labelLiveReadingPaused"));
    QVERIFY(paused);
    QVERIFY(paused->isHidden());
    QTest::mouseClick(button(app, "btnChartRead"), Qt::LeftButton);
    QTRY_VERIFY(!paused->isHidden());
    QVERIFY(app.waitIdle());

    // The status word is still read, about once a second.
    app.clearRequests();
    QTRY_VERIFY_WITH_TIMEOUT(!app.requests().isEmpty(), 3000);
    const QJsonObject beat = app.requests().first();
    QCOMPARE(beat.value("function").toInt(), 3);
    QCOMPARE(beat.value("address").toInt(), 1025);

    QElapsedTimer noticed;
    app.sim()->stop();
    noticed.start();
    QTRY_VERIFY_WITH_TIMEOUT(app.thread()->isFinished(), 3000);
    QVERIFY(noticed.elapsed() < 3000);
    QTRY_VERIFY(paused->isHidden());
}

void TestLinkWindow::readoutsClearOnDisconnect()
{
    AppFixture app;
    QVERIFY(app.start());
    QVERIFY(app.connectTcp());
    QList<QDoubleSpinBox *> readouts;
    for (const char *name : {"dsBoxEnvTemp", "dSBoxActMotorPos", "dSBoxActUserPos",
                             "dSBoxActMotorSpd", "dSBoxActMotorCur"}) {
        auto *box = app.findPage<QDoubleSpinBox *>(QLatin1String(name));
        QVERIFY2(box, name);
        readouts << box;
    }
    for (QDoubleSpinBox *box : readouts)
        QTRY_VERIFY2(!box->cleanText().isEmpty(), qPrintable(box->objectName()));
    QVERIFY(app.disconnect());
    for (QDoubleSpinBox *box : readouts)
        QVERIFY2(box->cleanText().isEmpty(),
                 qPrintable(box->objectName() + ": " + box->cleanText()));
    // Fresh values fill them again, even where they did not change.
    QVERIFY(app.connectTcp());
    for (QDoubleSpinBox *box : readouts)
        QTRY_VERIFY2(!box->cleanText().isEmpty(), qPrintable(box->objectName()));
}

// Nobody answers a broadcast, so the button cannot learn the drives' state from the
// device: it must write what it says, whatever an earlier session left behind.
void TestLinkWindow::broadcastEnableDoesWhatItSays()
{
    AppFixture app;
    QVERIFY(app.start());
    QVERIFY(app.connectTcp(1));
    QPushButton *enable = button(app, "btnEnable");
    QTest::mouseClick(enable, Qt::LeftButton);
    QTRY_COMPARE(enable->text(), QStringLiteral("Disable"));
    QVERIFY(app.disconnect());

    // Nothing answers a broadcast: OP and an empty queue are all there is to wait for.
    chooseTcp(app, app.sim()->tcpPort(), 1000, 0);
    QTest::mouseClick(button(app, "btnConnect"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(app.thread()->mapperState() == FSM::OP, 10000);
    QVERIFY(app.waitIdle());
    QCOMPARE(enable->text(), QStringLiteral("Enable"));
    QTRY_VERIFY(enable->isEnabled());
    app.clearRequests();
    QTest::mouseClick(enable, Qt::LeftButton);
    QVERIFY(app.waitIdle());
    QJsonArray written;
    for (const QJsonObject &r : app.requests())
        if (r.value("function").toInt() == 23 && r.value("address").toInt() == 256)
            written = r.value("values").toArray();
    QCOMPARE(written, QJsonArray{1});
    QCOMPARE(enable->text(), QStringLiteral("Disable"));
    app.clearRequests();
    QTest::mouseClick(enable, Qt::LeftButton);
    QVERIFY(app.waitIdle());
    for (const QJsonObject &r : app.requests())
        if (r.value("function").toInt() == 23 && r.value("address").toInt() == 256)
            written = r.value("values").toArray();
    QCOMPARE(written, QJsonArray{0});
    QCOMPARE(enable->text(), QStringLiteral("Enable"));
    QVERIFY(app.disconnect());
}

void TestLinkWindow::settingsSurviveRestart()
{
    AppFixture app;
    QVERIFY(app.start());
    chooseTcp(app, app.sim()->tcpPort(), 2500, 3);
    tcpPage(app)->findChild<QSpinBox *>(QStringLiteral("sBoxRetries"))->setValue(2);
    // Connecting is what makes a choice the one to remember.
    QTest::mouseClick(button(app, "btnConnect"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(app.thread()->isRunning() || app.thread()->isFinished(), 5000);
    QVERIFY(app.disconnect() || app.thread()->isFinished());

    // What the file holds, read as another program would...
    QSettings file(SettingsStore::instance()->settings()->fileName(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("Connection/mode")).toInt(),
             int(ConnectTagWidget::ModeModbusTCP));
    QCOMPARE(file.value(QStringLiteral("Connection/TCP/port")).toInt(), app.sim()->tcpPort());
    QCOMPARE(file.value(QStringLiteral("Connection/TCP/timeout")).toInt(), 2500);
    QCOMPARE(file.value(QStringLiteral("Connection/TCP/retries")).toInt(), 2);
    QCOMPARE(file.value(QStringLiteral("Connection/TCP/deviceId")).toInt(), 3);

    // ...and what a connect page built afresh offers.
    ConnectTagWidget fresh;
    auto *mode = fresh.findChild<QComboBox *>(QStringLiteral("cBoxConnectMode"));
    QCOMPARE(mode->currentData().toInt(), int(ConnectTagWidget::ModeModbusTCP));
    QWidget *page = fresh.findChild<QWidget *>(QStringLiteral("pageModbusTCP"));
    QCOMPARE(page->findChild<QComboBox *>(QStringLiteral("cBoxServerIP"))->currentText(),
             QStringLiteral("127.0.0.1"));
    QCOMPARE(page->findChild<QSpinBox *>(QStringLiteral("sBoxPort"))->value(),
             app.sim()->tcpPort());
    QCOMPARE(page->findChild<QSpinBox *>(QStringLiteral("sBoxTimeout"))->value(), 2500);
    QCOMPARE(page->findChild<QSpinBox *>(QStringLiteral("sBoxRetries"))->value(), 2);
    QCOMPARE(page->findChild<QSpinBox *>(QStringLiteral("sBoxDeviceID"))->value(), 3);
}

void TestLinkWindow::retriesCarryPollingOverBadReplies_data()
{
    QTest::addColumn<int>("retries");
    QTest::newRow("no retry") << 0;
    QTest::newRow("one retry") << 1;
}

// RTU frames over TCP from a simulator that damages every 40th reply's CRC.
void TestLinkWindow::retriesCarryPollingOverBadReplies()
{
    QFETCH(int, retries);
    SimConfig config;
    config.rotPort = 0;
    SimFault damaged;
    damaged.kind = SimFault::BadCrcEvery;
    damaged.value = 40;
    config.faults << damaged;
    AppFixture app;
    QVERIFY(app.start(config));
    auto *mode = app.findPage<QComboBox *>(QStringLiteral("cBoxConnectMode"));
    mode->setCurrentIndex(mode->findData(ConnectTagWidget::ModeModbusROT));
    QWidget *page = app.findPage<QWidget *>(QStringLiteral("pageModbusROT"));
    page->findChild<QComboBox *>(QStringLiteral("cBoxServerIP"))
        ->setCurrentText(QStringLiteral("127.0.0.1"));
    page->findChild<QSpinBox *>(QStringLiteral("sBoxPort"))->setValue(app.sim()->rotPort());
    page->findChild<QSpinBox *>(QStringLiteral("sBoxRetries"))->setValue(retries);
    QTest::mouseClick(button(app, "btnConnect"), Qt::LeftButton);
    MachineThread *t = app.thread();
    if (retries == 0) {
        QTRY_VERIFY_WITH_TIMEOUT(t->isFinished(), 20000);
        QVERIFY2(statusBar(app)->currentMessage().endsWith(
                     QStringLiteral(": bad CRC in the reply.")),
                 qPrintable(statusBar(app)->currentMessage()));
        return;
    }
    // Three damaged replies and more go by; the link stays up throughout.
    QTRY_VERIFY_WITH_TIMEOUT(app.requests().size() >= 130 || t->isFinished(), 30000);
    QCOMPARE(t->mapperState(), FSM::OP);
    QVERIFY(statusBar(app)->currentMessage().isEmpty()
            || !statusBar(app)->currentMessage().contains(QStringLiteral("CRC")));
    QVERIFY(app.disconnect());
}

QTEST_MAIN(TestLinkWindow)
#include "tst_linkwindow.moc"
