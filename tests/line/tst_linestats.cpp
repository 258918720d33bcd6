// Line statistics against what the emulated line itself counted: reads through
// tarvik-line (clean, echoing, or with seeded bit errors) to the independent pymodbus
// device, then tarvikctl's "line" object and --stats text over the line and over TCP.
// The line's own frame counts are the oracle: every request is one frame from the
// master, every request the device answered is one frame from the device, and silence
// is exactly the difference.

#include "comm/icommunication.h"
#include "comm/linestatistics.h"
#include "comm/rtuconnectparam.h"
#include "comm/transportfactory.h"
#include "tests/cli/cliprocess.h"
#include "tests/support/lineemulator.h"
#include "tests/support/pymodbusserver.h"

#include <QJsonArray>
#include <QtTest>

#include <memory>

namespace {

// Four words from 0x0100 (256), held by the device from its start.
constexpr int First = 0x0100;
const QString Preset = QStringLiteral("256=1200,34,5678,9");
const QVector<quint16> Words = {1200, 34, 5678, 9};
// Bytes of one such request (id, function, address, count, CRC) and of its answer (id,
// function, byte count, 8 data bytes, CRC): 8 + 13.
constexpr int RequestBytes = 8;
constexpr int ExchangeBytes = 8 + 13;

qint64 frames(const QJsonObject &stats, const char *key)
{
    return qint64(stats.value(QLatin1String(key)).toDouble(-1));
}

} // namespace

class TestLineStats : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void countsAgreeWithTheLine_data();
    void countsAgreeWithTheLine();
    void cliReportsTheLine_data();
    void cliReportsTheLine();
    void cliCountsExceptionsByCode();
};

void TestLineStats::initTestCase()
{
    if (!PyModbusServer::available())
        QFAIL("python3-pymodbus is not installed");
}

void TestLineStats::countsAgreeWithTheLine_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<QStringList>("lineOptions");
    QTest::addColumn<int>("reads");
    QTest::addColumn<bool>("noisy");

    QTest::newRow("9600 clean") << 9600 << QStringList() << 20 << false;
    QTest::newRow("9600 echoing adapter") << 9600 << QStringList{"--echo"} << 20 << false;
    QTest::newRow("9600 bit errors, seed 7")
        << 9600 << QStringList{"--bit-errors", "0.003", "--seed", "7"} << 40 << true;
    QTest::newRow("115200 bit errors, seed 3")
        << 115200 << QStringList{"--bit-errors", "0.003", "--seed", "3"} << 60 << true;
}

void TestLineStats::countsAgreeWithTheLine()
{
    QFETCH(int, baud);
    QFETCH(QStringList, lineOptions);
    QFETCH(int, reads);
    QFETCH(bool, noisy);
    const bool echo = lineOptions.contains(QStringLiteral("--echo"));

    LineEmulator line;
    QVERIFY(line.start(QStringList{"--baud", QString::number(baud)} + lineOptions));
    PyModbusServer device;
    QVERIFY(device.startSerial(line.devicePath(), baud, 1, Preset));

    RTUConnectParam p;
    p.portName = line.masterPath();
    p.baudRate = baud;
    p.echo = RTUConnectParam::EchoAuto;
    std::unique_ptr<ICommunication> t =
        TransportFactory::create(ICommunication::ModbusRTUType, QVariant::fromValue(p));
    QVERIFY(t);
    auto stats = std::make_shared<LineStatistics>();
    t->setLineStatistics(stats);
    t->setResponseTimeoutOverride(300);

    int good = 0;
    for (int i = 0; i < reads; ++i) {
        // A failed request closes the transport; the next one opens it again.
        if (t->state() != ICommunication::ConnectedState)
            QVERIFY(t->connectDevice());
        unsigned short dest[4] = {};
        if (t->read(1, First, 4, dest) == 4) {
            QCOMPARE(QVector<quint16>(dest, dest + 4), Words);
            ++good;
        }
    }
    t->disconnectDevice();
    const QJsonObject wire = line.stop();
    QVERIFY2(!wire.isEmpty(), "the line reported no counts");
    const LineStatistics::Snapshot s = stats->snapshot();
    const QString seen = QStringLiteral("requests %1 answered %2 silent %3 garbled %4 crc %5 "
                                        "other device %6 late %7 | line %8")
                             .arg(s.requests).arg(s.answered).arg(s.noAnswer).arg(s.garbled)
                             .arg(s.badCrc).arg(s.wrongDevice).arg(s.lateReplies)
                             .arg(QString::fromUtf8(QJsonDocument(wire).toJson(
                                 QJsonDocument::Compact)));

    qInfo("%s", qPrintable(seen));
    QVERIFY2(s.requests == reads, qPrintable(seen));
    QVERIFY2(s.requests == frames(wire, "master_frames"), qPrintable(seen));
    QVERIFY2(s.answered == good, qPrintable(seen));
    QVERIFY2(s.answered + s.noAnswer + s.garbled + s.badCrc + s.wrongDevice + s.lateReplies
                     + s.exceptionCount() + s.otherFailures
                 == reads,
             qPrintable(seen));
    // Silence is exactly the requests the device never answered.
    QVERIFY2(s.noAnswer == frames(wire, "master_frames") - frames(wire, "device_frames"),
             qPrintable(seen));
    QCOMPARE(s.samples, s.answered);
    QCOMPARE(s.echoesRemoved, echo ? qint64(reads) : qint64(0));
    if (echo)
        QCOMPARE(frames(wire, "echo_bytes"), qint64(reads) * RequestBytes);
    if (noisy) {
        QVERIFY2(frames(wire, "bits_flipped") > 0, qPrintable(seen));
        QVERIFY2(s.answered > 0 && s.answered < reads, qPrintable(seen));
    } else {
        QCOMPARE(s.answered, qint64(reads));
    }
    // No answer can come back faster than its bytes cross the wire at this rate.
    const qint64 wireUs = qint64(ExchangeBytes) * 10 * 1000000 / baud;
    QVERIFY2(s.medianUs >= wireUs, qPrintable(QStringLiteral("median %1 us, wire %2 us")
                                                  .arg(s.medianUs).arg(wireUs)));
    QVERIFY(s.p95Us >= s.medianUs && s.maxUs >= s.p95Us);
    QCOMPARE(s.suggestedTimeoutMs, LineStatistics::suggestedTimeoutMs(s.p99Us));
    QVERIFY(s.suggestedTimeoutMs >= LineStatistics::SuggestionFloorMs);
}

