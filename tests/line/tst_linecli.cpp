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
    void replyInTwoPieces_data();
    void replyInTwoPieces();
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

void TestLineCli::replyInTwoPieces_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<QStringList>("lineOptions");
    QTest::addColumn<int>("stale");
    QTest::newRow("9600, 120 ms pause") << 9600 << QStringList{"--pause-ms", "120"} << 0;
    QTest::newRow("9600, 30 ms pause, 6 stale bytes in front")
        << 9600 << QStringList{"--pause-ms", "30", "--stale", "6"} << 6;
    QTest::newRow("115200, 120 ms pause") << 115200 << QStringList{"--pause-ms", "120"} << 0;
}

// An adapter that forwards each reply in two pieces, as users' converters do: the read
// of 43 registers that users run succeeds every time, with the words the device holds,
// and --json's "line" counts the stale bytes passed over.
void TestLineCli::replyInTwoPieces()
{
    QFETCH(int, baud);
    QFETCH(QStringList, lineOptions);
    QFETCH(int, stale);
    const QString rate = QString::number(baud);
    LineEmulator line;
    QVERIFY(line.start(QStringList{"--baud", rate} + lineOptions));
    // 43 words from 0x0100 (256): 256 + i * 7.
    QStringList preset;
    QList<int> words;
    for (int i = 0; i < 43; ++i) {
        words << 256 + i * 7;
        preset << QString::number(words.last());
    }
    PyModbusServer device;
    QVERIFY(device.startSerial(line.devicePath(), baud, 1,
                               QStringLiteral("256=") + preset.join(QLatin1Char(','))));
    for (int i = 0; i < 3; ++i) {
        const CliRun run = CliRun::exec({"--rtu", line.masterPath(), "--baud", rate, "read",
                                         "0x0100", "43", "--raw", "--json"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err + run.out));
        QCOMPARE(wordsOf(run), words);
        const QJsonObject l = run.json.value("line").toObject();
        QCOMPARE(l.value("answered").toInt(-1), 1);
        QCOMPARE(l.value("stale_bytes_discarded").toInt(-1), stale);
    }
    // The same in the --stats text.
    const CliRun text = CliRun::exec({"--rtu", line.masterPath(), "--baud", rate, "--stats",
                                      "read", "0x0100", "43", "--raw"});
    QVERIFY2(text.exitCode == 0, qPrintable(text.err + text.out));
    QVERIFY2(text.err.contains(QRegularExpression(
                 QStringLiteral("stale bytes discarded +%1\\n").arg(stale))),
             qPrintable(text.err));
}

QTEST_GUILESS_MAIN(TestLineCli)
#include "tst_linecli.moc"
