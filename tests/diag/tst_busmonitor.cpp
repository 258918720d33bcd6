// The window's bus monitor against a real bus: an independent master (mbpoll) drives the
// tarvik-sim program over the emulated line, and the view listens on the line's tap, in a
// window that is not connected. Expectations are literal addresses, words and the
// register names the device documentation gives; tshark decodes the saved capture.
#include "app/diag/busmonitorview.h"
#include "app/connect/modbusrtuwidget.h"
#include "app/diag/bustablemodel.h"
#include "app/mainwindow.h"
#include "model/devicesession.h"
#include "shell/apptranslator.h"
#include "shell/languagetable.h"
#include "sim/simconfig.h"
#include "tests/support/appfixture.h"
#include "tests/support/deviceregisters.h"
#include "tests/support/lineemulator.h"
#include "tests/support/simprocess.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int Baud = 115200;

// Runs mbpoll once as the bus's master (values to write follow the port); its exit
// code, -1 if it hung.
int mbpoll(const QString &port, const QStringList &args, const QStringList &values = {})
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("mbpoll", QStringList{"-m", "rtu", "-b", QString::number(Baud), "-P", "none",
                                  "-a", "1", "-0", "-1"}
                          + args + QStringList{port} + values);
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished(3000);
        return -1;
    }
    return p.exitCode();
}

struct Shown
{
    QString direction;
    QString id;
    QString function;
    QString content;
};

QList<Shown> shownRows(QTableView *table)
{
    QList<Shown> rows;
    QAbstractItemModel *m = table->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        auto text = [&](int c) { return m->index(r, c).data().toString(); };
        rows.append({text(BusTableModel::Column_Direction), text(BusTableModel::Column_Id),
                     text(BusTableModel::Column_Function), text(BusTableModel::Column_Content)});
    }
    return rows;
}

QString describe(const QList<Shown> &rows)
{
    QStringList lines;
    for (const Shown &s : rows)
        lines << QStringLiteral("%1 | %2 | %3 | %4").arg(s.direction, s.id, s.function, s.content);
    return lines.join('\n');
}

} // namespace

class TestBusMonitor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listsTheFramesOfAForeignMaster();
    void filtersByIdFunctionAndName_data();
    void filtersByIdFunctionAndName();
    void savesAPcapThatTsharkDecodes();
    void pauseHoldsTheListAndClearEmptiesIt();
    void followsALanguageSwitch();
    void portErrorStaysUntilTheUserActs();
    void refusesTheWindowsOwnPort();
    void hearsTheWindowsOwnConnection_data();
    void hearsTheWindowsOwnConnection();

private:
    template <typename T>
    T *find(const char *name) const
    {
        return m_app->findPage<T *>(QLatin1String(name));
    }
    // Starts the line, the device, the window and its view on the tap; then the master's
    // exchange: write one register, write two, read three, read the id register.
    void startBus();
    void listen();
    void showView();
    // The window connected over RTU through the line to an in-process device.
    void connectWindow(const QStringList &lineOptions);

    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<LineEmulator> m_line;
    std::unique_ptr<SimProcess> m_sim;
    BusMonitorView *m_view = nullptr;
    QTableView *m_table = nullptr;
};

void TestBusMonitor::init()
{
    AppTranslator::instance()->load(LanguageTable::index("en_GB"));
    m_app = std::make_unique<AppFixture>();
    QVERIFY(m_app->start());
    showView();
}

void TestBusMonitor::showView()
{
    m_view = find<BusMonitorView>("busMonitorView");
    QVERIFY(m_view);
    QWidget *dock = find<QWidget>("consoleDockWidget");
    dock->show();
    dock->raise();
    auto *tabs = find<QTabWidget>("consoleTabs");
    tabs->setCurrentWidget(m_view);
    QTRY_VERIFY(m_view->isVisible());
    m_table = find<QTableView>("tableBusFrames");
    QVERIFY(m_table);
}

