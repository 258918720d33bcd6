// What tarvikctl refuses to claim or to write: comparisons that meet values the
// register table refuses, imports and applies that would write them, files for another
// device type, and writes that cut a wide register or reach the live region. The
// device is the independent pymodbus server; mbpoll sets and reads its registers at
// literal protocol addresses.

#include "cliprocess.h"
#include "mbpoll.h"
#include "tests/support/pymodbusserver.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Region 0x08: "Motor Profile Type" at 0x0800 takes the codes 0, 1 and 2 only;
// "Motor Acc Max" at 0x0801 takes 1..10000.
constexpr int ProfileType = 0x0800;
constexpr int AccMax = 0x0801;

QByteArray fileOf(int profileType, int accMax, const QString &deviceType = QString())
{
    QByteArray meta;
    if (!deviceType.isEmpty())
        meta = "\"metadata\": {\"device_type\": \"" + deviceType.toUtf8() + "\"}, ";
    return "{" + meta + "\"registers\": {\"0x08\": {"
           "\"0x0800\": {\"config\": {\"import\": true}, \"value\": ["
           + QByteArray::number(profileType) + "]},"
           "\"0x0801\": {\"config\": {\"import\": true}, \"value\": ["
           + QByteArray::number(accMax) + "]}}}}";
}

QJsonObject entryIn(const QJsonObject &run, const QString &list, const QString &entry)
{
    for (const QJsonValue &v : run.value(list).toArray())
        if (v.toObject().value("entry").toString() == entry)
            return v.toObject();
    return QJsonObject();
}

} // namespace

class TestCliRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void diffComparesRefusedValues_data();
    void diffComparesRefusedValues();
    void importWritesRefusedValuesOnlyWhenForced();
    void applyFollowsImportRules_data();
    void applyFollowsImportRules();
    void writeRefusesCutRegistersAndLiveRegion_data();
    void writeRefusesCutRegistersAndLiveRegion();

private:
    QString writeFile(const QByteArray &content);
    QStringList link() const
    {
        return {"--tcp", QStringLiteral("127.0.0.1:%1").arg(m_device->port())};
    }

    QTemporaryDir m_dir;
    std::unique_ptr<PyModbusServer> m_device;
};

void TestCliRules::initTestCase()
{
    if (!Mbpoll::available())
        QFAIL("mbpoll is not installed");
    if (!PyModbusServer::available())
        QFAIL("python3-pymodbus is not installed");
}

void TestCliRules::init()
{
    m_device = std::make_unique<PyModbusServer>();
    QVERIFY(m_device->start(PyModbusServer::Tcp));
}

void TestCliRules::cleanup()
{
    m_device.reset();
}

QString TestCliRules::writeFile(const QByteArray &content)
{
    static int n = 0;
    const QString path = m_dir.filePath(QStringLiteral("f%1.cfg").arg(++n));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        return QString();
    return path;
}

void TestCliRules::diffComparesRefusedValues_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<int>("file");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("differences");
    QTest::addColumn<bool>("deviceRefused");
    QTest::addColumn<bool>("fileRefused");

    QTest::newRow("both refused and different") << 8231 << 8232 << 5 << 1 << true << true;
    QTest::newRow("both refused and equal") << 8231 << 8231 << 5 << 0 << true << true;
    QTest::newRow("device refused") << 8231 << 1 << 5 << 1 << true << false;
    QTest::newRow("file refused") << 2 << 7 << 5 << 1 << false << true;
    QTest::newRow("valid and different") << 2 << 1 << 5 << 1 << false << false;
    QTest::newRow("valid and equal") << 1 << 1 << 0 << 0 << false << false;
}

void TestCliRules::diffComparesRefusedValues()
{
    QFETCH(int, device);
    QFETCH(int, file);
    QFETCH(int, exitCode);
    QFETCH(int, differences);
    QFETCH(bool, deviceRefused);
    QFETCH(bool, fileRefused);

    QVERIFY(Mbpoll::write(m_device->port(), 1, ProfileType, {device, 100}));
    const QString path = writeFile(fileOf(file, 100));
    const CliRun run = CliRun::exec(link() + QStringList{"diff", path, "--json"});
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.err + run.out));
    QCOMPARE(run.json.value("compared").toInt(), 2);
    QCOMPARE(run.json.value("differences").toArray().size(), differences);
    const QJsonObject refused = entryIn(run.json, "refused", "0x0800");
    QCOMPARE(refused.contains("device_refused"), deviceRefused);
    QCOMPARE(refused.contains("file_refused"), fileRefused);
    QCOMPARE(run.json.value("ok").toBool(), exitCode == 0);
    // Nothing is written by a comparison.
    QCOMPARE(Mbpoll::read(m_device->port(), 1, ProfileType, 2), (QList<int>{device, 100}));
}

