#include "comm/communicationinterface.h"
#include "comm/idatamodel.h"
#include "comm/private/modbustcp.h"
#include "tests/support/testmodbusserver.h"

#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include <vector>

namespace {

// A small image that records what was stored and when it was deleted.
class RecordingImage : public IDataModel
{
public:
    explicit RecordingImage(bool *deleted = nullptr) : m_deleted(deleted) {}
    ~RecordingImage() override
    {
        if (m_deleted)
            *m_deleted = true;
    }
    int modelType() const override { return 99; }
    void setRegisters(int addr, int num, const unsigned short *values) override
    {
        for (int i = 0; i < num; ++i)
            words[addr + i] = values[i];
        ++stores;
    }
    QMap<int, unsigned short> words;
    int stores = 0;

private:
    bool *m_deleted;
};

// A transport that only records its own deletion.
class MarkedTcp : public ModbusTCP
{
public:
    explicit MarkedTcp(bool *deleted) : m_deleted(deleted) {}
    ~MarkedTcp() override { *m_deleted = true; }

private:
    bool *m_deleted;
};

ModbusTCP *tcpTo(int port, int timeout = 300)
{
    auto *t = new ModbusTCP;
    auto *p = static_cast<TCPConnectParam *>(t->connectParam());
    p->ip = QStringLiteral("127.0.0.1");
    p->port = port;
    p->timeout = timeout;
    return t;
}

// Records the interface's signals in the order they came.
struct SignalLog : QObject {
    explicit SignalLog(CommunicationInterface *ci)
    {
        connect(ci, &CommunicationInterface::readResult, this, [this, ci](int id, int a, int n) {
            // The image must already hold the new words when the result is announced.
            auto *image = static_cast<RecordingImage *>(ci->dataModel());
            entries << QStringLiteral("read %1 %2 %3 stored=%4")
                           .arg(id)
                           .arg(a)
                           .arg(n)
                           .arg(image && image->words.contains(a));
        });
        connect(ci, &CommunicationInterface::writeResult, this, [this](int id, int a, int n) {
            entries << QStringLiteral("write %1 %2 %3").arg(id).arg(a).arg(n);
        });
        connect(ci, &CommunicationInterface::stateChanged, this,
                [this](ICommunication::State s) { entries << QStringLiteral("state %1").arg(s); });
        connect(ci, &CommunicationInterface::errorOccurred, this,
                [this](ICommunication::Error e) { entries << QStringLiteral("error %1").arg(e); });
    }
    QStringList entries;
};

} // namespace

class TestCommunicationInterface : public QObject
{
    Q_OBJECT

private slots:
    void connectAndOperate();
    void broadcast();
    void failureOrder_data();
    void failureOrder();
    void connectFailure();
    void withoutTransportOrImage();
    void setCommunication();
    void errorStrings_data();
    void errorStrings();
    void chineseErrorStrings();
};

void TestCommunicationInterface::connectAndOperate()
{
    TestModbusServer server;
    QVERIFY(server.startTcp());
    server.setRegister(0x400, 0x1234);
    CommunicationInterface ci(tcpTo(server.port()), nullptr);
    ci.setDataModel(new RecordingImage);
    SignalLog log(&ci);

    QVERIFY(ci.connectInterface());
    QVERIFY(ci.readInterface(1, 0x400, 2));
    QCOMPARE(static_cast<RecordingImage *>(ci.dataModel())->words.value(0x400), 0x1234);
    QVERIFY(ci.writeInterface(1, 0x100, 1));
    const unsigned short words[2] = {5, 6};
    QVERIFY(ci.writeInterface(1, 0x101, 2, words));
    QVERIFY(ci.writeAndReadInterface(1, 0x101, 2, words, 0x100, 3));
    QCOMPARE(static_cast<RecordingImage *>(ci.dataModel())->words.value(0x102), 6);
    ci.disconnectInterface();

    QCOMPARE(log.entries,
             (QStringList{"state 2", "state 3", "read 1 1024 2 stored=1", "write 1 256 1",
                          "write 1 257 2", "read 1 256 3 stored=1", "state 4", "state 1"}));
    QCOMPARE(ci.stateInterface(), ICommunication::UnconnectedState);
    QCOMPARE(ci.errorInterface(), ICommunication::NoError);
}

