// The whole program, offscreen, connected over Modbus RTU on a socat pty pair to an
// in-process virtual gripper with a boot loader that resets its parameters: the system
// tab's update backs up, restarts the device into its boot loader, sends the file,
// restores the lost parameter and connects the program again.

#include "app/connect/modbusrtuwidget.h"
#include "app/mainwidget.h"
#include "app/update/updatewidget.h"
#include "comm/machinethread.h"
#include "sim/tarviksimulator.h"
#include "tests/support/appfixture.h"
#include "tests/support/messageboxcloser.h"
#include "tests/support/ptypair.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

namespace {

constexpr int kDirection = 277;
constexpr int kVersion = 2848;

bool connectAndWaitForOp(AppFixture &app)
{
    QTest::mouseClick(app.findPage<QPushButton *>(QStringLiteral("btnConnect")),
                      Qt::LeftButton);
    MachineThread *t = app.thread();
    return QTest::qWaitFor([t] { return t->mapperState() == FSM::OP; }, 15000)
           && app.waitIdle();
}

} // namespace

class TestProgramUpdate : public QObject
{
    Q_OBJECT

private slots:
    void updateKeepsParametersAndReconnects();
};

void TestProgramUpdate::updateKeepsParametersAndReconnects()
{
    QTemporaryDir dir;
    PtyPair line;
    QVERIFY(line.start());
    SimConfig config;
    config.tcpPort = -1;
    config.rtuDevice = line.endB();
    config.bootLoader = true;
    config.bootLoaderResets = true;
    ModbusRTUWidget::setExtraPorts({{line.endA(), QStringLiteral("pty")}});
    AppFixture app;
    QVERIFY(app.start(config));
    MainWidget::pollTimer()->stop(); // keeps the machine's own ports out of the lists
    auto *rtu = app.findPage<ModbusRTUWidget *>(QStringLiteral("pageModbusRTU"));
    rtu->refreshPorts();
    rtu->findChild<QComboBox *>(QStringLiteral("cBoxRtuName"))->setCurrentText(line.endA());

    const quint16 factory = app.sim()->registers(1, kDirection, 1).value(0);
    const quint16 changed = factory == 1 ? 0xFFFF : 1; // the two directions
    app.sim()->setRegisters(1, kDirection, {changed});
    QVERIFY(connectAndWaitForOp(app));

    QByteArray data(12000, '\x33');
    data.replace(50, 0, "TARVIK-DRIVER-VERSION=V8.1\n");
    const QString firmware = dir.filePath(QStringLiteral("driver.bin"));
    QFile f(firmware);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.close();

    auto *update = app.findPage<UpdateWidget *>(QStringLiteral("widgetUpdate"));
    QVERIFY(update);
    const QString backups = dir.filePath(QStringLiteral("backups"));
    update->setBackupDirectory(backups);
    update->updatePortList({{line.endA(), QStringLiteral("pty")}});
    MessageBoxCloser closer;
    QTest::mouseClick(update->findChild<QPushButton *>(QStringLiteral("btnOpen")),
                      Qt::LeftButton);
    update->findChild<QTextEdit *>(QStringLiteral("textEditFilePath"))->setPlainText(firmware);
    update->findChild<QCheckBox *>(QStringLiteral("chkRestartFirst"))->setChecked(true);
    QTest::mouseClick(update->findChild<QPushButton *>(QStringLiteral("btnUpdate")),
                      Qt::LeftButton);

    QTRY_VERIFY_WITH_TIMEOUT(closer.texts.size() == 2 && !update->isUpdating(), 90000);
    QVERIFY2(closer.texts.first().contains(QStringLiteral("differ from the backup")),
             qPrintable(closer.texts.join('|')));
    QCOMPARE(closer.texts.last(), QStringLiteral("Parameters restored"));
    QVERIFY(closer.informativeTexts.first().contains(QStringLiteral("→ V8.1")));
    QCOMPARE(QDir(backups).entryList({"*.cfg"}, QDir::Files).size(), 1);

    // The device runs the new firmware with the parameter it had, and the program is
    // connected to it again.
    QCOMPARE(app.sim()->registers(1, kDirection, 1), QVector<quint16>{changed});
    const QVector<quint16> version = app.sim()->registers(1, kVersion, 2);
    QCOMPARE(version, (QVector<quint16>{0x5638, 0x2E31})); // "V8" ".1"
    QTRY_COMPARE_WITH_TIMEOUT(app.thread()->mapperState(), FSM::OP, 20000);
    QVERIFY(app.disconnect());
    ModbusRTUWidget::setExtraPorts({});
}

QTEST_MAIN(TestProgramUpdate)
#include "tst_programupdate.moc"