void TestBusMonitor::cleanup()
{
    if (m_line) // never a byte from the listener
        QCOMPARE(m_line->tapWritten(), 0);
    m_app.reset();
    if (m_sim)
        m_sim->stop();
    m_sim.reset();
    m_line.reset();
    AppTranslator::instance()->load(LanguageTable::index("en_GB"));
}

void TestBusMonitor::listen()
{
    find<QComboBox>("cBoxBusPort")->setEditText(m_line->tapPath());
    find<QComboBox>("cBoxBusBaud")->setCurrentText(QString::number(Baud));
    find<QComboBox>("cBoxBusFormat")->setCurrentText("8N1");
    QTest::mouseClick(find<QPushButton>("btnBusStart"), Qt::LeftButton);
    QVERIFY2(m_view->isRunning(), qPrintable(m_view->errorText()));
    QTRY_COMPARE_WITH_TIMEOUT(m_line->stats().value("tap_listeners").toInt(), 1, 5000);
}

void TestBusMonitor::startBus()
{
    m_line = std::make_unique<LineEmulator>();
    // The tap's adapter holds bytes for 16 ms: frames reach the view glued together.
    QVERIFY(m_line->startWithTap({"--baud", QString::number(Baud), "--tap-latency-ms", "16"}));
    m_sim = std::make_unique<SimProcess>(QStringLiteral(TARVIK_SIM_PROGRAM));
    QVERIFY(m_sim->start({"--rtu", m_line->devicePath(), "--baud", QString::number(Baud)}));
    listen();
    if (QTest::currentTestFailed())
        return;
    const QString port = m_line->masterPath();
    const QString zero = QString::number(Dev::ZeroFuncFirst); // 2304, a two-word value
    const QString speed = QString::number(Dev::MotorZeroSpeed);
    QCOMPARE(mbpoll(port, {"-r", speed}, {"150"}), 0);      // 06
    QCOMPARE(mbpoll(port, {"-r", zero}, {"1", "2"}), 0);    // 16
    QCOMPARE(mbpoll(port, {"-r", zero, "-c", "3"}), 0);     // 03
    QCOMPARE(mbpoll(port, {"-r", QString::number(Dev::SlaveId)}), 0);
    // Four requests, four replies, nothing garbled, in this order.
    QTRY_COMPARE_WITH_TIMEOUT(m_table->model()->rowCount(), 8, 5000);
}

void TestBusMonitor::listsTheFramesOfAForeignMaster()
{
    // The window is not connected: the view runs on its own port.
    startBus();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!m_app->window()->session()->isOperational());
    const QList<Shown> rows = shownRows(m_table);
    const QString all = describe(rows);
    QCOMPARE(rows.size(), 8);
    const QStringList functions{"06", "06", "10", "10", "03", "03", "03", "03"};
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i].id, QString("1"));
        QVERIFY2(rows[i].function.startsWith(functions[i]), qPrintable(all));
        QCOMPARE(rows[i].direction, i % 2 == 0 ? QString("to device") : QString("from device"));
    }
    // The register names of the device documentation, the values mbpoll wrote.
    // 150 in 0.01 r/s.
    QCOMPARE(rows[0].content, QString("Motor Zero Spd = 1.50 r/s"));
    QCOMPARE(rows[1].content, QString("Motor Zero Spd = 1.50 r/s"));
    // 0x0001 0x0002 as one 32-bit value, the high word first: 65538.
    QCOMPARE(rows[2].content, QString("Motor Zero Dist = 65538"));
    // The reply to a multiple write echoes its block; a read request names its block.
    QCOMPARE(rows[3].content, QString("2 registers from 0x0900"));
    QCOMPARE(rows[4].content, QString("3 registers from 0x0900"));
    QCOMPARE(rows[5].content, QString("Motor Zero Dist = 65538, Motor Zero Spd = 1.50 r/s"));
    QCOMPARE(rows[6].content, QString("1 register from 0x0a00"));
    QCOMPARE(rows[7].content, QString("Slave ID = 1"));
    // Counters: four requests, four replies, none missing or garbled; reply times known.
    auto *devices = find<QTableWidget>("tableBusDevices");
    QTRY_COMPARE(devices->rowCount(), 1);
    QCOMPARE(devices->item(0, 0)->text(), QString("1"));
    QCOMPARE(devices->item(0, 1)->text(), QString("4"));
    QCOMPARE(devices->item(0, 2)->text(), QString("4"));
    QCOMPARE(devices->item(0, 3)->text(), QString("0"));
    QCOMPARE(devices->item(0, 4)->text(), QString("0"));
    QCOMPARE(devices->item(0, 5)->text(), QString("0"));
    // Reply times are known for every pair; with the adapter's 16 ms batches a reply
    // that came in its request's batch reads 0.
    bool ok = false;
    const double median = devices->item(0, 6)->text().toDouble(&ok);
    QVERIFY2(ok && median >= 0, qPrintable(devices->item(0, 6)->text()));
    QVERIFY(devices->item(0, 7)->text().toDouble(&ok) >= median && ok);
    // What the line carried, every byte once: 8 + 8 + 13 + 8 + 8 + 11 + 8 + 7.
    QTRY_COMPARE(m_line->stats().value("tap_bytes").toInt(), 71);
    QTest::mouseClick(find<QPushButton>("btnBusStart"), Qt::LeftButton);
    QVERIFY(!m_view->isRunning());
    QTRY_COMPARE(m_line->stats().value("tap_listeners").toInt(), 0);
    QCOMPARE(m_table->model()->rowCount(), 8);
}