void TestCommunicationInterface::broadcast()
{
    TestModbusServer server;
    QVERIFY(server.startTcp());
    CommunicationInterface ci(tcpTo(server.port()), nullptr);
    auto *image = new RecordingImage;
    ci.setDataModel(image);
    QVERIFY(ci.connectInterface());
    SignalLog log(&ci);

    // A broadcast read has no answer: nothing is sent and nothing stored.
    QVERIFY(ci.readInterface(0, 256, 10));
    QVERIFY(log.entries.isEmpty());
    QCOMPARE(image->stores, 0);

    QVERIFY(ci.writeInterface(0, 256, 1));
    QCOMPARE(log.entries, QStringList{"write 0 256 0"});
    const unsigned short words[1] = {1};
    QVERIFY(ci.writeAndReadInterface(0, 272, 1, words, 272, 1));
    QCOMPARE(log.entries, QStringList{"write 0 256 0"});
    QCOMPARE(image->stores, 0);
    QTRY_COMPARE(server.requests().size(), 2);
}

void TestCommunicationInterface::failureOrder_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("error");
    QTest::newRow("read") << "read" << int(ICommunication::ReadError);
    QTest::newRow("write") << "write" << int(ICommunication::WriteError);
    QTest::newRow("write multiple") << "writeMultiple" << int(ICommunication::WriteError);
    QTest::newRow("write and read") << "writeAndRead" << int(ICommunication::ReadAndWriteError);
}

void TestCommunicationInterface::failureOrder()
{
    QFETCH(QString, op);
    QFETCH(int, error);
    TestModbusServer server;
    QVERIFY(server.startTcp());
    CommunicationInterface ci(tcpTo(server.port()), nullptr);
    auto *image = new RecordingImage;
    ci.setDataModel(image);
    QVERIFY(ci.connectInterface());
    server.setSilent(true);
    SignalLog log(&ci);

    const unsigned short words[1] = {1};
    bool ok = true;
    if (op == QLatin1String("read"))
        ok = ci.readInterface(1, 0x400, 36);
    else if (op == QLatin1String("write"))
        ok = ci.writeInterface(1, 0x100, 1);
    else if (op == QLatin1String("writeMultiple"))
        ok = ci.writeInterface(1, 0x100, 1, words);
    else
        ok = ci.writeAndReadInterface(1, 0x100, 1, words, 0x100, 1);
    QVERIFY(!ok);
    QCOMPARE(log.entries, (QStringList{QStringLiteral("state %1").arg(1),
                                       QStringLiteral("error %1").arg(error)}));
    QCOMPARE(ci.stateInterface(), ICommunication::UnconnectedState);
    QCOMPARE(image->stores, 0);
}

void TestCommunicationInterface::connectFailure()
{
    CommunicationInterface ci(tcpTo(1), nullptr); // port 1: nothing listens there
    SignalLog log(&ci);
    QVERIFY(!ci.connectInterface());
    QCOMPARE(log.entries, (QStringList{"state 2", "error 4"}));

    auto *t = new ModbusTCP; // no address: no context can be made
    ci.setCommunication(t);
    log.entries.clear();
    QVERIFY(!ci.connectInterface());
    QCOMPARE(log.entries, (QStringList{"state 2", "error 10"}));
    QCOMPARE(ci.stateInterface(), ICommunication::NoContextState);
}

