// The diagnosis tools in the real window: compare and apply against the simulator
// (what reaches the device is checked at the simulator, with the register addresses
// of the device's tables), a triggered recording of a live bit change, the traffic
// view showing an exception reply of the independent pymodbus device, and all three
// following a language switch.
#include "app/config/configmanagerwidget.h"
#include "app/tabs/connecttagwidget.h"
#include "app/diag/parametercomparedialog.h"
#include "app/diag/recorderpanel.h"
#include "app/diag/traffictablemodel.h"
#include "app/diag/trafficview.h"
#include "app/mainwindow.h"
#include "app/pages/dynamiclinechart.h"
#include "app/pages/dynamiclinechartview.h"
#include "comm/communicationinterface.h"
#include "comm/machinethread.h"
#include "model/machinedevice.h"
#include "model/recordercontroller.h"
#include "shell/apptranslator.h"
#include "shell/languagetable.h"
#include "sim/simconfig.h"
#include "sim/tarviksimulator.h"
#include "tests/support/appfixture.h"
#include "tests/support/pymodbusserver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QImage>
#include <QLineSeries>
#include <QJsonDocument>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Upper bound for the QTRY waits on device work. They poll the condition and go on as soon as it
// holds, so a generous value costs time only when a test is failing.
constexpr int WaitMs = 20000;

bool peerRequired()
{
    // Decides whether a missing peer program fails a test or skips it: with CI set the tests must
    // really run, while a developer's machine may lack the tools. Only the presence of the
    // variable counts, not its value.
    return qEnvironmentVariableIsSet("CI");
}

// Writes (function 16) that reached the simulator: address and words.
QList<QPair<int, QVector<quint16>>> writesAt(const AppFixture &app)
{
    // Keeps the order in which the simulator logged the requests, so callers can compare by index.
    // Start with AppFixture::clearRequests() to count only the writes of one step.
    QList<QPair<int, QVector<quint16>>> out;
    for (const QJsonObject &r : app.requests()) {
        // Reads go on in the background while connected, so the log is never assumed to hold
        // writes alone.
        if (r.value("function").toInt() != 16)
            continue;
        QVector<quint16> words;
        for (const QJsonValue &v : r.value("values").toArray())
            words << quint16(v.toInt());
        out << qMakePair(r.value("address").toInt(), words);
    }
    return out;
}

int rowOf(QTableWidget *table, int address)
{
    // The parentheses are part of the key, so that a shorter number cannot match inside a longer
    // one: "(131)" is not found in "(1313)". Addresses are decimal here, unlike the hexadecimal
    // keys of the parameter files.
    const QString key = QStringLiteral("(%1)").arg(address);
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, ParameterCompareDialog::Column_Register)->text().contains(key))
            return row;
    }
    // QTableWidget::item() returns null for row -1, so a caller that dereferences the item
    // directly relies on the address being listed.
    return -1;
}

} // namespace

// Qt Test runs the slots in the order of their declaration. Tests that need the window build their
// own AppFixture, so registers, connection and request log do not carry over from one test to the
// next; the translator singleton does, which is why cleanup() resets it.
class TestDiagWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function, also after a failed one. Without it the Chinese
    // texts loaded by languageSwitch() would stay in the process, and the tests that compare
    // English texts such as "Differs" would depend on the order of the run.
    void cleanup() { AppTranslator::instance()->load(LanguageTable::index("en_GB")); }
    void compareAndApplyChangesExactlyTheCheckedEntries();
    void compareAndApplyOnTheIndependentDevice();
    void cancelStopsAfterTheEntryInFlight();
    void chartExportsItsVisibleWindow();
    void trafficRowsFollowTheRing();
    void triggeredRecordingHoldsPreTriggerRowsAndTheChange();
    void trafficViewShowsExceptionReply();
    void trafficViewShowsReplyBytesOverRtuFrames();
    void languageSwitch();
};

