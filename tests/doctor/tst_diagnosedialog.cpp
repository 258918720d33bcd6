// "Diagnose connection..." on the Connect page, offscreen: the dialog runs the doctor for
// the page's settings through the emulated line to the program's own simulated device
// (19200 8E1 behind a page set to 9600 8N1), shows each step as it comes, and "Apply
// these settings" fills the page's fields. The device only ever receives reads.

#include "app/connect/diagnosedialog.h"
#include "app/connect/modbusrtuwidget.h"
#include "sim/simconfig.h"
#include "tests/support/appfixture.h"
#include "tests/support/lineemulator.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest>

class TestDiagnoseDialog : public QObject
{
    Q_OBJECT

private slots:
    void findsAndAppliesTheSettings();
    void stopEndsTheSearch();
    void unavailableWhileConnecting();
};

void TestDiagnoseDialog::findsAndAppliesTheSettings()
{
    LineEmulator line;
    QVERIFY(line.start({"--follow-master", "--baud", "19200", "--format", "8E1"}));
    SimConfig config;
    config.tcpPort = -1;
    config.rtuDevice = line.devicePath();
    ModbusRTUWidget::setExtraPorts({{line.masterPath(), QStringLiteral("emulated line")}});
    AppFixture app;
    QVERIFY(app.start(config));
    auto *rtu = app.findPage<ModbusRTUWidget *>(QStringLiteral("pageModbusRTU"));
    rtu->refreshPorts();
    auto *port = rtu->findChild<QComboBox *>(QStringLiteral("cBoxRtuName"));
    port->setCurrentText(line.masterPath());
    auto *baud = rtu->findChild<QComboBox *>(QStringLiteral("cBoxBaud"));
    auto *parity = rtu->findChild<QComboBox *>(QStringLiteral("cBoxParity"));
    auto *echo = rtu->findChild<QComboBox *>(QStringLiteral("cBoxEcho"));
    auto *id = rtu->findChild<QSpinBox *>(QStringLiteral("sBoxDeviceID"));
    baud->setCurrentText(QStringLiteral("9600"));
    parity->setCurrentIndex(parity->findData(QStringLiteral("None")));
    echo->setCurrentIndex(echo->findData(QStringLiteral("off")));
    id->setValue(1);
    app.clearRequests();

    auto *diagnose = app.findPage<QPushButton *>(QStringLiteral("btnDiagnose"));
    QVERIFY(diagnose && diagnose->isEnabled());
    QTest::mouseClick(diagnose, Qt::LeftButton);
    auto *dialog = app.findPage<DiagnoseDialog *>(QStringLiteral("DiagnoseDialog"));
    QVERIFY(dialog);
    dialog->setIdRange(1, 3); // before it starts: keep the id check short
    auto *tree = dialog->findChild<QTreeWidget *>(QStringLiteral("treeDiagnoseSteps"));
    // Steps appear while the search still runs.
    QTRY_VERIFY_WITH_TIMEOUT(tree->topLevelItemCount() >= 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->hasVerdict(), 120000);
    QStringList checks;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        checks << tree->topLevelItem(i)->data(1, Qt::UserRole).toString();
    QCOMPARE(checks, (QStringList{"port_exists", "port_opens", "port_users", "latency_timer",
                                  "echo", "line_settings", "device_ids"}));
    // The search's evidence hangs below its step.
    QTreeWidgetItem *search = tree->topLevelItem(5);
    QVERIFY(search->childCount() > 0);
    QVERIFY2(search->text(1).contains(QStringLiteral("19200 8E1")), qPrintable(search->text(1)));
    auto *verdict = dialog->findChild<QLabel *>(QStringLiteral("labelDiagnoseVerdict"));
    QVERIFY2(verdict->text().contains(QStringLiteral("--baud 19200 --parity E")),
             qPrintable(verdict->text()));
    // Nothing changed on the page before the user applies.
    QCOMPARE(baud->currentText(), QStringLiteral("9600"));

    auto *apply = dialog->findChild<QPushButton *>(QStringLiteral("btnApplyDiagnosis"));
    QVERIFY(apply->isEnabled());
    QTest::mouseClick(apply, Qt::LeftButton);
    QCOMPARE(baud->currentText(), QStringLiteral("19200"));
    QCOMPARE(parity->currentData().toString(), QStringLiteral("Even"));
    QCOMPARE(echo->currentData().toString(), QStringLiteral("auto"));
    QCOMPARE(port->currentText(), line.masterPath());
    QCOMPARE(id->value(), 1);

    const QList<QJsonObject> requests = app.requests();
    QVERIFY(!requests.isEmpty());
    for (const QJsonObject &r : requests)
        QCOMPARE(r.value("function").toInt(), 3);
    ModbusRTUWidget::setExtraPorts({});
}

void TestDiagnoseDialog::stopEndsTheSearch()
{
    // Nobody behind the line: the search over every setting and id would take minutes.
    LineEmulator line;
    QVERIFY(line.start({"--follow-master", "--baud", "9600"}));
    ModbusRTUWidget::setExtraPorts({{line.masterPath(), QStringLiteral("emulated line")}});
    AppFixture app;
    QVERIFY(app.start());
    auto *rtu = app.findPage<ModbusRTUWidget *>(QStringLiteral("pageModbusRTU"));
    rtu->refreshPorts();
    rtu->findChild<QComboBox *>(QStringLiteral("cBoxRtuName"))->setCurrentText(line.masterPath());
    QTest::mouseClick(app.findPage<QPushButton *>(QStringLiteral("btnDiagnose")), Qt::LeftButton);
    auto *dialog = app.findPage<DiagnoseDialog *>(QStringLiteral("DiagnoseDialog"));
    QVERIFY(dialog);
    auto *tree = dialog->findChild<QTreeWidget *>(QStringLiteral("treeDiagnoseSteps"));
    // Searching: the echo check is done, the line settings are not.
    QTRY_VERIFY_WITH_TIMEOUT(tree->topLevelItemCount() >= 5, 20000);
    QVERIFY(dialog->isRunning());
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnStopDiagnosis")),
                      Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->hasVerdict(), 10000);
    QCOMPARE(dialog->verdict().fault, DoctorVerdict::Cancelled);
    QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("btnApplyDiagnosis"))->isEnabled());
    ModbusRTUWidget::setExtraPorts({});
}

void TestDiagnoseDialog::unavailableWhileConnecting()
{
    AppFixture app;
    QVERIFY(app.start());
    QVERIFY(app.connectTcp());
    // The connection holds the port: the doctor waits until it is closed again.
    auto *diagnose = app.findPage<QPushButton *>(QStringLiteral("btnDiagnose"));
    QVERIFY(!diagnose->isEnabled());
    QVERIFY(app.disconnect());
    QTRY_VERIFY(diagnose->isEnabled());
}

QTEST_MAIN(TestDiagnoseDialog)
#include "tst_diagnosedialog.moc"
