// tarvikctl over an emulated RS-485 line at the rates users run: an adapter that
// echoes what it sends, and a noisy line with seeded bit errors. The device is the
// independent pymodbus server behind the line, holding known words at literal protocol
// addresses from its start.

#include "tests/cli/cliprocess.h"
#include "tests/support/lineemulator.h"
#include "tests/support/pymodbusserver.h"

#include <QJsonArray>
#include <QtTest>

namespace {

// Four words from 0x0100 (256), read as plain words.
constexpr int First = 0x0100;
const QList<int> Words = {1200, 34, 5678, 9};
// The device holds them from the start (pymodbus' own register store).
const QString Preset = QStringLiteral("256=1200,34,5678,9");

QList<int> wordsOf(const CliRun &run)
{
    QList<int> out;
    for (const QJsonValue &row : run.json.value("registers").toArray())
        for (const QJsonValue &w : row.toObject().value("words").toArray())
            out << w.toInt(-1);
    return out;
}

} // namespace

class TestLineCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void echoingAdapter_data();
    void echoingAdapter();
    void noisyLineNeverGivesAWrongValue_data();
    void noisyLineNeverGivesAWrongValue();
};

void TestLineCli::initTestCase()
{
    if (!PyModbusServer::available())
        QFAIL("python3-pymodbus is not installed");
}

void TestLineCli::echoingAdapter_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errorPart");
    QTest::newRow("auto") << "auto" << 0 << "";
    QTest::newRow("remove") << "remove" << 0 << "";
    QTest::newRow("off") << "off" << 3 << "echoes";
}

void TestLineCli::echoingAdapter()
{
    QFETCH(QString, mode);
    QFETCH(int, exitCode);
    QFETCH(QString, errorPart);
    // An adapter that echoes every byte the master sends, at 9600 baud.
    LineEmulator line;
    QVERIFY(line.start({"--baud", "9600", "--echo"}));
    PyModbusServer device;
    QVERIFY(device.startSerial(line.devicePath(), 9600, 1, Preset));
    const CliRun run = CliRun::exec({"--rtu", line.masterPath(), "--baud", "9600", "--echo",
                                     mode, "read", "0x0100", "4", "--raw", "--json"});
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.err + run.out));
    if (exitCode == 0)
        QCOMPARE(wordsOf(run), Words);
    else
        QVERIFY2(run.err.contains(errorPart), qPrintable(run.err));
    if (mode == QLatin1String("auto"))
        QVERIFY2(run.err.contains("echoes what it sends"), qPrintable(run.err));
}

void TestLineCli::noisyLineNeverGivesAWrongValue_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<QString>("seed");
    QTest::newRow("9600, seed 7") << 9600 << "7";
    QTest::newRow("9600, seed 11") << 9600 << "11";
    QTest::newRow("115200, seed 3") << 115200 << "3";
}

void TestLineCli::noisyLineNeverGivesAWrongValue()
{
    QFETCH(int, baud);
    QFETCH(QString, seed);
    const QString rate = QString::number(baud);
    // Roughly one byte in twenty damaged: some reads get through, the others fail.
    LineEmulator noisy;
    QVERIFY(noisy.start({"--baud", rate, "--bit-errors", "0.005", "--seed", seed}));
    PyModbusServer behind;
    QVERIFY(behind.startSerial(noisy.devicePath(), baud, 1, Preset));
    int good = 0;
    for (int i = 0; i < 12; ++i) {
        const int before = noisy.stats().value("device_bytes").toInt();
        const CliRun run = CliRun::exec({"--rtu", noisy.masterPath(), "--baud", rate,
                                         "--timeout", "300", "read", "0x0100", "4", "--raw",
                                         "--json"});
        if (run.exitCode == 0) {
            ++good;
            QCOMPARE(wordsOf(run), Words); // never a wrong value
            continue;
        }
        // When the device's bytes came back, the cause is what they were, not silence.
        const int after = noisy.stats().value("device_bytes").toInt();
        if (after > before)
            QVERIFY2(!run.err.contains("no answer within") || run.err.contains("came later"),
                     qPrintable(run.err));
    }
    QVERIFY(good > 0);
}

QTEST_GUILESS_MAIN(TestLineCli)
#include "tst_linecli.moc"
