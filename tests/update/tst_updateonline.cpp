// The firmware update on the line the program is connected on, the whole program
// offscreen: tarvik-sim with its boot loader on a socat pty pair, reached through an
// identity name (a folder of our own standing in for /dev/serial/by-id). The update
// panel first holds the port open, which must not spoil the connection; once
// connected, the panel offers the connection's port, and Update ends the connection,
// restarts the device, sends the file, and connects again, saying so step by step.
// The simulator's request log is the oracle for what reached the device.

#include "app/connect/modbusrtuwidget.h"
#include "app/mainwidget.h"
#include "app/mainwindow.h"
#include "app/serialportscanner.h"
#include "app/update/updatewidget.h"
#include "comm/machinethread.h"
#include "tests/support/appfixture.h"
#include "tests/support/deviceregisters.h"
#include "tests/support/messageboxcloser.h"
#include "tests/support/ptypair.h"
#include "tests/support/simprocess.h"
#include "velura/customled.h"
#include "velura/customtabwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

namespace {

QStringList shown(const QSignalSpy &spy)
{
    QStringList texts;
    for (const auto &args : spy)
        texts << args.at(0).toString();
    return texts;
}

QList<QJsonObject> logged(const QString &log)
{
    QList<QJsonObject> records;
    QFile file(log);
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : file.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                records << QJsonDocument::fromJson(line).object();
    }
    return records;
}

QString siderLabel(AppFixture &app)
{
    return app.findPage<QWidget *>(QStringLiteral("siderWidget"))
        ->findChild<QLabel *>(QStringLiteral("labelConnected"))
        ->text();
}

} // namespace

class TestUpdateOnLine : public QObject
{
    Q_OBJECT

private slots:
    void updateOnTheConnectedLine();
};

