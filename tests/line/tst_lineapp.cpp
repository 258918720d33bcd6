// The program on a real-speed serial line: Modbus RTU at 9600 8N1 through the emulated
// line to the simulated gripper, live reading on as it starts. The settings arrive in the
// time the user is promised, nothing is shown before its read reached the device, a
// Set's read-back follows at once, and the status bar says that the line limits the
// live cycle.
#include "app/connect/modbusrtuwidget.h"
#include "app/mainwidget.h"
#include "app/mainwindow.h"
#include "comm/communicationinterface.h"
#include "comm/machinethread.h"
#include "sim/simconfig.h"
#include "sim/tarviksimulator.h"
#include "tests/support/appfixture.h"
#include "tests/support/deviceregisters.h"
#include "tests/support/lineemulator.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QtTest>

namespace {

// The device has received a read that covers addr.
bool readReached(const QList<QJsonObject> &requests, int addr)
{
    for (const QJsonObject &r : requests) {
        const int first = r.value("address").toInt();
        if (r.value("function").toInt() == 3 && first <= addr
            && addr < first + r.value("count").toInt())
            return true;
    }
    return false;
}

} // namespace

class TestLineApp : public QObject
{
    Q_OBJECT

private slots:
    void settingsAt9600();
};

void TestLineApp::settingsAt9600()
{
    LineEmulator line;
    QVERIFY(line.start({"--baud", "9600"}));
    SimConfig config;
    config.tcpPort = -1;
    config.rtuDevice = line.devicePath();
    config.baudRate = 9600;
    // Over Limit Min is two words, high first.
    config.state[1][Dev::OverLimitMin] = 0;
    config.state[1][Dev::OverLimitMin + 1] = 1234;
    config.state[1][Dev::OverSpeedThreshold] = 321;
    ModbusRTUWidget::setExtraPorts({{line.masterPath(), QStringLiteral("pty")}});
    AppFixture app;
    QVERIFY(app.start(config));
    auto *rtu = app.findPage<ModbusRTUWidget *>(QStringLiteral("pageModbusRTU"));
    rtu->refreshPorts();
    rtu->findChild<QComboBox *>(QStringLiteral("cBoxRtuName"))->setCurrentText(line.masterPath());
    rtu->findChild<QComboBox *>(QStringLiteral("cBoxBaud"))
        ->setCurrentText(QStringLiteral("9600"));

    auto *limit = app.findPage<QSpinBox *>(QStringLiteral("sBoxOverLimitMin"));
    auto *set = app.findPage<QPushButton *>(QStringLiteral("btnAlarmSettingSet"));
    auto *recip = app.findPage<QPushButton *>(QStringLiteral("btnRecipMotionRun"));
    auto *label = app.findPage<QLabel *>(QStringLiteral("labelLivePeriodLimited"));
    QVERIFY(limit && set && recip && label);
    QVERIFY(limit->text().isEmpty());

    QElapsedTimer clock;
    qint64 connectedMs = -1;
    qint64 shownMs = -1;
    bool shownBeforeRead = false;
    bool setBeforeRead = false;
    bool recipAtConnected = true;
    QObject::connect(app.findPage<QStatusBar *>(QStringLiteral("statusBar")),
                     &QStatusBar::messageChanged, limit, [&](const QString &text) {
                         if (connectedMs < 0 && text.startsWith("The device is connected.")) {
                             connectedMs = clock.elapsed();
                             // The motion block was read first; the mapping limits the
                             // moves need come with region 0x05, much later.
                             recipAtConnected = recip->isEnabled();
                         }
                     });
    QObject::connect(limit, &QSpinBox::textChanged, limit, [&](const QString &text) {
        if (shownMs < 0 && text == QLatin1String("1234"))
            shownMs = clock.elapsed();
    });
    // Whatever the field shows, and whenever Set is offered, the device must already
    // have been asked for the value.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, set, [&] {
        const bool read = readReached(app.requests(), Dev::OverLimitMin + 1);
        if (!limit->text().isEmpty() && !read)
            shownBeforeRead = true;
        if (set->isEnabled() && !read)
            setBeforeRead = true;
    });
    watch.start(5);

    clock.start();
    QTest::mouseClick(app.findPage<QPushButton *>(QStringLiteral("btnConnect")),
                      Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(connectedMs >= 0, 15000);
    QVERIFY(!recipAtConnected);
    // The promise: the thresholds are on screen within 3 s of "connected".
    QTRY_VERIFY_WITH_TIMEOUT(shownMs >= 0, 15000);
    qInfo("thresholds shown %lld ms after connected", shownMs - connectedMs);
    QVERIFY2(shownMs - connectedMs <= 3000, qPrintable(QString::number(shownMs - connectedMs)));
    QVERIFY(!shownBeforeRead);
    QCOMPARE(app.findPage<QSpinBox *>(QStringLiteral("sBoxOverSpdThrd"))->value(), 321);
    QTRY_VERIFY_WITH_TIMEOUT(set->isEnabled(), 5000);
    QVERIFY(!setBeforeRead);
    watch.stop();
    // The whole image, up to the system region's last command register.
    QTRY_VERIFY_WITH_TIMEOUT(readReached(app.requests(), Dev::RestoreDefaults), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(recip->isEnabled(), 5000);

    // A poll of 36 registers alone is 85 bytes, nearly 90 ms at 9600 baud: the line, not
    // the requested 50 ms, sets the live cycle, and the status bar says so.
    MainWidget *main = app.window()->mainWidget();
    QTRY_VERIFY_WITH_TIMEOUT(label->isVisible(), 5000);
    QVERIFY2(main->livePeriod() >= 100, qPrintable(QString::number(main->livePeriod())));
    QCOMPARE(label->text(), QStringLiteral("Live reading every %1 ms: limited by the line at "
                                           "9600 baud")
                                .arg(main->livePeriod()));

    // Set writes the group and reads it back; the read-back lands within a second even
    // with live reading going on.
    limit->setValue(1500);
    QSignalSpy results(app.thread()->commInterface(), &CommunicationInterface::readResult);
    app.clearRequests();
    QElapsedTimer setClock;
    setClock.start();
    QTest::mouseClick(set, Qt::LeftButton);
    auto readBack = [&results] {
        for (const QList<QVariant> &r : results)
            if (r.at(1).toInt() == Dev::OverLimitMin)
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(readBack(), 5000);
    qInfo("set read back after %lld ms", setClock.elapsed());
    QVERIFY2(setClock.elapsed() <= 1000, qPrintable(QString::number(setClock.elapsed())));
    QCOMPARE(app.sim()->registers(1, Dev::OverLimitMin, 2), (QVector<quint16>{0, 1500}));
    QCOMPARE(limit->text(), QStringLiteral("1500"));

    QVERIFY(app.disconnect());
    QTRY_VERIFY(limit->text().isEmpty());
    QVERIFY(!set->isEnabled());
    ModbusRTUWidget::setExtraPorts({});
}

QTEST_MAIN(TestLineApp)
#include "tst_lineapp.moc"