void TestCommunicationInterface::withoutTransportOrImage()
{
    CommunicationInterface bare(nullptr);
    SignalLog log(&bare);
    const unsigned short words[1] = {1};
    QVERIFY(!bare.connectInterface());
    QVERIFY(!bare.readInterface(1, 0, 1));
    QVERIFY(!bare.writeInterface(1, 0, 1));
    QVERIFY(!bare.writeInterface(1, 0, 1, words));
    QVERIFY(!bare.writeAndReadInterface(1, 0, 1, words, 0, 1));
    bare.disconnectInterface();
    QVERIFY(log.entries.isEmpty());
    QCOMPARE(bare.stateInterface(), ICommunication::NoContextState);
    QCOMPARE(bare.errorInterface(), ICommunication::UnknownError);

    // A transport but no image: reads never touch the bus.
    TestModbusServer server;
    QVERIFY(server.startTcp());
    CommunicationInterface ci(tcpTo(server.port()), nullptr);
    QVERIFY(ci.connectInterface());
    QVERIFY(!ci.readInterface(1, 0, 1));
    QVERIFY(!ci.writeAndReadInterface(1, 0, 1, words, 0, 1));
    QTest::qWait(50);
    QVERIFY(server.requests().isEmpty());
}

void TestCommunicationInterface::setCommunication()
{
    bool transportDeleted = false;
    bool imageDeleted = false;
    auto *t = new MarkedTcp(&transportDeleted);
    CommunicationInterface ci(t, nullptr);
    ci.setDataModel(new RecordingImage(&imageDeleted));

    ci.setCommunication(t);
    QVERIFY(!transportDeleted);
    QVERIFY(!imageDeleted);
    QCOMPARE(ci.communication(), t);

    ci.setCommunication(new ModbusTCP);
    QVERIFY(transportDeleted);
    QVERIFY(imageDeleted); // the image lives as long as the transport
    QVERIFY(!ci.dataModel());

    bool secondImage = false;
    ci.setDataModel(new RecordingImage(&secondImage));
    ci.setDataModel(new RecordingImage);
    QVERIFY(secondImage);
}

void TestCommunicationInterface::errorStrings_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "No error occurred.";
    QTest::newRow("1") << 1 << "Failed to read data.";
    QTest::newRow("2") << 2 << "Failed to write data.";
    QTest::newRow("3") << 3 << "Failed to read and write data.";
    QTest::newRow("4") << 4 << "Error occurred during connection.";
    QTest::newRow("5") << 5 << "Configuration error occurred.";
    QTest::newRow("6") << 6 << "Timeout error occurred.";
    QTest::newRow("7") << 7 << "Protocol error occurred.";
    QTest::newRow("8") << 8 << "Reply aborted error occurred.";
    QTest::newRow("9") << 9 << "Unknown error occurred.";
    QTest::newRow("10") << 10 << "Context not found.";
    QTest::newRow("42") << 42 << "Unknown error occurred.";
    QTest::newRow("-1") << -1 << "Unknown error occurred.";
}

void TestCommunicationInterface::errorStrings()
{
    QFETCH(int, error);
    QFETCH(QString, text);
    QCOMPARE(CommunicationInterface::errorString(error), text);
}

void TestCommunicationInterface::chineseErrorStrings()
{
    QTranslator translator;
    QVERIFY(translator.load(
        QStringLiteral(":/translations/Resource/translations/zh_CN_corvane.qm")));
    QCoreApplication::installTranslator(&translator);
    QCOMPARE(CommunicationInterface::errorString(ICommunication::ReadError),
             QString::fromUtf8("读取数据失败。"));
    QCOMPARE(CommunicationInterface::errorString(ICommunication::NoContextError),
             QString::fromUtf8("未找到上下文。"));
    QCOMPARE(CommunicationInterface::errorString(77), QString::fromUtf8("发生未知错误。"));
    QCoreApplication::removeTranslator(&translator);
}

QTEST_GUILESS_MAIN(TestCommunicationInterface)
#include "tst_communicationinterface.moc"
