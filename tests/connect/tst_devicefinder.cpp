// The device finder over the library's transport, as the window runs it, against real
// peers: tarvik-sim serving three different grippers over TCP and through the emulated
// line at 9600, a gateway with those grippers behind it that answers 0x0B for every
// other id, and pymodbus on an id of its own.
#include "tests/doctor/gatewayserver.h"

#include "comm/rtuconnectparam.h"
#include "comm/tcpconnectparam.h"
#include "model/devicefinder.h"
#include "model/founddevice.h"
#include "model/transportfinderlink.h"
#include "tests/support/deviceregisters.h"
#include "tests/support/freeport.h"
#include "tests/support/lineemulator.h"
#include "tests/support/pymodbusserver.h"
#include "tests/support/simprocess.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QTest>

namespace {

SessionSettings tcpLink(int port)
{
    TCPConnectParam p;
    p.ip = QStringLiteral("127.0.0.1");
    p.port = port;
    p.timeout = 1000;
    SessionSettings s;
    s.link = SessionSettings::Tcp;
    s.param = QVariant::fromValue(p);
    return s;
}

SessionSettings serialLink(const QString &port, int baud)
{
    RTUConnectParam p;
    p.portName = port;
    p.baudRate = baud;
    // Repeats would only slow a search down; the link leaves them out.
    p.retries = 3;
    SessionSettings s;
    s.link = SessionSettings::Rtu;
    s.param = QVariant::fromValue(p);
    return s;
}

QList<int> range(int first, int last)
{
    QList<int> ids;
    for (int id = first; id <= last; ++id)
        ids << id;
    return ids;
}

// The product ID tarvik-sim --distinct gives device `id`, as hexadecimal digits.
QString distinctProductId(int id)
{
    QString text;
    for (int i = 0; i < Dev::ProductIdCount; ++i)
        text += QStringLiteral("%1").arg(i == 3 ? id : Dev::FactoryProductId[i], 4, 16,
                                         QLatin1Char('0')).toUpper();
    return text;
}

struct Search
{
    bool opened = false;
    QList<DeviceFinder::Hit> hits;
    QList<int> gatewayIds;
    QString failure;
    int progressCalls = 0;

    QList<int> ids() const
    {
        QList<int> out;
        for (const DeviceFinder::Hit &h : hits)
            out << h.id;
        return out;
    }
};

Search search(const SessionSettings &settings, const QList<int> &ids)
{
    TransportFinderLink link(settings);
    DeviceFinder finder(&link);
    finder.setIds(ids);
    finder.setProbeTimeoutMs(DeviceFinder::defaultProbeTimeoutMs(
        settings.link == SessionSettings::Rtu, settings.baudRate(), settings.serialPort()));
    Search s;
    int last = 0;
    finder.setProgressHandler([&](int done, int total, int) {
        ++s.progressCalls;
        // Progress only moves on, to the number of ids asked.
        QVERIFY(done == last + 1 && total == ids.size());
        last = done;
    });
    s.opened = finder.run(&s.hits);
    s.gatewayIds = finder.gatewayIds();
    s.failure = finder.failure();
    return s;
}

} // namespace

class TestDeviceFinder : public QObject
{
    Q_OBJECT

private slots:
    void findsExactlyTheAnsweringIds_data();
    void findsExactlyTheAnsweringIds();
    void readsEachGrippersOwnIdentity();
    void pymodbusOnAnIdOfItsOwn();
    void cancelStopsAfterTheIdUnderWay();
    void aLineThatCannotOpenFails();
};

void TestDeviceFinder::findsExactlyTheAnsweringIds_data()
{
    QTest::addColumn<QString>("peer");
    QTest::newRow("tcp") << "tcp";
    QTest::newRow("gateway answering 0B for the others") << "gateway";
    QTest::newRow("serial at 9600 through the line") << "serial";
}