// Goes through three steps on one connection: apply a file with one entry unchecked, compare with
// the snapshot taken on connecting and apply that to undo the first step, then save what the file
// comparison still lists as different. Each step needs the register state left by the one before.
void TestDiagWindow::compareAndApplyChangesExactlyTheCheckedEntries()
{
    AppFixture app;
    QVERIFY(app.start());
    QVERIFY(app.connectTcp());
    // Motor Spd Max 0x0521, Motor Cur Max 0x0533, Over Speed Threshold 0x0604,
    // Over Current Threshold 0x0605: file words that the simulator does not hold.
    const QVector<quint16> before1313 = app.sim()->registers(1, 1313, 1);
    // These words are kept for two later checks: 1331 must stay as it was, and the others must
    // come back when the snapshot is applied.
    const QVector<quint16> before1331 = app.sim()->registers(1, 1331, 1);
    const QVector<quint16> before1540 = app.sim()->registers(1, 1540, 2);
    // The keys are hexadecimal addresses grouped by their high byte: 0x0521 is 5 * 256 + 33 =
    // 1313, 0x0533 is 1331, 0x0604 is 1540 and 0x0605 is 1541.
    const QByteArray file = R"({"metadata": {"device_type": "Tarvik"}, "registers": {
        "0x05": {"0x0521": {"config": {"import": true}, "value": [1234]},
                 "0x0533": {"config": {"import": true}, "value": [1500]}},
        "0x06": {"0x0604": {"config": {"import": true}, "value": [3456]},
                 "0x0605": {"config": {"import": true}, "value": [4567]}}}})";
    const QJsonObject document = QJsonDocument::fromJson(file).object();
    // Precondition for the counts below: if a file word already equalled the device's word, that
    // entry would not be a difference, and the test would expect a write that has no reason to
    // happen.
    QVERIFY(before1313[0] != 1234 && before1331[0] != 1500 && before1540[0] != 3456
            && before1540[1] != 4567);

    ParameterCompareDialog dialog(app.window()->session(), 1, document, {5, 6}, "test.cfg",
                                  app.window());
    // Drops the requests made while connecting, so that the check after the comparison sees only
    // what refresh() caused, plus the running polls.
    app.clearRequests();
    dialog.refresh();
    // refresh() only starts the reading; the replies arrive through the event loop, which the QTRY
    // macro keeps running. The table is complete only once isReading() has gone back to false.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isReading(), WaitMs);
    // Comparing only reads.
    QVERIFY(writesAt(app).isEmpty());
    auto *table = dialog.findChild<QTableWidget *>("tableCompare");
    QCOMPARE(table->rowCount(), 4);
    const int row1331 = rowOf(table, 1331);
    QVERIFY(row1331 >= 0);
    // The cells show scaled values with their unit, not raw words: 1234 in steps of 0.01 r/s reads
    // "12.34 r/s".
    QCOMPARE(table->item(rowOf(table, 1313), ParameterCompareDialog::Column_Other)->text(),
             QStringLiteral("12.34 r/s"));
    QCOMPARE(table->item(rowOf(table, 1313), ParameterCompareDialog::Column_Device)->text(),
             QStringLiteral("%1 r/s").arg(before1313[0] / 100.0, 0, 'f', 2));
    // Differing entries start out checked, so unchecking this one leaves three of the four to be
    // applied.
    table->item(row1331, ParameterCompareDialog::Column_Check)->setCheckState(Qt::Unchecked);

    app.clearRequests();
    QTest::mouseClick(dialog.findChild<QPushButton *>("btnApplySelected"), Qt::LeftButton);
    // session() is tested for null first, because there may be no apply session before the click
    // has taken effect.
    QTRY_VERIFY_WITH_TIMEOUT(dialog.session() && !dialog.session()->isRunning(), WaitMs);
    const auto writes = writesAt(app);
    // One request for each entry, in ascending address order. 1540 and 1541 are neighbours and
    // still go out as two writes of one word, which lets each entry be verified and reported by
    // itself.
    QCOMPARE(writes.size(), 3);
    QCOMPARE(writes[0], qMakePair(1313, QVector<quint16>{1234}));
    QCOMPARE(writes[1], qMakePair(1540, QVector<quint16>{3456}));
    QCOMPARE(writes[2], qMakePair(1541, QVector<quint16>{4567}));
    QCOMPARE(app.sim()->registers(1, 1313, 1), QVector<quint16>{1234});
    // The unchecked entry is checked at the device too, not only by its absence from the list of
    // writes.
    QCOMPARE(app.sim()->registers(1, 1331, 1), before1331);
    QCOMPARE(app.sim()->registers(1, 1540, 2), QVector<quint16>({3456, 4567}));
    QCOMPARE(dialog.session()->count(ParameterApplySession::Verified), 3);
    QVERIFY(table->item(rowOf(table, 1313), ParameterCompareDialog::Column_Result)->text()
                .contains(QStringLiteral("verified")));
    QCOMPARE(table->item(row1331, ParameterCompareDialog::Column_Result)->text(),
             QStringLiteral("Differs"));

    // Since connecting, exactly the three applied entries changed; applying that
    // comparison puts the connection-time words back.
    auto *panel = app.findPage<ConfigManagerWidget *>("configManagerWidget");
    QVERIFY(panel);
    // This comparison has the words read on connecting as its other side instead of a file, so it
    // covers the whole snapshot rather than four entries.
    ParameterCompareDialog since(app.window()->session(), 1, &panel->connectSnapshot(),
                                 app.window());
    since.refresh();
    QTRY_VERIFY_WITH_TIMEOUT(!since.isReading(), WaitMs);
    QList<int> changed;
    for (const ParameterDifference &d : since.entries()) {
        if (d.differs())
            changed << d.address;
    }
    QCOMPARE(changed, QList<int>({1313, 1540, 1541}));
    // Guards the check above against an empty meaning: three changes say something only when many
    // unchanged entries were compared as well.
    QVERIFY(since.entries().size() > 100);
    app.clearRequests();
    // Nothing is unchecked here, so all three differences are written back, and the simulator must
    // again hold the words saved at the start.
    QTest::mouseClick(since.findChild<QPushButton *>("btnApplySelected"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(since.session() && !since.session()->isRunning(), WaitMs);
    QCOMPARE(writesAt(app).size(), 3);
    QCOMPARE(app.sim()->registers(1, 1313, 1), before1313);
    QCOMPARE(app.sim()->registers(1, 1540, 2), before1540);

    // The differences of the file comparison (one left: 0x0533) as a parameter file.
    QTemporaryDir dir;
    const QString path = dir.filePath("diff.cfg");
    QString error;
    // The first dialog is not refreshed after the second one restored the device. It still holds
    // the comparison as its own apply left it, so 1313, 1540 and 1541 count as equal and only
    // 0x0533 is saved.
    QVERIFY2(dialog.saveDifferences(path, &error), qPrintable(error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QJsonObject saved = QJsonDocument::fromJson(f.readAll()).object();
    const QJsonObject regs = saved.value("registers").toObject();
    // A group without differences is left out altogether: 0x06 does not appear as an empty object.
    QCOMPARE(regs.keys(), QStringList({"0x05"}));
    QCOMPARE(regs.value("0x05").toObject().keys(), QStringList({"0x0533"}));
    QVERIFY(app.disconnect());
}

// mbpoll's reading of one holding register of the pymodbus device; -1 when it fails.
static int mbpollRead(int port, int address)
{
    // Reads through a separate Modbus client, so the result does not depend on the application's
    // own communication code. "-0" makes the reference the plain protocol address instead of
    // counting from 1, and "-1" polls once; without it mbpoll would repeat until the timeout.
    QProcess p;
    p.start("mbpoll", {"-m", "tcp", "-p", QString::number(port), "-a", "1", "-0", "-r",
                       QString::number(address), "-c", "1", "-1", "127.0.0.1"});
    // waitForFinished() also returns false when the program could not be started, so that case
    // ends in -1 as well.
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return -1;
    // Picks the value from a line such as "[1313]: 1234". The address is part of the pattern, so
    // no other number in the output can be taken for the value.
    const QRegularExpression line(QStringLiteral("\\[%1\\]:\\s+(-?\\d+)").arg(address));
    const QRegularExpressionMatch m =
        line.match(QString::fromLocal8Bit(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

void TestDiagWindow::compareAndApplyOnTheIndependentDevice()
{
    // QFAIL and QSKIP both return from the test function, so nothing below runs without the peer
    // and the tool.
    if (!PyModbusServer::available() || QStandardPaths::findExecutable("mbpoll").isEmpty()) {
        if (peerRequired())
            QFAIL("python3-pymodbus or mbpoll is not installed");
        QSKIP("python3-pymodbus or mbpoll is not installed");
    }
    PyModbusServer peer; // every register 0
    QVERIFY(peer.start(PyModbusServer::Tcp));
    AppFixture app;
    QVERIFY(app.start());
    // The connection is set up by hand in the page's fields because the target is the pymodbus
    // device on its own port, not the fixture's simulator. The mode is looked up by its data, so
    // the order of the entries in the combo box does not matter.
    auto *mode = app.findPage<QComboBox *>("cBoxConnectMode");
    mode->setCurrentIndex(mode->findData(ConnectTagWidget::ModeModbusTCP));
    QWidget *page = app.findPage<QWidget *>("pageModbusTCP");
    page->findChild<QComboBox *>("cBoxServerIP")->setCurrentText("127.0.0.1");
    page->findChild<QSpinBox *>("sBoxPort")->setValue(peer.port());
    QTest::mouseClick(app.findPage<QPushButton *>("btnConnect"), Qt::LeftButton);
    // The click only starts connecting. The comparison has to wait for the OP state, from which on
    // the device can be read.
    QTRY_VERIFY_WITH_TIMEOUT(app.thread()->mapperState() == FSM::OP, WaitMs);

    const QByteArray file = R"({"registers": {
        "0x05": {"0x0521": {"config": {"import": true}, "value": [1234]},
                 "0x0533": {"config": {"import": true}, "value": [1500]}},
        "0x06": {"0x0604": {"config": {"import": true}, "value": [3456]}}}})";
    ParameterCompareDialog dialog(app.window()->session(), 1,
                                  QJsonDocument::fromJson(file).object(), {5, 6}, "test.cfg",
                                  app.window());
    dialog.refresh();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isReading(), WaitMs);
    auto *table = dialog.findChild<QTableWidget *>("tableCompare");
    // Each register of the peer is 0 and no file word is, so all three entries differ and start
    // out checked.
    QCOMPARE(table->rowCount(), 3);
    table->item(rowOf(table, 1331), ParameterCompareDialog::Column_Check)
        ->setCheckState(Qt::Unchecked);
    QTest::mouseClick(dialog.findChild<QPushButton *>("btnApplySelected"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(dialog.session() && !dialog.session()->isRunning(), WaitMs);
    QCOMPARE(dialog.session()->count(ParameterApplySession::Verified), 2);
    QCOMPARE(mbpollRead(peer.port(), 1313), 1234);
    // The unchecked entry keeps the peer's initial 0, while the two applied ones read back as the
    // raw file words.
    QCOMPARE(mbpollRead(peer.port(), 1331), 0);
    QCOMPARE(mbpollRead(peer.port(), 1540), 3456);
    app.disconnect();
    peer.stop();
}

void TestDiagWindow::cancelStopsAfterTheEntryInFlight()
{
    AppFixture app;
    QVERIFY(app.start());
    QVERIFY(app.connectTcp());
    const QByteArray file = R"({"registers": {
        "0x05": {"0x0521": {"config": {"import": true}, "value": [1234]},
                 "0x0533": {"config": {"import": true}, "value": [1500]}},
        "0x06": {"0x0604": {"config": {"import": true}, "value": [3456]},
                 "0x0605": {"config": {"import": true}, "value": [4567]}}}})";
    ParameterCompareDialog dialog(app.window()->session(), 1,
                                  QJsonDocument::fromJson(file).object(), {5, 6}, "test.cfg",
                                  app.window());
    dialog.refresh();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isReading(), WaitMs);
    // All four must be checked before applying, so that the counts at the end add up: one verified
    // and three not sent.
    QCOMPARE(dialog.checkedEntries().size(), 4);
    app.clearRequests();
    QTest::mouseClick(dialog.findChild<QPushButton *>("btnApplySelected"), Qt::LeftButton);
    // Cancel while the first entry is on its way.
    QTest::mouseClick(dialog.findChild<QPushButton *>("btnCancelApply"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.session()->isRunning(), WaitMs);
    // Cancelling does not break off the entry already under way: 1313 is written and still
    // verified, and the other three never reach the device.
    QCOMPARE(writesAt(app), (QList<QPair<int, QVector<quint16>>>{{1313, {1234}}}));
    QCOMPARE(dialog.session()->count(ParameterApplySession::Verified), 1);
    QCOMPARE(dialog.session()->count(ParameterApplySession::NotSent), 3);
    QVERIFY(app.disconnect());
}

void TestDiagWindow::chartExportsItsVisibleWindow()
{
    auto *chart = new DynamicLineChart;
    DynamicLineChartView view(chart);
    view.resize(400, 200);
    // Three points with the current time, among them a negative one and one far larger, so the
    // export must carry signs and values unchanged.
    for (int v : {5, -10, 300})
        chart->updateData(v);
    // A point older than the window is not exported.
    chart->mainSeries()->insert(0, QPointF(QDateTime::currentMSecsSinceEpoch() - 60000, 7));
    const QByteArray csv = view.visibleCsv();
    // The export starts with the three bytes of the UTF-8 byte order mark. They are cut off before
    // decoding, or they would stick to the first header field.
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(csv.mid(3)).split("\r\n", Qt::SkipEmptyParts);
    // One header line and three points. The point inserted with a time 60 seconds back would make
    // it five lines.
    QCOMPARE(lines.size(), 4);
    // section(',', 1) takes everything after the first comma and so drops the time, which differs
    // from run to run.
    QCOMPARE(lines[1].section(',', 1), QStringLiteral("5"));
    QCOMPARE(lines[2].section(',', 1), QStringLiteral("-10"));
    QCOMPARE(lines[3].section(',', 1), QStringLiteral("300"));
    QTemporaryDir dir;
    QString error;
    QVERIFY2(view.exportPng(dir.filePath("c.png"), &error), qPrintable(error));
    QImage image(dir.filePath("c.png"));
    // The chart as shown, under a strip naming it and the date.
    QCOMPARE(image.width(), qRound(view.width() * view.devicePixelRatio()));
    // A grabbed image is measured in device pixels, so the size of the view has to be scaled by
    // the pixel ratio before comparing.
    QVERIFY(image.height() > view.height() * view.devicePixelRatio());
}

void TestDiagWindow::trafficRowsFollowTheRing()
{
    // The small ring lets a few entries push out old ones. The model works on a pointer to the
    // log, so the log is declared first and destroyed last.
    TrafficLog log(4);
    TrafficTableModel model(&log);
    auto add = [&log](int addr, bool ok) {
        TrafficEntry e;
        e.record.function = 0x03;
        e.record.readAddress = addr;
        e.record.readCount = 1;
        e.record.ok = ok;
        log.append(e);
    };
    // Reads the start address from the range text, which is its second part between spaces. With
    // one register per entry that part is a single address such as "0x0100", not a range.
    auto addresses = [&model] {
        QStringList out;
        for (int row = 0; row < model.rowCount(); ++row)
            out << model.index(row, TrafficTableModel::Column_Range).data().toString()
                       .section(' ', 1, 1);
        return out;
    };
    TrafficLog::Filter failures;
    failures.failuresOnly = true;
    add(0x100, false);
    add(0x101, true);
    // rebuild() fills the rows from scratch for a filter, while update() brings existing rows up
    // to date. The test uses both, because update() has to add new matches and also remove rows
    // whose entries have left the ring.
    model.rebuild(failures);
    QCOMPARE(addresses(), QStringList({"0x0100"}));
    add(0x102, false);
    add(0x103, true);
    add(0x104, false); // the ring of four drops 0x0100
    // The ring now holds 0x0101 to 0x0104, of which 0x0102 and 0x0104 failed. The row for 0x0100,
    // shown until now, must disappear.
    model.update(failures);
    QCOMPARE(addresses(), QStringList({"0x0102", "0x0104"}));
    // Six entries into a ring of four: all rows known to the model are gone, and 0x0105 and 0x0106
    // were dropped before the model ever saw them. From the remaining 0x0107 to 0x010A the filter
    // keeps the two odd ones.
    for (int a = 0x105; a < 0x10B; ++a)
        add(a, a % 2 == 0); // odd addresses fail
    model.update(failures);
    QCOMPARE(addresses(), QStringList({"0x0107", "0x0109"}));
    // A default filter lets everything through, so the successful reads that were hidden before
    // show up in their place by age.
    model.rebuild(TrafficLog::Filter());
    QCOMPARE(addresses(), QStringList({"0x0107", "0x0108", "0x0109", "0x010A"}));
}

void TestDiagWindow::triggeredRecordingHoldsPreTriggerRowsAndTheChange()
{
    AppFixture app;
    QVERIFY(app.start());
    QVERIFY(app.connectTcp());
    auto *panel = app.findPage<RecorderPanel *>("recorderPanel");
    QVERIFY(panel);
    // All three lie in the live block that is polled from 1024 with 36 registers (1024 to 1059),
    // so each poll delivers a value for every column.
    panel->setChosen({1025, 1027, 1046});
    panel->findChild<QComboBox *>("cBoxRecorderStart")->setCurrentIndex(
        RecorderPanel::Start_BitChange);
    auto *reg = panel->findChild<QComboBox *>("cBoxRecorderRegister");
    reg->setCurrentIndex(reg->findData(1027)); // alarm word B
    // The mask selects bit 8; when only this bit is set, the word reads 256 in the recording.
    panel->findChild<QSpinBox *>("sBoxRecorderMask")->setValue(0x0100);
    panel->findChild<QDoubleSpinBox *>("dSBoxRecorderPre")->setValue(0.5);
    panel->findChild<QDoubleSpinBox *>("dSBoxRecorderDuration")->setValue(0.3);
    QTemporaryDir dir;
    const QString path = dir.filePath("rec.csv");
    panel->setFilePath(path);
    QTest::mouseClick(panel->findChild<QPushButton *>("btnRecorderStart"), Qt::LeftButton);
    RecorderController *rc = RecorderController::instance();
    // Armed means waiting for the trigger. The state is compared without a wait, so it must
    // already be set when the click returns.
    QCOMPARE(rc->state(), LiveRecorder::Armed);
    // Fifteen polls (more than the half second kept) before the bit changes.
    int polls = 0;
    // Counts the replies for the block starting at 1024, one for each poll; the comparison adds 0
    // or 1. With this object as context the lambda runs in the test's thread, so the counter needs
    // no lock.
    connect(app.thread()->commInterface(), &CommunicationInterface::readResult, this,
            [&polls](int, int addr, int) { polls += addr == 1024; });
    QTRY_VERIFY_WITH_TIMEOUT(polls >= 15, WaitMs);
    QCOMPARE(rc->state(), LiveRecorder::Armed);
    // Rows before the trigger are only buffered. They are not counted as recorded until the bit
    // changes, however many polls have passed.
    QCOMPARE(rc->recorder().rows(), 0);
    app.sim()->setRegisters(1, 1027, {0x0100});
    QTRY_COMPARE_WITH_TIMEOUT(rc->state(), LiveRecorder::Finished, WaitMs);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines =
        QString::fromUtf8(bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines[0], QStringLiteral(
        "Time,Elapsed (s),Status Bits,Alarm Code B,Act Motor Spd (0.01 r/s)"));
    // Elapsed time counts from the trigger, so the row marked "0.000" is the one in which the
    // change was seen.
    int triggerRow = -1;
    for (int i = 1; i < lines.size(); ++i) {
        if (lines[i].section(',', 1, 1) == QStringLiteral("0.000"))
            triggerRow = i;
    }
    QVERIFY2(triggerRow > 2, qPrintable(lines.join('\n')));
    // Pre-trigger rows: negative times within half a second, without the bit.
    for (int i = 1; i < triggerRow; ++i) {
        // Field 1 is the elapsed time and field 3 the alarm word, after the clock time and the
        // status word. The lower limit shows that polls older than the 0.5 seconds asked for were
        // discarded.
        const double t = lines[i].section(',', 1, 1).toDouble();
        QVERIFY(t < 0 && t >= -0.5);
        QCOMPARE(lines[i].section(',', 3, 3), QStringLiteral("0"));
    }
    QCOMPARE(lines[triggerRow].section(',', 3, 3), QStringLiteral("256"));
    // The recording ends with a row at or after the set 0.3 seconds, so the full duration is
    // covered.
    QVERIFY(lines.last().section(',', 1, 1).toDouble() >= 0.3);
    QVERIFY(app.disconnect());
}

void TestDiagWindow::trafficViewShowsExceptionReply()
{
    if (!PyModbusServer::available()) {
        if (peerRequired())
            QFAIL("python3-pymodbus is not installed");
        QSKIP("python3-pymodbus is not installed");
    }
    PyModbusServer peer;
    QVERIFY(peer.start(PyModbusServer::Tcp));
    AppFixture app;
    QVERIFY(app.start());
    auto *mode = app.findPage<QComboBox *>("cBoxConnectMode");
    mode->setCurrentIndex(mode->findData(ConnectTagWidget::ModeModbusTCP));
    QWidget *page = app.findPage<QWidget *>("pageModbusTCP");
    page->findChild<QComboBox *>("cBoxServerIP")->setCurrentText("127.0.0.1");
    page->findChild<QSpinBox *>("sBoxPort")->setValue(peer.port());
    page->findChild<QSpinBox *>("sBoxDeviceID")->setValue(1);

    // The traffic table in front, before connecting.
    QWidget *dock = app.findPage<QWidget *>("consoleDockWidget");
    dock->show();
    dock->raise();
    // The view watches the bus only while it is visible, so the dock and this tab must be in front
    // before connecting, or the first requests would be missed.
    app.findPage<QTabWidget *>("consoleTabs")->setCurrentIndex(1);
    auto *view = app.findPage<TrafficView *>("trafficView");
    QVERIFY(view);
    QTRY_VERIFY(view->isVisible());
    QVERIFY(view->isWatching());

    QTest::mouseClick(app.findPage<QPushButton *>("btnConnect"), Qt::LeftButton);
    MachineThread *t = app.thread();
    QTRY_VERIFY_WITH_TIMEOUT(t->mapperState() == FSM::OP, WaitMs);
    // Ordinary polls are in the log before the bad read is queued, so the filter below has
    // successful rows to hide.
    QTRY_VERIFY_WITH_TIMEOUT(view->log().size() > 5, WaitMs);
    // 3100 lies past the device's 3072 registers: exception 02.
    t->enqueueCommandInfoRead(1, 3100, 2);
    auto *failures = view->findChild<QCheckBox *>("checkBoxTrafficFailures");
    failures->setChecked(true);
    TrafficTableModel *model = view->model();
    // The polls succeed and only the read at 3100 fails, which leaves exactly one row.
    QTRY_VERIFY_WITH_TIMEOUT(model->rowCount() == 1, WaitMs);
    const QString result =
        model->index(0, TrafficTableModel::Column_Result).data().toString();
    QCOMPARE(result, QStringLiteral("exception 02 (%1)").arg(FailureCause::exceptionName(2)));
    // 3100 is 12 * 256 + 28 = 0x0C1C, and two registers end at 0x0C1D; the cell shows the range in
    // both notations.
    QVERIFY(model->index(0, TrafficTableModel::Column_Range).data().toString()
                .startsWith(QStringLiteral("R 0x0C1C-0x0C1D (3100-3101)")));
    // The request as the console shows it: MBAP header, then 03 0C 1C 00 02.
    QVERIFY(model->index(0, TrafficTableModel::Column_Request).data().toString()
                .endsWith(QStringLiteral("01 03 0C 1C 00 02")));

    // Hidden, the bus is not watched.
    app.findPage<QTabWidget *>("consoleTabs")->setCurrentIndex(0);
    QTRY_VERIFY(!view->isWatching());
    // Hiding the view must also switch off the capture in the communication object. That object
    // may be gone by now, which is just as good.
    QVERIFY(!t->commInterface() || !t->commInterface()->trafficEnabled());
    app.disconnect();
    peer.stop();
}

void TestDiagWindow::trafficViewShowsReplyBytesOverRtuFrames()
{
    SimConfig config;
    // Port 0 lets the system choose a free one; the port really in use is read from the simulator
    // below.
    config.rotPort = 0;
    AppFixture app;
    QVERIFY(app.start(config));
    auto *mode = app.findPage<QComboBox *>("cBoxConnectMode");
    mode->setCurrentIndex(mode->findData(ConnectTagWidget::ModeModbusROT));
    QWidget *page = app.findPage<QWidget *>("pageModbusROT");
    page->findChild<QComboBox *>("cBoxServerIP")->setCurrentText("127.0.0.1");
    page->findChild<QSpinBox *>("sBoxPort")->setValue(app.sim()->rotPort());
    QWidget *dock = app.findPage<QWidget *>("consoleDockWidget");
    dock->show();
    dock->raise();
    app.findPage<QTabWidget *>("consoleTabs")->setCurrentIndex(1);
    auto *view = app.findPage<TrafficView *>("trafficView");
    // Watching must be active before the click, as the row looked for comes from the live polling
    // that starts with the connection.
    QTRY_VERIFY(view->isWatching());
    QTest::mouseClick(app.findPage<QPushButton *>("btnConnect"), Qt::LeftButton);
    // The live block: 03 from 0x0400, 36 registers; the reply carries 72 bytes.
    view->findChild<QSpinBox *>("sBoxTrafficFirst")->setValue(0x0400);
    // First and last are the same address, which narrows the rows to the live block, so row 0 is a
    // known request.
    view->findChild<QSpinBox *>("sBoxTrafficLast")->setValue(0x0400);
    TrafficTableModel *model = view->model();
    QTRY_VERIFY_WITH_TIMEOUT(model->rowCount() > 0, WaitMs);
    // RTU framing has no MBAP header: device 01, function 03, start 0400, count 0024 (36), then
    // two CRC bytes.
    QCOMPARE(model->index(0, TrafficTableModel::Column_Request).data().toString(),
             QStringLiteral("01 03 04 00 00 24 44 E1"));
    // The cell shows the start; the whole reply is in the tooltip.
    const QString reply =
        model->index(0, TrafficTableModel::Column_Reply).data(Qt::ToolTipRole).toString();
    QVERIFY2(reply.startsWith(QStringLiteral("01 03 48 ")), qPrintable(reply));
    // Device, function and byte count (0x48 = 72), then 36 registers of two bytes, then the CRC:
    // 77 bytes.
    QCOMPARE(reply.split(' ').size(), 3 + 72 + 2);
    QVERIFY(app.disconnect());
}

void TestDiagWindow::languageSwitch()
{
    AppFixture app;
    QVERIFY(app.start());
    auto *panel = app.findPage<RecorderPanel *>("recorderPanel");
    auto *view = app.findPage<TrafficView *>("trafficView");
    auto *configPanel = app.findPage<ConfigManagerWidget *>("configManagerWidget");
    QVERIFY(panel && view && configPanel);
    auto *pause = view->findChild<QPushButton *>("btnTrafficPause");
    auto *compare = configPanel->findChild<QPushButton *>("btnCompareFile");
    auto *start = panel->findChild<QPushButton *>("btnRecorderStart");
    // An empty document is enough, since only the button text matters; the test runs without a
    // connection.
    ParameterCompareDialog dialog(app.window()->session(), 1, QJsonObject(), {5}, "x.cfg",
                                  app.window());
    auto *apply = dialog.findChild<QPushButton *>("btnApplySelected");

    // English is loaded explicitly so that the starting point does not depend on the language the
    // window came up with.
    AppTranslator::instance()->load(LanguageTable::index("en_GB"));
    QCOMPARE(pause->text(), QStringLiteral("Pause"));
    QCOMPARE(compare->text(), QStringLiteral("Compare with file..."));
    QCOMPARE(start->text(), QStringLiteral("Record"));
    QCOMPARE(apply->text(), QStringLiteral("Apply selected"));
    QCOMPARE(view->model()->headerData(TrafficTableModel::Column_Result, Qt::Horizontal,
                                       Qt::DisplayRole).toString(),
             QStringLiteral("Result"));

    AppTranslator::instance()->load(LanguageTable::index("zh_CN"));
    QCOMPARE(pause->text(), QStringLiteral("暂停"));
    QCOMPARE(compare->text(), QStringLiteral("与文件比较..."));
    QCOMPARE(start->text(), QStringLiteral("记录"));
    // The dialog's text is waited for, whereas the panels' texts must have changed by the time
    // load() returns.
    QTRY_COMPARE(apply->text(), QStringLiteral("应用所选"));
    QCOMPARE(view->model()->headerData(TrafficTableModel::Column_Result, Qt::Horizontal,
                                       Qt::DisplayRole).toString(),
             QStringLiteral("结果"));
}

// Creates the application object and runs the slots. The class with Q_OBJECT is defined in this
// source file, so the moc output has to be included after it; otherwise its meta-object would not
// be linked.
QTEST_MAIN(TestDiagWindow)
#include "tst_diagwindow.moc"