void TestCliRules::importWritesRefusedValuesOnlyWhenForced()
{
    QVERIFY(Mbpoll::write(m_device->port(), 1, ProfileType, {1, 100}));
    const QString path = writeFile(fileOf(8232, 200));

    const CliRun plain = CliRun::exec(link() + QStringList{"import", path, "--json"});
    QVERIFY2(plain.exitCode == 5, qPrintable(plain.err + plain.out));
    QVERIFY(!plain.json.value("ok").toBool());
    QVERIFY2(plain.err.contains("0x0800"), qPrintable(plain.err));
    QCOMPARE(Mbpoll::read(m_device->port(), 1, ProfileType, 2), (QList<int>{1, 200}));

    const CliRun forced = CliRun::exec(link() + QStringList{"import", path, "--force"});
    QVERIFY2(forced.exitCode == 0, qPrintable(forced.err + forced.out));
    QCOMPARE(Mbpoll::read(m_device->port(), 1, ProfileType, 2), (QList<int>{8232, 200}));
}

void TestCliRules::applyFollowsImportRules_data()
{
    QTest::addColumn<QString>("deviceType");
    QTest::addColumn<int>("profileType");
    QTest::addColumn<bool>("force");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QList<int>>("after");

    // The device holds {1, 100}; the file {profileType, 300}.
    QTest::newRow("another device type") << "Other-9" << 2 << false << 2 << QList<int>{1, 100};
    QTest::newRow("another device type, forced") << "Other-9" << 2 << true << 0
                                                 << QList<int>{2, 300};
    QTest::newRow("refused value") << "" << 8232 << false << 5 << QList<int>{1, 300};
    QTest::newRow("refused value, forced") << "" << 8232 << true << 0 << QList<int>{8232, 300};
}

void TestCliRules::applyFollowsImportRules()
{
    QFETCH(QString, deviceType);
    QFETCH(int, profileType);
    QFETCH(bool, force);
    QFETCH(int, exitCode);
    QFETCH(QList<int>, after);

    QVERIFY(Mbpoll::write(m_device->port(), 1, ProfileType, {1, 100}));
    const QString path = writeFile(fileOf(profileType, 300, deviceType));
    QStringList args = link() + QStringList{"diff", path, "--apply", "--json"};
    if (force)
        args << "--force";
    const CliRun run = CliRun::exec(args);
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.err + run.out));
    QCOMPARE(Mbpoll::read(m_device->port(), 1, ProfileType, 2), after);
    if (exitCode == 5)
        QCOMPARE(entryIn(run.json, "applied", "0x0800").value("result").toString(),
                 QStringLiteral("not written"));
}

void TestCliRules::writeRefusesCutRegistersAndLiveRegion_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<QList<int>>("words");
    QTest::addColumn<bool>("force");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("reason");

    // "Pos 1" is 32 bits wide at 0x0202..0x0203; 0x0401 lies in the live region 0x04.
    QTest::newRow("low half of a 32-bit register") << 0x0202 << QList<int>{500} << false << 2
                                                   << "2 registers wide";
    QTest::newRow("high half of a 32-bit register") << 0x0203 << QList<int>{500} << false << 2
                                                    << "2 registers wide";
    QTest::newRow("whole 32-bit register") << 0x0202 << QList<int>{0, 500} << false << 0 << "";
    QTest::newRow("live region") << 0x0401 << QList<int>{5} << false << 2 << "read-only";
    QTest::newRow("live region, forced") << 0x0401 << QList<int>{5} << true << 0 << "";
    // Starts below the live region and runs two words into it.
    QTest::newRow("running into the live region")
        << 0x03FE << QList<int>{1, 2, 3, 4} << false << 2 << "lies in the read-only live region";
    QTest::newRow("running into the live region, forced")
        << 0x03FE << QList<int>{1, 2, 3, 4} << true << 0 << "";
    QTest::newRow("half a register, forced") << 0x0203 << QList<int>{500} << true << 0 << "";
}

void TestCliRules::writeRefusesCutRegistersAndLiveRegion()
{
    QFETCH(int, address);
    QFETCH(QList<int>, words);
    QFETCH(bool, force);
    QFETCH(int, exitCode);
    QFETCH(QString, reason);

    const QList<int> zeros(words.size(), 0);
    QVERIFY(Mbpoll::write(m_device->port(), 1, address, zeros));
    QStringList args = link() + QStringList{"write", QString::number(address)};
    for (int w : words)
        args << QString::number(w);
    if (force)
        args << "--force";
    const CliRun run = CliRun::exec(args);
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.err + run.out));
    QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    QCOMPARE(Mbpoll::read(m_device->port(), 1, address, int(words.size())),
             exitCode == 0 ? words : zeros);
}

QTEST_GUILESS_MAIN(TestCliRules)
#include "tst_clirules.moc"