void TestLineStats::cliReportsTheLine_data()
{
    QTest::addColumn<int>("baud");
    QTest::newRow("9600") << 9600;
    QTest::newRow("115200") << 115200;
}

// One read through an echoing adapter: the JSON object's "line" and the --stats text
// on stderr say the same, and stdout stays the command's own.
void TestLineStats::cliReportsTheLine()
{
    QFETCH(int, baud);
    const QString rate = QString::number(baud);
    LineEmulator line;
    QVERIFY(line.start({"--baud", rate, "--echo"}));
    PyModbusServer device;
    QVERIFY(device.startSerial(line.devicePath(), baud, 1, Preset));

    const CliRun run = CliRun::exec({"--rtu", line.masterPath(), "--baud", rate, "--stats",
                                     "read", "0x0100", "4", "--raw", "--json"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err + run.out));
    const QJsonObject wire = line.stats();
    const QJsonObject l = run.json.value("line").toObject();
    QCOMPARE(qint64(l.value("requests").toInt(-1)), frames(wire, "master_frames"));
    QCOMPARE(l.value("requests").toInt(-1), 1);
    QCOMPARE(l.value("answered").toInt(-1), 1);
    QCOMPARE(l.value("no_answer").toInt(-1), 0);
    QCOMPARE(l.value("echoes_removed").toInt(-1), 1);
    QCOMPARE(l.value("exceptions").toObject(), QJsonObject());
    const QJsonObject rtt = l.value("round_trip_ms").toObject();
    QCOMPARE(rtt.value("answers").toInt(-1), 1);
    const double wireMs = double(ExchangeBytes) * 10 * 1000 / baud;
    QVERIFY2(rtt.value("median").toDouble() >= wireMs, qPrintable(run.out));
    QCOMPARE(rtt.value("max").toDouble(), rtt.value("median").toDouble());
    // One answer is too few to suggest a timeout.
    QVERIFY(l.value("suggested_timeout_ms").isNull());

    QVERIFY2(run.err.contains(QStringLiteral("Line statistics:")), qPrintable(run.err));
    QVERIFY2(run.err.contains(QRegularExpression(QStringLiteral("requests +1\\n"))),
             qPrintable(run.err));
    QVERIFY2(run.err.contains(QRegularExpression(QStringLiteral("echoes removed +1\\n"))),
             qPrintable(run.err));
    QVERIFY2(!run.out.contains(QStringLiteral("Line statistics")), qPrintable(run.out));

    // Without --stats: the JSON keeps its "line", stderr has no table.
    const CliRun quiet = CliRun::exec({"--rtu", line.masterPath(), "--baud", rate, "read",
                                       "0x0100", "4", "--raw", "--json"});
    QVERIFY2(quiet.exitCode == 0, qPrintable(quiet.err + quiet.out));
    QCOMPARE(quiet.json.value("line").toObject().value("requests").toInt(-1), 1);
    QVERIFY2(!quiet.err.contains(QStringLiteral("Line statistics")), qPrintable(quiet.err));
}

// Over Modbus TCP: a read past the device's 3072 registers is refused with exception 02,
// counted under its code; text output with --stats names it.
void TestLineStats::cliCountsExceptionsByCode()
{
    PyModbusServer device;
    QVERIFY(device.start(PyModbusServer::Tcp));
    const QString host = QStringLiteral("127.0.0.1:%1").arg(device.port());
    const CliRun run = CliRun::exec({"--tcp", host, "read", "3100", "2", "--raw", "--json"});
    QVERIFY2(run.exitCode == 4, qPrintable(run.err + run.out));
    const QJsonObject l = run.json.value("line").toObject();
    QCOMPARE(l.value("requests").toInt(-1), 1);
    QCOMPARE(l.value("answered").toInt(-1), 0);
    QCOMPARE(l.value("exceptions").toObject(), QJsonObject({{"2", 1}}));
    QVERIFY(l.value("round_trip_ms").toObject().value("median").isNull());

    const CliRun text = CliRun::exec({"--tcp", host, "--stats", "read", "3100", "2", "--raw"});
    QCOMPARE(text.exitCode, 4);
    QVERIFY2(text.err.contains(QRegularExpression(
                 QStringLiteral("exceptions +1: 1 x 02 \\(illegal data address\\)"))),
             qPrintable(text.err));
    QVERIFY2(text.err.contains(QRegularExpression(QStringLiteral("round trip +no answers"))),
             qPrintable(text.err));
}

QTEST_GUILESS_MAIN(TestLineStats)
#include "tst_linestats.moc"