void TestBusMonitor::filtersByIdFunctionAndName_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("function"); // index in the function list
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<int>>("rows"); // of the eight, those that stay
    QTest::newRow("id 1") << 1 << 0 << "" << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("id 2: none") << 2 << 0 << "" << QList<int>{};
    QTest::newRow("write single register") << -1 << 2 << "" << QList<int>{0, 1};
    QTest::newRow("write registers") << -1 << 3 << "" << QList<int>{2, 3};
    QTest::newRow("name, any case") << -1 << 0 << "zero spd" << QList<int>{0, 1, 4, 5};
    QTest::newRow("name in a written block") << -1 << 0 << "Zero Dist"
                                             << QList<int>{2, 3, 4, 5};
    QTest::newRow("address inside a two-word value") << -1 << 0 << "2305"
                                                     << QList<int>{2, 3, 4, 5};
    QTest::newRow("address of the id register") << -1 << 0 << "0x0a00" << QList<int>{6, 7};
    QTest::newRow("name and function") << -1 << 1 << "Zero Dist" << QList<int>{4, 5};
    QTest::newRow("exceptions: none") << -1 << 5 << "" << QList<int>{};
}

void TestBusMonitor::filtersByIdFunctionAndName()
{
    QFETCH(int, id);
    QFETCH(int, function);
    QFETCH(QString, name);
    QFETCH(QList<int>, rows);
    startBus();
    if (QTest::currentTestFailed())
        return;
    const QList<Shown> all = shownRows(m_table);
    find<QSpinBox>("sBoxBusId")->setValue(id);
    find<QComboBox>("cBoxBusFunction")->setCurrentIndex(function);
    find<QLineEdit>("lEditBusRegister")->setText(name);
    QList<Shown> expected;
    for (int r : rows)
        expected.append(all[r]);
    const QList<Shown> shown = shownRows(m_table);
    QVERIFY2(shown.size() == expected.size(), qPrintable(describe(shown)));
    for (int i = 0; i < shown.size(); ++i)
        QCOMPARE(shown[i].content, expected[i].content);
    // The filter only hides: cleared, every row is back.
    find<QSpinBox>("sBoxBusId")->setValue(-1);
    find<QComboBox>("cBoxBusFunction")->setCurrentIndex(0);
    find<QLineEdit>("lEditBusRegister")->clear();
    QCOMPARE(m_table->model()->rowCount(), 8);
}