void TestUpdateOnLine::updateOnTheConnectedLine()
{
    QTemporaryDir dir;
    PtyPair line;
    QVERIFY(line.start());
    QTemporaryDir byId;
    const QString identity = byId.filePath(QStringLiteral("usb-Tarvik_T1-Link_0042-if00-port0"));
    QVERIFY(QFile::link(line.endA(), identity));
    SerialPortScanner::setByIdDirectory(byId.path());
    const QString log = dir.filePath(QStringLiteral("requests.jsonl"));
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start({"--rtu", line.endB(), "--boot-loader", "--log", log}));

    QByteArray data(9000, '\x42');
    data.replace(70, 0, "TARVIK-DRIVER-VERSION=V9.2\n");
    const QString firmware = dir.filePath(QStringLiteral("driver.bin"));
    QFile f(firmware);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.close();

    AppFixture app;
    QVERIFY(app.start());
    auto *update = app.findPage<UpdateWidget *>(QStringLiteral("widgetUpdate"));
    QVERIFY(update);
    update->setBackupDirectory(dir.filePath(QStringLiteral("backups")));
    // The system tab in view, so the window's periodic refresh reaches the panel.
    auto *tabs = app.findPage<CustomTabWidget *>(QStringLiteral("tabWidgetMain"));
    tabs->setCurrentWidget(app.findPage<QWidget *>(QStringLiteral("tabSettings"))->parentWidget());
    auto *settingsTabs = app.findPage<CustomTabWidget *>(QStringLiteral("tabWidgetSettings"));
    settingsTabs->setCurrentWidget(app.findPage<QWidget *>(QStringLiteral("tabSystem")));
    QTRY_VERIFY(update->isVisible());

    auto *panelPort = update->findChild<QComboBox *>(QStringLiteral("cBoxRtuName"));
    auto *open = update->findChild<QPushButton *>(QStringLiteral("btnOpen"));
    auto *start = update->findChild<QPushButton *>(QStringLiteral("btnUpdate"));
    QTRY_VERIFY_WITH_TIMEOUT(panelPort->findText(identity) >= 0, 10000);
    panelPort->setCurrentIndex(panelPort->findText(identity));
    // The panel holds the port first.
    QTest::mouseClick(open, Qt::LeftButton);
    QCOMPARE(open->text(), QStringLiteral("Close"));

    auto *rtu = app.findPage<ModbusRTUWidget *>(QStringLiteral("pageModbusRTU"));
    rtu->refreshPorts();
    auto *port = rtu->findChild<QComboBox *>(QStringLiteral("cBoxRtuName"));
    port->setCurrentIndex(port->findText(identity));
    QCOMPARE(rtu->portName(), identity);
    QStatusBar *status = app.findPage<QStatusBar *>(QStringLiteral("statusBar"));
    QSignalSpy messages(status, &QStatusBar::messageChanged);
    QTest::mouseClick(app.findPage<QPushButton *>(QStringLiteral("btnConnect")),
                      Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(app.thread()->mapperState() == FSM::OP
                                 && siderLabel(app) == QLatin1String("Connected"),
                             15000);
    // The panel gave the port up; now it offers the connection's port, fixed.
    QTRY_COMPARE(update->linePort(), identity);
    QCOMPARE(panelPort->currentText(), identity);
    QVERIFY(!panelPort->isEnabled());
    QVERIFY(!open->isEnabled());
    QCOMPARE(open->text(), QStringLiteral("Open"));
    QCOMPARE(update->findChild<CustomLED *>(QStringLiteral("LEDConnect"))->ledStatus(), 0);
    QVERIFY(update->findChild<QCheckBox *>(QStringLiteral("chkRestartFirst"))->isChecked());
    QVERIFY(!start->isEnabled()); // no file yet
    update->findChild<QTextEdit *>(QStringLiteral("textEditFilePath"))->setPlainText(firmware);
    QVERIFY(start->isEnabled());
    QTRY_COMPARE(status->currentMessage(), QStringLiteral("File loaded successfully!"));

    // A message from before the update gives way to the update's first step.
    app.window()->showMessage(QStringLiteral("stale"), 0);
    QCOMPARE(status->currentMessage(), QStringLiteral("stale"));
    messages.clear();
    MessageBoxCloser closer;
    QTest::mouseClick(start, Qt::LeftButton);
    QTRY_VERIFY(!messages.isEmpty());
    QVERIFY2(shown(messages).first().startsWith(QStringLiteral("Ending the connection on ")),
             qPrintable(shown(messages).join('|')));
    QTRY_VERIFY_WITH_TIMEOUT(!closer.texts.isEmpty() && !update->isUpdating(), 90000);
    QCOMPARE(closer.texts, QStringList{QStringLiteral("Update succeeded")});
    QVERIFY(closer.sawProgress);
    // Connected again, to the device running the new firmware.
    QTRY_VERIFY_WITH_TIMEOUT(app.thread()->mapperState() == FSM::OP
                                 && siderLabel(app) == QLatin1String("Connected"),
                             20000);
    QTRY_VERIFY(shown(messages).contains(QStringLiteral("The device is connected.")));
    QVERIFY(!shown(messages).contains(QStringLiteral("stale")));

    // One message per step, in order.
    const QStringList texts = shown(messages);
    int at = 0;
    for (const QString &step :
         {QStringLiteral("Ending the connection on ") + identity,
          QStringLiteral("Backing up the parameters..."),
          QStringLiteral("Restarting the device and waiting for its boot loader on ") + identity,
          QStringLiteral("Sending the firmware on ") + identity,
          QStringLiteral("Waiting for the device to answer again"),
          QStringLiteral("The device is connected.")}) {
        while (at < texts.size() && !texts.at(at).startsWith(step))
            ++at;
        QVERIFY2(at < texts.size(), qPrintable(step + " not in: " + texts.join('|')));
    }
    // The serial line never reports a socket's failure, nor any other.
    for (const QString &text : texts) {
        QVERIFY2(!text.contains(QLatin1String("reset"), Qt::CaseInsensitive)
                     && !text.startsWith(QLatin1String("Failed")),
                 qPrintable(text));
    }

    // The device restarted on the restart command, took the file whole, and answered
    // Modbus again afterwards.
    const QList<QJsonObject> records = logged(log);
    int restart = -1;
    int end = -1;
    int readAfter = -1;
    for (int i = 0; i < records.size(); ++i) {
        const QJsonObject &r = records.at(i);
        const int fn = r.value("function").toInt();
        const int addr = r.value("address").toInt();
        if (restart < 0 && (fn == 6 || fn == 16) && addr == Dev::SoftwareRestart)
            restart = i;
        if (r.value("event").toString() == QLatin1String("boot-loader-end"))
            end = i;
        if (end >= 0 && i > end && fn == 3 && readAfter < 0)
            readAfter = i;
    }
    QVERIFY(restart >= 0);
    QVERIFY(end > restart);
    QVERIFY(readAfter > end);
    const QJsonObject done = records.at(end);
    QCOMPARE(done.value("md5").toString(),
             QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex()));
    QCOMPARE(done.value("driver_version").toString(), QStringLiteral("V9.2"));

    QVERIFY(app.disconnect());
    QCOMPARE(sim.stop(), 0);
    SerialPortScanner::setByIdDirectory(QStringLiteral("/dev/serial/by-id"));
}

QTEST_MAIN(TestUpdateOnLine)
#include "tst_updateonline.moc"
