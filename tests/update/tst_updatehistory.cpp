// The update's restore in the history, against tarvik-sim over TCP: the parameters it
// writes back are recorded as "restore", one record per register with the words the
// device's own log shows, and the link's path is the update's again afterwards; a link
// that refuses writes sends none and records each as refused.
#include "comm/tcpconnectparam.h"
#include "model/configwrite.h"
#include "model/memorywritejournal.h"
#include "model/parametercomparison.h"
#include "tests/support/simprocess.h"
#include "transfer/firmwareupdateflow.h"
#include "transfer/transportdevicelink.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// "Pos Win Time" (0x050A) and "Motor Revolutions" (0x050C, two words), typed in.
QList<ParameterDifference> entries()
{
    ConfigWrite time;
    time.address = 0x050A;
    time.values = {41};
    time.entryKey = QStringLiteral("0x050A");
    ConfigWrite revolutions;
    revolutions.address = 0x050C;
    revolutions.values = {0, 17};
    revolutions.entryKey = QStringLiteral("0x050C");
    return {ParameterComparison::fromWrite(time), ParameterComparison::fromWrite(revolutions)};
}

} // namespace

class TestUpdateHistory : public QObject
{
    Q_OBJECT

private slots:
    void restoreIsRecorded_data();
    void restoreIsRecorded();
};

void TestUpdateHistory::restoreIsRecorded_data()
{
    QTest::addColumn<QString>("refusal");
    QTest::newRow("allowed") << QString();
    QTest::newRow("refused") << QStringLiteral("changes need sign-in");
}

void TestUpdateHistory::restoreIsRecorded()
{
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("requests.jsonl"));
    SimProcess sim{QStringLiteral(TARVIK_SIM_EXE)};
    QVERIFY(sim.start({"--tcp", "127.0.0.1:0", "--log", log}));
    TCPConnectParam p;
    p.ip = QStringLiteral("127.0.0.1");
    p.port = sim.port(QStringLiteral("tcp"));
    p.timeout = 1000;
    TransportDeviceLink link(ICommunication::ModbusTCPType, QVariant::fromValue(p), 1);
    MemoryWriteJournal journal;
    link.setJournal(&journal);
    link.setWritePath(QStringLiteral("update"));
    link.refuseWrites(refusal);
    link.setRole(QStringLiteral("administrator"));
    QVERIFY(link.open());
    FirmwareUpdateFlow flow;
    flow.setLink(&link);
    const FirmwareUpdateFlow::RestoreResult r = flow.restore(entries(), false);
    QCOMPARE(link.writePath(), QStringLiteral("update"));

    QList<QPair<int, int>> sent;
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        const int f = o.value("function").toInt();
        if (f != 6 && f != 16 && f != 23)
            continue;
        const QJsonArray values = o.value("values").toArray();
        for (int k = 0; k < values.size(); ++k)
            sent << qMakePair(o.value("address").toInt() + k, values.at(k).toInt());
    }
    QList<QPair<int, int>> recorded;
    const QList<WriteRecord> records = journal.records();
    QCOMPARE(records.size(), 2);
    for (const WriteRecord &rec : records) {
        QCOMPARE(rec.path, QStringLiteral("restore"));
        QCOMPARE(rec.role, QStringLiteral("administrator"));
        QCOMPARE(rec.outcome, refusal.isEmpty() ? WriteRecord::Outcome::Verified
                                                : WriteRecord::Outcome::Refused);
        for (int k = 0; k < rec.written.size(); ++k)
            recorded << qMakePair(rec.address + k, int(rec.written.at(k)));
    }
    std::sort(sent.begin(), sent.end());
    std::sort(recorded.begin(), recorded.end());
    if (refusal.isEmpty()) {
        QCOMPARE(r.restored, 2);
        QCOMPARE(recorded, sent);
    } else {
        QCOMPARE(r.restored, 0);
        QVERIFY(sent.isEmpty());
        QCOMPARE(recorded, (QList<QPair<int, int>>{{0x050A, 41}, {0x050C, 0}, {0x050D, 17}}));
    }
    link.close();
}

QTEST_GUILESS_MAIN(TestUpdateHistory)
#include "tst_updatehistory.moc"