void TestBusMonitor::savesAPcapThatTsharkDecodes()
{
    startBus();
    if (QTest::currentTestFailed())
        return;
    // Only the write requests and replies are listed, and only they are saved.
    find<QComboBox>("cBoxBusFunction")->setCurrentIndex(3);
    QCOMPARE(m_table->model()->rowCount(), 2);
    QTemporaryDir dir;
    const QString path = dir.filePath("bus.pcap");
    QString error;
    QVERIFY2(m_view->savePcap(path, &error), qPrintable(error));
    QProcess tshark;
    tshark.start("tshark", {"-r", path, "-o",
                            "uat:user_dlts:\"User 0 (DLT=147)\",\"mbrtu\",\"0\",\"\",\"0\",\"\"",
                            "-T", "fields", "-e", "mbrtu.unit_id", "-e", "modbus.func_code",
                            "-e", "modbus.reference_num", "-e", "modbus.word_cnt", "-e",
                            "modbus.regval_uint16"});
    QVERIFY(tshark.waitForFinished(60000));
    QCOMPARE(tshark.exitCode(), 0);
    const QStringList lines =
        QString::fromUtf8(tshark.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // Write 2 registers from 2304 with 1 and 2, and its reply echoing address and count.
    QCOMPARE(lines, (QStringList{"1\t16\t2304\t2\t1,2", "1\t16\t2304\t2\t"}));
    // A file that cannot be made says why.
    QVERIFY(!m_view->savePcap(dir.filePath("no/such/folder/bus.pcap"), &error));
    QVERIFY(!error.isEmpty());
}

void TestBusMonitor::pauseHoldsTheListAndClearEmptiesIt()
{
    startBus();
    if (QTest::currentTestFailed())
        return;
    QTest::mouseClick(find<QPushButton>("btnBusPause"), Qt::LeftButton);
    QVERIFY(m_view->isPaused());
    QCOMPARE(mbpoll(m_line->masterPath(), {"-r", QString::number(Dev::SlaveId)}), 0);
    // Captured and counted while paused, listed only on resume.
    QTRY_COMPARE(m_view->model()->capturedCount(), 10);
    // A refresh came after them and left the list as it was.
    QTRY_COMPARE(find<QLabel>("labelBusCount")->text(), QString("8 of 10 frames (paused)"));
    QCOMPARE(m_table->model()->rowCount(), 8);
    QTest::mouseClick(find<QPushButton>("btnBusPause"), Qt::LeftButton);
    QTRY_COMPARE(m_table->model()->rowCount(), 10);
    QTest::mouseClick(find<QPushButton>("btnBusClear"), Qt::LeftButton);
    QCOMPARE(m_table->model()->rowCount(), 0);
    QCOMPARE(m_view->model()->capturedCount(), 0);
    QTRY_COMPARE(find<QTableWidget>("tableBusDevices")->rowCount(), 0);
    // Still listening after Clear.
    QCOMPARE(mbpoll(m_line->masterPath(), {"-r", QString::number(Dev::SlaveId)}), 0);
    QTRY_COMPARE(m_table->model()->rowCount(), 2);
}

void TestBusMonitor::followsALanguageSwitch()
{
    startBus();
    if (QTest::currentTestFailed())
        return;
    auto *tabs = find<QTabWidget>("consoleTabs");
    const QString englishTab = tabs->tabText(tabs->indexOf(m_view));
    const QString englishStart = find<QPushButton>("btnBusStart")->text();
    const QString englishFunction = shownRows(m_table).value(4).function;
    QCOMPARE(englishTab, QString("Bus monitor"));
    AppTranslator::instance()->load(LanguageTable::index("zh_CN"));
    QCOMPARE(tabs->tabText(tabs->indexOf(m_view)), QString::fromUtf8("总线监视"));
    QVERIFY(find<QPushButton>("btnBusStart")->text() != englishStart);
    QCOMPARE(m_table->model()->headerData(0, Qt::Horizontal).toString(),
             QString::fromUtf8("时间"));
    // The rows are decoded again in the new language.
    QCOMPARE(m_table->model()->rowCount(), 8);
    QCOMPARE(shownRows(m_table).value(4).function, QString::fromUtf8("03 读保持寄存器"));
    QCOMPARE(shownRows(m_table).value(0).content,
             QString::fromUtf8("回零最大速度 = 1.50 r/s"));
    QCOMPARE(shownRows(m_table).value(0).direction, QString::fromUtf8("发往设备"));
    AppTranslator::instance()->load(LanguageTable::index("en_GB"));
    QCOMPARE(shownRows(m_table).value(4).function, englishFunction);
    QCOMPARE(shownRows(m_table).value(0).content, QString("Motor Zero Spd = 1.50 r/s"));
}

void TestBusMonitor::portErrorStaysUntilTheUserActs()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("no-such-adapter");
    find<QComboBox>("cBoxBusPort")->setEditText(missing);
    QTest::mouseClick(find<QPushButton>("btnBusStart"), Qt::LeftButton);
    QVERIFY(!m_view->isRunning());
    auto *error = find<QLabel>("labelBusError");
    QVERIFY(error->isVisible());
    QVERIFY2(error->text().contains(missing), qPrintable(error->text()));
    const QString text = error->text();
    // The system's cause, not only that it failed.
    QVERIFY2(text.size() > missing.size() + 20, qPrintable(text));
    // What the program does by itself (the port list's refresh, a language switch)
    // leaves it in place.
    const int scans = m_view->portScans();
    QTRY_VERIFY_WITH_TIMEOUT(m_view->portScans() > scans + 1, 10000);
    AppTranslator::instance()->load(LanguageTable::index("en_GB"));
    QVERIFY(error->isVisible());
    QCOMPARE(error->text(), text);
    // A port that opens clears it.
    m_line = std::make_unique<LineEmulator>();
    QVERIFY(m_line->startWithTap({"--baud", QString::number(Baud)}));
    listen();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!error->isVisible());
    // A port that goes away while listened to (an adapter pulled out) ends listening, and
    // says so until the user acts.
    const QJsonObject final = m_line->stop();
    m_line.reset();
    QCOMPARE(final.value("tap_written").toInt(-1), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!m_view->isRunning(), 5000);
    QVERIFY(error->isVisible());
    QVERIFY2(error->text().contains("stopped"), qPrintable(error->text()));
    QCOMPARE(find<QPushButton>("btnBusStart")->text(), QString("Start"));
}