void TestDeviceFinder::findsExactlyTheAnsweringIds()
{
    QFETCH(QString, peer);
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    LineEmulator line;
    GatewayServer gateway;
    SessionSettings settings;
    QList<int> asked = range(1, 12);
    if (peer == QLatin1String("serial")) {
        QVERIFY(line.start({"--baud", "9600"}));
        QVERIFY(sim.start({"--rtu", line.devicePath(), "--baud", "9600", "--ids", "2-4",
                           "--distinct"}));
        settings = serialLink(line.masterPath(), 9600);
    } else {
        QVERIFY(sim.start({"--tcp", "127.0.0.1:0", "--ids", "2-4", "--distinct"}));
        settings = tcpLink(sim.port(QStringLiteral("tcp")));
        if (peer == QLatin1String("gateway")) {
            QVERIFY(gateway.start(0x0B, QStringLiteral("127.0.0.1"),
                                  sim.port(QStringLiteral("tcp")), {2, 3, 4}));
            settings = tcpLink(gateway.port());
        }
    }
    QElapsedTimer clock;
    clock.start();
    const Search s = search(settings, asked);
    QVERIFY2(s.opened, qPrintable(s.failure));
    QCOMPARE(s.ids(), (QList<int>{2, 3, 4}));
    QCOMPARE(s.progressCalls, int(asked.size()));
    for (const DeviceFinder::Hit &h : s.hits)
        QVERIFY2(h.error.isEmpty(), qPrintable(h.error));
    // Only a gateway speaks for ids without a device.
    QCOMPARE(s.gatewayIds,
             peer == QLatin1String("gateway") ? (QList<int>{1, 5, 6, 7, 8, 9, 10, 11, 12})
                                              : QList<int>{});
    if (peer == QLatin1String("serial")) {
        // Nine silent ids at a short probe each, not at the usual 1 s timeout.
        QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
        // One question per id and one read of each gripper's details: the link repeats
        // nothing, whatever retries the settings carry.
        const QJsonObject counts = line.stats();
        QCOMPARE(counts.value(QStringLiteral("master_frames")).toInt(), 12 + 3);
    }
}

// Word by word: what each gripper of tarvik-sim --distinct holds, against the words
// the finder read.
void TestDeviceFinder::readsEachGrippersOwnIdentity()
{
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start({"--tcp", "127.0.0.1:0", "--ids", "1-3", "--distinct"}));
    const Search s = search(tcpLink(sim.port(QStringLiteral("tcp"))), range(1, 3));
    QVERIFY2(s.opened, qPrintable(s.failure));
    QCOMPARE(s.ids(), (QList<int>{1, 2, 3}));
    for (const DeviceFinder::Hit &h : s.hits) {
        const QVector<quint16> productId =
            h.identity.mid(Dev::ProductId - Dev::ProductModel, Dev::ProductIdCount);
        QCOMPARE(productId.size(), Dev::ProductIdCount);
        for (int i = 0; i < Dev::ProductIdCount; ++i)
            QCOMPARE(productId.at(i), quint16(i == 3 ? h.id : Dev::FactoryProductId[i]));
        QCOMPARE(h.productId(), distinctProductId(h.id));
        QCOMPARE(h.model(), QStringLiteral("TVK-G40-80"));
        QCOMPARE(h.driverVersion(), QStringLiteral("FW-V1.4.2"));
        QCOMPARE(h.identity.size(),
                 Dev::DriverVersion + Dev::DriverVersionCount - Dev::ProductModel);
    }
}

// An independent server that ignores the ids it does not serve: only its own is found,
// and its details are what it holds (zeros: no text, a product ID of zeros).
void TestDeviceFinder::pymodbusOnAnIdOfItsOwn()
{
    PyModbusServer server;
    QVERIFY(server.start(PyModbusServer::Tcp, 9));
    const Search s = search(tcpLink(server.port()), range(7, 10));
    QVERIFY2(s.opened, qPrintable(s.failure));
    QCOMPARE(s.ids(), QList<int>{9});
    QCOMPARE(s.hits.first().model(), QString());
    QCOMPARE(s.hits.first().productId(), QString(4 * Dev::ProductIdCount, QLatin1Char('0')));
}

void TestDeviceFinder::cancelStopsAfterTheIdUnderWay()
{
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start({"--tcp", "127.0.0.1:0", "--ids", "1-3", "--distinct"}));
    TransportFinderLink link(tcpLink(sim.port(QStringLiteral("tcp"))));
    DeviceFinder finder(&link);
    finder.setIds(range(1, 247));
    int asked = 0;
    finder.setProgressHandler([&](int done, int, int id) {
        asked = done;
        if (id == 2)
            finder.cancel();
    });
    QList<DeviceFinder::Hit> hits;
    QVERIFY(finder.run(&hits));
    QVERIFY(finder.isCancelled());
    QCOMPARE(asked, 2);
    QCOMPARE(hits.size(), 2);
}

void TestDeviceFinder::aLineThatCannotOpenFails()
{
    // A port nobody listens on, and a serial line that is not there.
    for (const SessionSettings &settings :
         {tcpLink(freeTcpPort()), serialLink(QStringLiteral("/nonexistent/tty"), 9600)}) {
        const Search s = search(settings, range(1, 3));
        QVERIFY(!s.opened);
        QVERIFY(!s.failure.isEmpty());
        QVERIFY(s.hits.isEmpty());
        QCOMPARE(s.progressCalls, 0);
    }
}

QTEST_GUILESS_MAIN(TestDeviceFinder)
#include "tst_devicefinder.moc"
