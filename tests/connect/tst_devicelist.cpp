#include "app/connect/modbusrtuwidget.h"
#include "app/diag/parametercomparedialog.h"
#include "app/mainwidget.h"
#include "app/mainwindow.h"
#include "app/pages/devicelistwidget.h"
#include "comm/machinethread.h"
#include "model/devicesession.h"
#include "shell/apptranslator.h"
#include "shell/languagetable.h"
#include "sim/simconfig.h"
#include "sim/tarviksimulator.h"
#include "tests/support/appfixture.h"
#include "tests/support/deviceregisters.h"
#include "tests/support/lineemulator.h"
#include "tests/support/simprocess.h"
#include "velura/customled.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>


namespace {

constexpr int WaitMs = 15000;

// Three grippers that differ by id (the simulator's distinct devices): the product ID's
// fourth word is the id, the over-speed threshold is 1200 + 10 x id, id 2 has an
// over-current alarm.
SimConfig threeDevices()
{
    SimConfig config;
    config.firstId = 1;
    config.lastId = 3;
    config.distinct = true;
    return config;
}

int overSpeedOf(int id)
{
    return Dev::FactoryOverSpeedThreshold + 10 * id;
}

// The product ID as the device holds it, four hex digits a word.
QString productIdOf(int id)
{
    QString text;
    for (int i = 0; i < Dev::ProductIdCount; ++i)
        text += QStringLiteral("%1").arg(i == 3 ? id : Dev::FactoryProductId[i], 4, 16,
                                         QLatin1Char('0')).toUpper();
    return text;
}

QTableWidget *table(AppFixture &app)
{
    return app.findPage<QTableWidget *>(QStringLiteral("tableDevices"));
}

DeviceListWidget *list(AppFixture &app)
{
    return app.findPage<DeviceListWidget *>(QStringLiteral("deviceListWidget"));
}

CustomLED *lamp(AppFixture &app, int id)
{
    return list(app)->findChild<CustomLED *>(QStringLiteral("ledDevice%1").arg(id));
}

// The device state a row's lamp shows; -1 while the row does not exist.
int stateShown(AppFixture &app, int id)
{
    CustomLED *led = lamp(app, id);
    return led ? led->property("deviceState").toInt() : -1;
}

QString productShown(AppFixture &app, int id)
{
    QLabel *label = list(app)->productLabel(id);
    return label ? label->text() : QStringLiteral("<no row>");
}

QString resultShown(AppFixture &app, int id)
{
    QLabel *label = list(app)->resultLabel(id);
    return label ? label->text() : QStringLiteral("<no row>");
}

QCheckBox *tickBox(AppFixture &app, int id)
{
    return list(app)->findChild<QCheckBox *>(QStringLiteral("checkDeviceTicked%1").arg(id));
}

// A click on the row's card where its product ID is, as the user picks a device: the
// card lets it through to the list.
void clickRow(AppFixture &app, int id)
{
    QLabel *label = list(app)->productLabel(id);
    QWidget *card = label->parentWidget();
    QTest::mouseClick(card, Qt::LeftButton, {}, label->geometry().center());
}

// Connects over TCP to ids first .. first + count - 1 without waiting for every image
// read (a silent id has its reads dropped).
void connectTo(AppFixture &app, int first, int count, int timeoutMs)
{
    auto *mode = app.findPage<QComboBox *>(QStringLiteral("cBoxConnectMode"));
    mode->setCurrentIndex(mode->findData(1));
    QWidget *page = app.findPage<QWidget *>(QStringLiteral("pageModbusTCP"));
    page->findChild<QComboBox *>(QStringLiteral("cBoxServerIP"))
        ->setCurrentText(QStringLiteral("127.0.0.1"));
    page->findChild<QSpinBox *>(QStringLiteral("sBoxPort"))->setValue(app.sim()->tcpPort());
    page->findChild<QSpinBox *>(QStringLiteral("sBoxDeviceID"))->setValue(first);
    page->findChild<QSpinBox *>(QStringLiteral("sBoxDeviceNum"))->setValue(count);
    page->findChild<QSpinBox *>(QStringLiteral("sBoxTimeout"))->setValue(timeoutMs);
    QTest::mouseClick(app.findPage<QPushButton *>(QStringLiteral("btnConnect")),
                      Qt::LeftButton);
}

// The ids of the writes to addr in a simulator's request log.
QList<int> writesTo(const QList<QJsonObject> &requests, int addr)
{
    QList<int> ids;
    for (const QJsonObject &r : requests) {
        const int f = r.value("function").toInt();
        if ((f == 6 || f == 16 || f == 23) && r.value("address").toInt() == addr)
            ids << r.value("id").toInt();
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

QPushButton *clearButton(AppFixture &app)
{
    return app.findPage<QPushButton *>(QStringLiteral("btnClearDeviceResults"));
}

} // namespace

class TestDeviceList : public QObject
{
    Q_OBJECT

private slots:
    void oneDeviceShowsNoList();
    void eachDeviceShownOnItsOwn();
    void setOnAllSelected();
    void silentDeviceKeepsTheOthersPolled();
    void setReachesTheTickedPastASilentOne();
    void compareTwoDevices();
    void broadcastIsSaidSo();
};

void TestDeviceList::oneDeviceShowsNoList()
{
    AppFixture app;
    QVERIFY(app.start());
    QVERIFY(app.connectTcp(1, 1));
    QVERIFY(!list(app)->isVisible());
    QCOMPARE(app.window()->windowTitle(), QStringLiteral("TarvikController"));
}

// Three rows; a click on each makes the pages and the title show that device's values.
void TestDeviceList::eachDeviceShownOnItsOwn()
{
    AppFixture app;
    QVERIFY(app.start(threeDevices()));
    QVERIFY(app.connectTcp(1, 3));
    QVERIFY(list(app)->isVisible());
    QCOMPARE(table(app)->rowCount(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(lamp(app, 1)->ledStatus(), int(CustomLED::LEDStatus_Active),
                              WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(lamp(app, 2)->ledStatus(), int(CustomLED::LEDStatus_Alarm),
                              WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(lamp(app, 3)->ledStatus(), int(CustomLED::LEDStatus_Active),
                              WaitMs);
    for (int id = 1; id <= 3; ++id) {
        QCOMPARE(list(app)->idLabel(id)->text(), QString::number(id));
        QCOMPARE(productShown(app, id), productIdOf(id));
        QVERIFY(!tickBox(app, id)->isChecked());
        QVERIFY(!list(app)->resultLabel(id)->isVisible());
    }

    auto *overSpeed = app.findPage<QSpinBox *>(QStringLiteral("sBoxOverSpdThrd"));
    DeviceSession *session = app.window()->session();
    for (int id : {2, 3, 1}) {
        clickRow(app, id);
        QCOMPARE(session->selectedId(), id);
        QTRY_COMPARE(overSpeed->value(), overSpeedOf(id));
        QCOMPARE(app.window()->windowTitle(),
                 QStringLiteral("TarvikController - Device %1, product ID %2")
                     .arg(id).arg(productIdOf(id)));
    }
    // A selection made elsewhere moves the list's row.
    session->selectDevice(3);
    QCOMPARE(table(app)->currentRow(), list(app)->rowOf(3));

    // The list and the title follow a language switch.
    AppTranslator::instance()->load(LanguageTable::index(QStringLiteral("zh_CN")));
    QVERIFY(tickBox(app, 1)->text() != QStringLiteral("Set on all selected"));
    QVERIFY(!app.window()->windowTitle().contains(QStringLiteral("Device 3")));
    QVERIFY(app.window()->windowTitle().contains(productIdOf(3)));
    AppTranslator::instance()->load(LanguageTable::index(QStringLiteral("en_GB")));
    QCOMPARE(tickBox(app, 1)->text(), QStringLiteral("Set on all selected"));

    // Without a connection there is no device to name and no list.
    QVERIFY(app.disconnect());
    QCOMPARE(app.window()->windowTitle(), QStringLiteral("TarvikController"));
    QVERIFY(!list(app)->isVisible());
}

// A Set with devices 1 and 3 ticked reaches exactly those once, each with its result.
void TestDeviceList::setOnAllSelected()
{
    AppFixture app;
    QVERIFY(app.start(threeDevices()));
    QVERIFY(app.connectTcp(1, 3));
    for (int id : {1, 3})
        QTest::mouseClick(tickBox(app, id), Qt::LeftButton);
    DeviceSession *session = app.window()->session();
    QCOMPARE(session->tickedIds(), (QList<int>{1, 3}));

    auto *overSpeed = app.findPage<QSpinBox *>(QStringLiteral("sBoxOverSpdThrd"));
    auto *set = app.findPage<QPushButton *>(QStringLiteral("btnAlarmSettingSet"));
    QTRY_VERIFY(set->isEnabled());
    overSpeed->setValue(1500);
    app.clearRequests();
    QTest::mouseClick(set, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(resultShown(app, 3), QStringLiteral("Verified"), WaitMs);
    QTRY_COMPARE(resultShown(app, 1), QStringLiteral("Verified"));
    QCOMPARE(resultShown(app, 2), QString());
    QVERIFY(list(app)->resultLabel(1)->isVisible());
    QVERIFY(app.waitIdle());
    QCOMPARE(writesTo(app.requests(), Dev::OverLimitMin), (QList<int>{1, 3}));
    QCOMPARE(app.sim()->registers(1, Dev::OverSpeedThreshold, 1).value(0), quint16(1500));
    QCOMPARE(app.sim()->registers(2, Dev::OverSpeedThreshold, 1).value(0),
             quint16(overSpeedOf(2)));
    QCOMPARE(app.sim()->registers(3, Dev::OverSpeedThreshold, 1).value(0), quint16(1500));

    // The results stay until cleared.
    auto *clear = app.findPage<QPushButton *>(QStringLiteral("btnClearDeviceResults"));
    QVERIFY(clear->isEnabled());
    QTest::mouseClick(clear, Qt::LeftButton);
    QCOMPARE(resultShown(app, 1), QString());
    QCOMPARE(resultShown(app, 3), QString());
    QVERIFY(!list(app)->resultLabel(1)->isVisible());
}

// Device Num 4 with devices 1-3 on the line: 4 goes silent, 1-3 keep being polled.
void TestDeviceList::silentDeviceKeepsTheOthersPolled()
{
    AppFixture app;
    QVERIFY(app.start(threeDevices()));
    connectTo(app, 1, 4, 300);
    QTRY_COMPARE(table(app)->rowCount(), 4);
    QTRY_COMPARE_WITH_TIMEOUT(lamp(app, 4)->ledStatus(),
                              int(CustomLED::LEDStatus_Intermediate), WaitMs);
    QCOMPARE(stateShown(app, 4), int(DeviceSession::Silent));
    QCOMPARE(lamp(app, 1)->ledStatus(), int(CustomLED::LEDStatus_Active));
    QCOMPARE(lamp(app, 3)->ledStatus(), int(CustomLED::LEDStatus_Active));

    app.clearRequests();
    const auto readsOf = [&app](int id) {
        int n = 0;
        for (const QJsonObject &r : app.requests())
            n += r.value("id").toInt() == id && r.value("function").toInt() == 3;
        return n;
    };
    QTRY_VERIFY_WITH_TIMEOUT(readsOf(1) >= 3 && readsOf(2) >= 1 && readsOf(3) >= 1, WaitMs);
    QVERIFY(app.window()->session()->isOperational());
    QCOMPARE(lamp(app, 2)->ledStatus(), int(CustomLED::LEDStatus_Alarm));
}

// tarvik-sim with devices 1-3 on an emulated serial line, Device Num 4: Enable with the
// devices 1, 3 and the silent 4 ticked is verified on 1 and 3 and fails on 4, and the
// line carries one write to each of the three.
void TestDeviceList::setReachesTheTickedPastASilentOne()
{
    QTemporaryDir logs;
    const QString log = logs.filePath(QStringLiteral("requests.jsonl"));
    LineEmulator line;
    QVERIFY(line.start({"--baud", "115200"}));
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start({"--rtu", line.devicePath(), "--baud", "115200", "--ids", "1-3",
                       "--distinct", "--log", log}));
    AppFixture app;
    QVERIFY(app.start());
    ModbusRTUWidget::setExtraPorts({{line.masterPath(), QStringLiteral("pty")}});
    ModbusRTUWidget *rtu = app.findPage<ModbusRTUWidget *>(QStringLiteral("pageModbusRTU"));
    rtu->refreshPorts();
    rtu->findChild<QComboBox *>(QStringLiteral("cBoxRtuName"))->setCurrentText(line.masterPath());
    rtu->findChild<QComboBox *>(QStringLiteral("cBoxBaud"))->setCurrentText("115200");
    rtu->findChild<QSpinBox *>(QStringLiteral("sBoxDeviceID"))->setValue(1);
    rtu->findChild<QSpinBox *>(QStringLiteral("sBoxDeviceNum"))->setValue(4);
    QTest::mouseClick(app.findPage<QPushButton *>(QStringLiteral("btnConnect")),
                      Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(stateShown(app, 4), int(DeviceSession::Silent), WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(productShown(app, 3), productIdOf(3), WaitMs);

    for (int id : {1, 3, 4})
        QTest::mouseClick(tickBox(app, id), Qt::LeftButton);
    // The side panel's Enable, then a settings page's Set: a silent device on the line
    // leaves what is known of the others, so the page's Set stays available.
    auto *enable = app.findPage<QPushButton *>(QStringLiteral("btnEnable"));
    QTRY_VERIFY_WITH_TIMEOUT(enable->isEnabled(), WaitMs);
    QCOMPARE(enable->text(), QStringLiteral("Enable"));
    QTest::mouseClick(enable, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(resultShown(app, 4).startsWith(QStringLiteral("Failed: ")),
                             WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(resultShown(app, 1), QStringLiteral("Verified"), WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(resultShown(app, 3), QStringLiteral("Verified"), WaitMs);
    QCOMPARE(list(app)->resultLabel(4)->property("writeOutcome").toInt(),
             int(DeviceSession::WriteFailed));
    QCOMPARE(resultShown(app, 2), QString());
    QVERIFY(app.window()->session()->isOperational());

    auto *set = app.findPage<QPushButton *>(QStringLiteral("btnAlarmSettingSet"));
    QTRY_VERIFY_WITH_TIMEOUT(set->isEnabled(), WaitMs);
    QTest::mouseClick(clearButton(app), Qt::LeftButton);
    QTest::mouseClick(set, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(resultShown(app, 4).startsWith(QStringLiteral("Failed: ")),
                             WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(resultShown(app, 1), QStringLiteral("Verified"), WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(resultShown(app, 3), QStringLiteral("Verified"), WaitMs);

    QList<QJsonObject> logged;
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    for (const QByteArray &entry : file.readAll().split('\n')) {
        if (!entry.trimmed().isEmpty())
            logged << QJsonDocument::fromJson(entry).object();
    }
    // The line carries one write to each ticked id; the silent one hears it, unanswered.
    QCOMPARE(writesTo(logged, Dev::DriveEnable), (QList<int>{1, 3, 4}));
    QCOMPARE(writesTo(logged, Dev::OverLimitMin), (QList<int>{1, 3, 4}));
    QVERIFY(app.disconnect());
    ModbusRTUWidget::setExtraPorts({});
    QCOMPARE(sim.stop(), 0);
}

// Device 2 against device 1, then device 3: the registers that differ, with each
// device's own value, and never the devices' own ids.
void TestDeviceList::compareTwoDevices()
{
    AppFixture app;
    QVERIFY(app.start(threeDevices()));
    QVERIFY(app.connectTcp(1, 3));
    // Changed behind the window's back: both devices are read afresh for the comparison.
    app.sim()->setRegisters(1, Dev::OverSpeedThreshold, {1300});
    app.sim()->setRegisters(2, Dev::OverSpeedThreshold, {1333});
    auto *compare = app.findPage<QPushButton *>(QStringLiteral("btnCompareDevices"));
    QVERIFY(compare->isVisible() && compare->isEnabled());
    QTest::mouseClick(compare, Qt::LeftButton);
    ParameterCompareDialog *dialog = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("ParameterCompareDialog") && w->isVisible())
            dialog = qobject_cast<ParameterCompareDialog *>(w);
    QVERIFY(dialog);
    QCOMPARE(dialog->referenceId(), 1);
    QCOMPARE(dialog->deviceId(), 2);

    const auto differing = [dialog] {
        QHash<int, QPair<int, int>> out;
        for (const ParameterDifference &d : dialog->entries())
            if (d.differs())
                out.insert(d.address, {d.deviceWords.value(0), d.otherWords.value(0)});
        return out;
    };
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isReading() && !dialog->entries().isEmpty(), WaitMs);
    QHash<int, QPair<int, int>> diff = differing();
    QCOMPARE(diff.value(Dev::OverSpeedThreshold), qMakePair(1333, 1300));
    QCOMPARE(diff.value(Dev::Point1Speed), qMakePair(52, 51));
    QVERIFY(!diff.contains(Dev::SlaveId));
    // The table lists it.
    auto *view = dialog->findChild<QTableWidget *>(QStringLiteral("tableCompare"));
    QStringList registers;
    for (int row = 0; row < view->rowCount(); ++row)
        if (!view->isRowHidden(row))
            registers << view->item(row, ParameterCompareDialog::Column_Register)->text();
    QVERIFY2(registers.contains(QStringLiteral("0x0604 (1540)")),
             qPrintable(registers.join('|')));

    // Device 3 instead, chosen while device 2 is still being read again: the answers for
    // device 2 are not taken for device 3's.
    app.sim()->setRegisters(3, Dev::OverSpeedThreshold, {1366});
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnCompareRefresh")),
                      Qt::LeftButton);
    QVERIFY(dialog->isReading());
    auto *choice = dialog->findChild<QComboBox *>(QStringLiteral("cBoxCompareDevice"));
    choice->setCurrentIndex(choice->findData(3));
    QCOMPARE(dialog->deviceId(), 3);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isReading() && !dialog->entries().isEmpty(), WaitMs);
    diff = differing();
    QCOMPARE(diff.value(Dev::OverSpeedThreshold), qMakePair(1366, 1300));
    // A device is never compared with itself: the choice goes back.
    auto *reference = dialog->findChild<QComboBox *>(QStringLiteral("cBoxCompareReference"));
    reference->setCurrentIndex(reference->findData(3));
    QCOMPARE(dialog->referenceId(), 1);
    QCOMPARE(reference->currentData().toInt(), 1);
    dialog->close();
}

// Id 0: one row, no check box, and the list says writes reach every device unanswered.
void TestDeviceList::broadcastIsSaidSo()
{
    AppFixture app;
    QVERIFY(app.start(threeDevices()));
    connectTo(app, 0, 1, 300);
    QTRY_VERIFY_WITH_TIMEOUT(app.window()->session()->isOperational(), WaitMs);
    QTRY_VERIFY(list(app)->isVisible());
    QCOMPARE(table(app)->rowCount(), 1);
    QCOMPARE(list(app)->idLabel(0)->text(), QStringLiteral("0"));
    QVERIFY(!tickBox(app, 0));
    auto *note = app.findPage<QLabel *>(QStringLiteral("labelBroadcast"));
    QVERIFY(note->isVisible());
    QVERIFY2(note->text().contains(QStringLiteral("every device at once")),
             qPrintable(note->text()));
    QVERIFY(!app.findPage<QPushButton *>(QStringLiteral("btnCompareDevices"))->isVisible());
    QCOMPARE(app.window()->windowTitle(),
             QStringLiteral("TarvikController - Broadcast to every device"));
}

QTEST_MAIN(TestDeviceList)
#include "tst_devicelist.moc"