void TestBusMonitor::connectWindow(const QStringList &lineOptions)
{
    m_line = std::make_unique<LineEmulator>();
    QVERIFY(m_line->startWithTap(QStringList{"--baud", QString::number(Baud)} + lineOptions));
    SimConfig config;
    config.tcpPort = -1;
    config.rtuDevice = m_line->devicePath();
    config.baudRate = Baud;
    m_app = std::make_unique<AppFixture>();
    QVERIFY(m_app->start(config));
    showView();
    ModbusRTUWidget::setExtraPorts({{m_line->masterPath(), QStringLiteral("pty")}});
    auto *rtu = m_app->findPage<ModbusRTUWidget *>(QStringLiteral("pageModbusRTU"));
    rtu->refreshPorts();
    rtu->findChild<QComboBox *>(QStringLiteral("cBoxRtuName"))
        ->setCurrentText(m_line->masterPath());
    rtu->findChild<QComboBox *>(QStringLiteral("cBoxBaud"))->setCurrentText(QString::number(Baud));
    ModbusRTUWidget::setExtraPorts({});
    listen();
    if (QTest::currentTestFailed())
        return;
    m_app->clearRequests();
    QTest::mouseClick(find<QPushButton>("btnConnect"), Qt::LeftButton);
}

void TestBusMonitor::refusesTheWindowsOwnPort()
{
    // A second reader of the window's own port would take part of its replies away.
    connectWindow({});
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(m_app->window()->session()->isOperational(), 15000);
    QTest::mouseClick(find<QPushButton>("btnBusStart"), Qt::LeftButton);
    QVERIFY(!m_view->isRunning());
    find<QComboBox>("cBoxBusPort")->setEditText(m_line->masterPath());
    QTest::mouseClick(find<QPushButton>("btnBusStart"), Qt::LeftButton);
    QVERIFY(!m_view->isRunning());
    QVERIFY2(m_view->errorText().contains("own connection"), qPrintable(m_view->errorText()));
    // The connection goes on undisturbed, and the tap is still free to listen on.
    const int before = int(m_app->requests().size());
    QTRY_VERIFY_WITH_TIMEOUT(m_app->requests().size() >= before + 10, 10000);
    QVERIFY(m_app->window()->session()->isOperational());
    listen();
    QVERIFY(m_app->disconnect());
}

void TestBusMonitor::hearsTheWindowsOwnConnection_data()
{
    QTest::addColumn<QString>("tapErrors");
    QTest::newRow("clean tap") << "0";
    QTest::newRow("tap with bit errors") << "0.001";
}

void TestBusMonitor::hearsTheWindowsOwnConnection()
{
    // The window itself is the master, over RTU through the line, and its own bus monitor
    // listens on a second port: every request the device got is listed once, and a
    // damaged copy never shows a wrong value.
    QFETCH(QString, tapErrors);
    connectWindow({"--tap-latency-ms", "16", "--tap-bit-errors", tapErrors, "--tap-seed", "5"});
    if (QTest::currentTestFailed())
        return;
    // The whole image and live polls after it.
    QTRY_VERIFY_WITH_TIMEOUT(m_app->requests().size() >= 60, 20000);
    QVERIFY(m_app->disconnect());
    const int requests = int(m_app->requests().size());
    const int carried = m_line->stats().value("master_frames").toInt();
    QCOMPARE(carried, requests);
    // The last reply may still be on the wire after the window let go of the line; on a
    // clean tap, wait until every request listed has its reply listed.
    auto listed = [this](BusRow::Kind kind) {
        int n = 0;
        for (int r = 0; r < m_table->model()->rowCount(); ++r)
            n += m_view->model()->busRow(r).kind == kind;
        return n;
    };
    if (tapErrors == "0")
        QTRY_VERIFY_WITH_TIMEOUT(listed(BusRow::Request) == requests
                                     && listed(BusRow::Reply) == requests, 5000);
    QTest::mouseClick(find<QPushButton>("btnBusStart"), Qt::LeftButton);
    QTRY_COMPARE(m_table->model()->rowCount(), m_view->model()->capturedCount());
    int listedRequests = 0;
    int garbled = 0;
    int slaveIds = 0;
    for (int r = 0; r < m_table->model()->rowCount(); ++r) {
        const BusRow &row = m_view->model()->busRow(r);
        const QString content = BusTableModel::contentText(row);
        if (row.kind == BusRow::Garbled) {
            ++garbled;
            continue;
        }
        QCOMPARE(row.id, 1);
        listedRequests += row.kind == BusRow::Request;
        // The device's own id, read with the whole image: 1 whenever it is shown.
        if (content.contains("Slave ID = ")) {
            ++slaveIds;
            QVERIFY2(content.contains("Slave ID = 1,") || content.endsWith("Slave ID = 1"),
                     qPrintable(content));
        }
    }
    if (tapErrors == "0") {
        QCOMPARE(garbled, 0);
        QCOMPARE(listedRequests, requests);
        QVERIFY(slaveIds >= 1);
    } else {
        QVERIFY(m_line->stats().value("tap_bits_flipped").toInt() > 0);
        QVERIFY2(garbled > 0, qPrintable(QString::number(garbled)));
        QVERIFY(listedRequests <= requests);
    }
}

QTEST_MAIN(TestBusMonitor)
#include "tst_busmonitor.moc"
