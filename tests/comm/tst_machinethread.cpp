#include "comm/communicationinterface.h"
#include "comm/idatamodel.h"
#include "comm/machinethread.h"
#include "comm/private/commandread.h"
#include "comm/private/commandwriteandread.h"
#include "comm/private/modbustcp.h"
#include "comm/rotcpconnectparam.h"
#include "comm/rtuconnectparam.h"
#include "comm/tcpconnectparam.h"
#include "tests/support/freeport.h"
#include "tests/support/ptypair.h"
#include "tests/support/pymodbusserver.h"
#include "tests/support/testmodbusserver.h"

#include <QMutex>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

class Image : public IDataModel
{
public:
    int modelType() const override { return 4; }
    void setRegisters(int addr, int num, const unsigned short *values) override
    {
        QMutexLocker lock(&mutex);
        for (int i = 0; i < num; ++i)
            words[addr + i] = values[i];
    }
    int value(int addr)
    {
        QMutexLocker lock(&mutex);
        return words.value(addr, -1);
    }
    QMutex mutex;
    QMap<int, int> words;
};

// Gives the machine thread what it connects to before a run, as the device session
// does, and records every notification it sees.
class Listener : public QObject
{
    Q_OBJECT

public:
    explicit Listener(MachineThread *thread) : m_thread(thread)
    {
        // Heard in the machine thread itself, as it happens: nothing of that thread's is
        // read elsewhere while it runs on.
        connect(thread, &MachineThread::signalMapperStateChanged, this, &Listener::onState,
                Qt::DirectConnection);
        if (!m_thread->commInterface()->dataModel())
            m_thread->commInterface()->setDataModel(new Image);
    }
    ~Listener() override
    {
        if (m_thread)
            m_thread->clearConnection();
    }

    void answerTcp(int port, int timeout = 500)
    {
        TCPConnectParam p;
        p.ip = QStringLiteral("127.0.0.1");
        p.port = port;
        p.timeout = timeout;
        m_thread->setConnection(ICommunication::ModbusTCPType, QVariant::fromValue(p));
    }
    void answerRot(int port)
    {
        ROTCPConnectParam p;
        p.ip = QStringLiteral("127.0.0.1");
        p.port = port;
        p.timeout = 2000;
        m_thread->setConnection(ICommunication::ModbusROTType, QVariant::fromValue(p));
    }
    void answerRtu(const QString &port)
    {
        RTUConnectParam p;
        p.portName = port;
        m_thread->setConnection(ICommunication::ModbusRTUType, QVariant::fromValue(p));
    }
    // Nothing to connect to: the run ends at once.
    void answerNothing() { m_thread->clearConnection(); }
    // A kind of transport the factory does not know.
    void answerUnknownType()
    {
        m_thread->setConnection(ICommunication::CommunicationType(99), QVariant());
    }
    // No register image to read into.
    void withoutImage() { m_thread->commInterface()->setDataModel(nullptr); }

    QList<FSM::MapperState> seenStates() const
    {
        QMutexLocker lock(&m_mutex);
        return m_states;
    }
    QList<QVariantHash> seenArgs() const
    {
        QMutexLocker lock(&m_mutex);
        return m_args;
    }
    void forget()
    {
        QMutexLocker lock(&m_mutex);
        m_states.clear();
        m_args.clear();
    }

public slots:
    void onState(FSM::MapperState state, QVariantHash a)
    {
        QMutexLocker lock(&m_mutex);
        m_states << state;
        m_args << a;
    }

private:
    QPointer<MachineThread> m_thread;
    mutable QMutex m_mutex;
    QList<FSM::MapperState> m_states;
    QList<QVariantHash> m_args;
};

// Counts how often each command's callback ran and whether its state was released.
struct CallbackBook {
    QMutex mutex;
    QList<int> calls;   // per command
    QList<bool> oks;
    QList<int> order;   // command indexes in the order their callbacks ran
    QList<std::weak_ptr<int>> tokens;

    CommandCallback make()
    {
        QMutexLocker lock(&mutex);
        const int index = int(calls.size());
        calls << 0;
        oks << false;
        auto token = std::make_shared<int>(index);
        tokens << token;
        return [this, index, token](bool ok, CommandBase *) {
            QMutexLocker lock(&mutex);
            ++calls[index];
            oks[index] = ok;
            order << index;
        };
    }
    int called()
    {
        QMutexLocker lock(&mutex);
        return int(order.size());
    }
    int lastCalls()
    {
        QMutexLocker lock(&mutex);
        return calls.last();
    }
    // Every callback ran at most once, and every command's state is gone.
    bool settled()
    {
        QMutexLocker lock(&mutex);
        for (int c : calls)
            if (c > 1)
                return false;
        for (const auto &t : tokens)
            if (!t.expired())
                return false;
        return true;
    }
};

QList<FSM::MapperState> seq(std::initializer_list<FSM::MapperState> list)
{
    return QList<FSM::MapperState>(list);
}

} // namespace

Q_DECLARE_METATYPE(QList<FSM::MapperState>)

class TestMachineThread : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void systemPortNames_data();
    void systemPortNames();
    void noListener();
    void refusedConnects_data();
    void refusedConnects();
    void connectRunStop();
    void commandsRunInOrder();
    void pollsYieldToOtherCommands();
    void readSplitting_data();
    void readSplitting();
    void buildersOutsideOp();
    void buildersRefuseOutsideTheProtocol();
    void pauseAndResume();
    void clearQueue();
    void stopWithFullQueue();
    void requestFailures_data();
    void requestFailures();
    void restart();
    void rtuOverPty();
    void rtuOverTcpWithIndependentServer();

private:
    bool startAndReachOp();
    void waitFinished();

    std::unique_ptr<TestModbusServer> m_server;
    std::unique_ptr<MachineThread> m_thread;
    std::unique_ptr<Listener> m_listener;
};

void TestMachineThread::init()
{
    m_server = std::make_unique<TestModbusServer>();
    QVERIFY(m_server->startTcp());
    m_thread = std::make_unique<MachineThread>();
    m_listener = std::make_unique<Listener>(m_thread.get());
    m_listener->answerTcp(m_server->port());
}

void TestMachineThread::cleanup()
{
    if (m_thread) {
        m_thread->stop();
        QTRY_VERIFY_WITH_TIMEOUT(m_thread->isFinished() || !m_thread->isRunning(), 10000);
        m_thread->wait(); // returns at once; joins the thread before it is deleted
    }
    m_thread.reset();
    m_listener.reset();
    m_server.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool TestMachineThread::startAndReachOp()
{
    m_thread->start();
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (m_thread->mapperState() == FSM::OP && m_listener->seenStates().contains(FSM::OP))
            return true;
        if (m_thread->isFinished())
            return false;
    }
    return false;
}

void TestMachineThread::waitFinished()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_thread->isFinished(), 10000);
    m_thread->wait();
    QCoreApplication::processEvents();
}

void TestMachineThread::systemPortNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::newRow("usb") << "ttyUSB0" << "/dev/ttyUSB0";
    QTest::newRow("pty path") << "/tmp/ttyV0" << "/tmp/ttyV0";
    QTest::newRow("dev path") << "/dev/ttyS1" << "/dev/ttyS1";
    QTest::newRow("empty") << "" << "";
}

void TestMachineThread::systemPortNames()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    QCOMPARE(RTUConnectParam::systemPortName(name), path);
}

void TestMachineThread::noListener()
{
    m_listener.reset(); // nobody answers
    QMutex mutex;
    QList<FSM::MapperState> states;
    connect(m_thread.get(), &MachineThread::signalMapperStateChanged, this,
            [&](FSM::MapperState s, QVariantHash) {
                QMutexLocker lock(&mutex);
                states << s;
            },
            Qt::DirectConnection);
    m_thread->start();
    waitFinished();
    QMutexLocker lock(&mutex);
    QCOMPARE(states, seq({FSM::INIT, FSM::ERR_QUIT, FSM::PRE_QUIT, FSM::QUIT}));
    QCOMPARE(m_thread->mapperState(), FSM::QUIT);
    QVERIFY(m_thread->isStopped());
}

void TestMachineThread::refusedConnects_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QList<FSM::MapperState>>("states");
    QTest::addColumn<int>("error"); // -1: no error signal expected
    QTest::addColumn<bool>("transportCreated");

    const auto refusedAtInit = seq({FSM::INIT, FSM::ERR_QUIT, FSM::PRE_QUIT, FSM::QUIT});
    const auto refusedAtIp = seq({FSM::INIT, FSM::IP, FSM::ERR_QUIT, FSM::PRE_QUIT, FSM::QUIT});
    const auto refusedAtPreOp =
        seq({FSM::INIT, FSM::IP, FSM::PRE_OP, FSM::ERR_QUIT, FSM::PRE_QUIT, FSM::QUIT});
    QTest::newRow("nothing to connect to") << "init" << refusedAtInit << -1 << false;
    QTest::newRow("no register image") << "image" << refusedAtIp << -1 << false;
    QTest::newRow("unknown type") << "type" << refusedAtPreOp << -1 << false;
    QTest::newRow("closed port") << "closed" << refusedAtPreOp
                                 << int(ICommunication::ConnectionError) << true;
    QTest::newRow("empty port name") << "empty" << refusedAtPreOp
                                     << int(ICommunication::NoContextError) << true;
}

void TestMachineThread::refusedConnects()
{
    QFETCH(QString, answer);
    QFETCH(QList<FSM::MapperState>, states);
    QFETCH(int, error);
    QFETCH(bool, transportCreated);
    if (answer == QLatin1String("init"))
        m_listener->answerNothing();
    else if (answer == QLatin1String("image"))
        m_listener->withoutImage();
    else if (answer == QLatin1String("type"))
        m_listener->answerUnknownType();
    else if (answer == QLatin1String("closed"))
        m_listener->answerTcp(freeTcpPort());
    else
        m_listener->answerRtu(QString());

    QSignalSpy errors(m_thread.get(), &MachineThread::signalErrorOccurred);
    m_thread->start();
    waitFinished();
    QCOMPARE(m_listener->seenStates(), states);
    QCOMPARE(bool(m_thread->commInterface()->communication()), transportCreated);
    QTRY_COMPARE(errors.size(), error < 0 ? 0 : 1);
    if (error >= 0)
        QCOMPARE(errors.at(0).at(0).value<ICommunication::Error>(),
                 ICommunication::Error(error));
}

void TestMachineThread::connectRunStop()
{
    QSignalSpy transportStates(m_thread.get(), &MachineThread::signalStateChanged);
    QVERIFY(startAndReachOp());
    QCOMPARE(m_listener->seenStates(), seq({FSM::INIT, FSM::IP, FSM::PRE_OP, FSM::PS, FSM::SAFE_OP,
                                      FSM::SO, FSM::OP}));
    QCOMPARE(m_thread->commInterface()->stateInterface(), ICommunication::ConnectedState);

    // Idle steps in OP do not repeat the OP notification.
    QTest::qWait(150);
    QCOMPARE(m_listener->seenStates().count(FSM::OP), 1);

    m_thread->stop();
    waitFinished();
    const auto tail = m_listener->seenStates().mid(7);
    QVERIFY2(tail == seq({FSM::PRE_QUIT, FSM::QUIT})
                 || tail == seq({FSM::SAFE_OP, FSM::PRE_QUIT, FSM::QUIT}),
             qPrintable(QString::number(tail.size())));
    QCOMPARE(m_thread->commInterface()->stateInterface(), ICommunication::UnconnectedState);
    QTRY_COMPARE(transportStates.size(), 4);
    QCOMPARE(transportStates.at(0).at(0).value<ICommunication::State>(),
             ICommunication::ConnectingState);
    QCOMPARE(transportStates.at(1).at(0).value<ICommunication::State>(),
             ICommunication::ConnectedState);
    QCOMPARE(transportStates.at(2).at(0).value<ICommunication::State>(),
             ICommunication::ClosingState);
    QCOMPARE(transportStates.at(3).at(0).value<ICommunication::State>(),
             ICommunication::UnconnectedState);
}

void TestMachineThread::commandsRunInOrder()
{
    QVERIFY(startAndReachOp());
    m_server->setRegister(0x400, 77);
    QSignalSpy reads(m_thread.get(), &MachineThread::signalReadResult);
    QSignalSpy writes(m_thread.get(), &MachineThread::signalWriteResult);
    CallbackBook book;
    m_thread->enqueueCommandInfoRead(1, 0x400, 2, book.make());
    m_thread->enqueueCommandInfoWrite(2, 0x100, 0x10001, book.make());
    m_thread->enqueueCommandInfoWriteMultiple(3, 0x101, {4, 5, 6}, book.make());
    m_thread->enqueueCommandInfoWriteAndRead(1, 0x101, {7}, 0x100, 4, book.make());
    QTRY_COMPARE(book.called(), 4);
    QCOMPARE(book.order, (QList<int>{0, 1, 2, 3}));
    QCOMPARE(book.oks, (QList<bool>{true, true, true, true}));
    QVERIFY(book.settled());

    const auto log = m_server->requests();
    QCOMPARE(log.size(), 4);
    QCOMPARE(log[0].function, 0x03);
    QCOMPARE(log[1].function, 0x06);
    QCOMPARE(log[1].slave, 2);
    QCOMPARE(log[1].values, QVector<int>{1}); // the low 16 bits of 0x10001
    QCOMPARE(log[2].values, (QVector<int>{4, 5, 6}));
    QCOMPARE(log[3].function, 0x17);

    auto *image = static_cast<Image *>(m_thread->commInterface()->dataModel());
    QCOMPARE(image->value(0x400), 77);
    QCOMPARE(image->value(0x101), 7);
    QCOMPARE(image->value(0x103), 6);
    QTRY_COMPARE(reads.size(), 2);
    QCOMPARE(reads.at(1), (QList<QVariant>{1, 0x100, 4}));
    QTRY_COMPARE(writes.size(), 2);
    QCOMPARE(writes.at(1), (QList<QVariant>{3, 0x101, 3}));
}

void TestMachineThread::pollsYieldToOtherCommands()
{
    m_listener->answerTcp(m_server->port(), 1000);
    QVERIFY(startAndReachOp());
    // A slow device: commands queue up behind the one on the wire.
    m_server->setReplyDelayMs(80);
    m_server->clearRequests();
    CallbackBook book;
    m_thread->enqueueCommandInfoRead(1, 0x500, 4, book.make());
    QVERIFY(m_thread->enqueueCommandInfoPoll(1, 0x400, 36, book.make()));
    // The same poll while the first one waits: refused, its callback dropped unrun.
    QVERIFY(!m_thread->enqueueCommandInfoPoll(1, 0x400, 36, book.make()));
    QVERIFY(m_thread->enqueueCommandInfoPoll(1, 0x401, 1, book.make()));
    m_thread->enqueueCommandInfoWrite(1, 0x600, 5, book.make());
    m_thread->enqueueCommandInfoRead(1, 0x600, 9, book.make());
    QVERIFY(m_thread->isPollPending());
    QTRY_COMPARE_WITH_TIMEOUT(book.called(), 5, 5000);
    // The write and the read asked for later overtake both queued polls.
    QCOMPARE(book.order, (QList<int>{0, 4, 5, 1, 3}));
    QVERIFY(book.settled());
    const auto log = m_server->requests();
    QCOMPARE(log.size(), 5);
    const QList<QPair<int, int>> wire = {{0x03, 0x500}, {0x06, 0x600}, {0x03, 0x600},
                                         {0x03, 0x400}, {0x03, 0x401}};
    for (int i = 0; i < int(wire.size()); ++i) {
        QCOMPARE(log[i].function, wire[i].first);
        QCOMPARE(log[i].addr, wire[i].second);
    }
    QCOMPARE(log[3].count, 36);

    // A poll on the wire also blocks its repetition, until its reply is in.
    m_server->clearRequests();
    QVERIFY(m_thread->enqueueCommandInfoPoll(1, 0x400, 36));
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requests().size(), 1, 5000);
    QVERIFY(m_thread->isPollPending());
    QVERIFY(!m_thread->enqueueCommandInfoPoll(1, 0x400, 36));
    QTRY_VERIFY_WITH_TIMEOUT(!m_thread->isPollPending(), 5000);
    // Its time on the wire includes the device's 80 ms.
    QVERIFY2(m_thread->lastPollWireUs() >= 80000, qPrintable(
        QString::number(m_thread->lastPollWireUs())));
    QVERIFY(m_thread->enqueueCommandInfoPoll(1, 0x400, 36));
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requests().size(), 2, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(m_thread->isIdle(), 5000);
    QCOMPARE(m_server->requests().size(), 2);
}

void TestMachineThread::readSplitting_data()
{
    QTest::addColumn<int>("num");
    QTest::addColumn<QList<int>>("chunks");
    QTest::newRow("300") << 300 << QList<int>{125, 125, 50};
    QTest::newRow("250") << 250 << QList<int>{125, 125};
    QTest::newRow("126") << 126 << QList<int>{125, 1};
    QTest::newRow("125") << 125 << QList<int>{125};
    QTest::newRow("0") << 0 << QList<int>{};
}

void TestMachineThread::readSplitting()
{
    QFETCH(int, num);
    QFETCH(QList<int>, chunks);
    QVERIFY(startAndReachOp());
    CallbackBook book;
    auto callback = book.make();
    QList<int> seen;
    QMutex mutex;
    m_thread->enqueueCommandInfoRead(1, 0x100, num, [&, callback](bool ok, CommandBase *c) {
        callback(ok, c);
        QMutexLocker lock(&mutex);
        seen << static_cast<CommandRead *>(c)->num;
    });
    QTRY_COMPARE(m_thread->count(), 0);
    QTRY_COMPARE(book.called(), int(chunks.size()));
    QTest::qWait(60);
    QCOMPARE(book.called(), int(chunks.size())); // one call per chunk, no more
    QMutexLocker lock(&mutex);
    QCOMPARE(seen, chunks);
    const auto log = m_server->requests();
    QCOMPARE(log.size(), chunks.size());
    for (int i = 0; i < chunks.size(); ++i) {
        QCOMPARE(log[i].addr, 0x100 + 125 * i);
        QCOMPARE(log[i].count, chunks[i]);
    }
}

void TestMachineThread::buildersOutsideOp()
{
    // Before the thread ever ran: INIT.
    CallbackBook book;
    m_thread->enqueueCommandInfoRead(1, 0, 1, book.make());
    m_thread->enqueueCommandInfoWrite(1, 0, 1, book.make());
    m_thread->enqueueCommandInfoWriteMultiple(1, 0, {1}, book.make());
    m_thread->enqueueCommandInfoWriteAndRead(1, 0, {1}, 0, 1, book.make());
    QCOMPARE(m_thread->count(), 0);
    QVERIFY(book.settled()); // the callbacks were dropped, not kept
    QCOMPARE(book.called(), 0);
}

void TestMachineThread::buildersRefuseOutsideTheProtocol()
{
    QVERIFY(startAndReachOp());
    const QRegularExpression refused(QStringLiteral("refused"));
    CallbackBook book;
    for (int i = 0; i < 8; ++i)
        QTest::ignoreMessage(QtWarningMsg, refused);
    m_thread->enqueueCommandInfoRead(1, -1, 1, book.make());
    m_thread->enqueueCommandInfoRead(-3, 0, 1, book.make());
    m_thread->enqueueCommandInfoRead(1, 0, -5, book.make());
    m_thread->enqueueCommandInfoWrite(1, 70000, 1, book.make());
    m_thread->enqueueCommandInfoWriteMultiple(1, 0, QList<int>(124, 1), book.make());
    m_thread->enqueueCommandInfoWriteMultiple(1, 0, {}, book.make());
    m_thread->enqueueCommandInfoWriteAndRead(1, 0, QList<int>(122, 1), 0, 1, book.make());
    m_thread->enqueueCommandInfoWriteAndRead(1, 0, {1}, 0, 126, book.make());
    QCOMPARE(m_thread->count(), 0);
    QVERIFY(book.settled());
    QTest::qWait(60);
    QVERIFY(m_server->requests().isEmpty());
    QCOMPARE(m_thread->mapperState(), FSM::OP);
}

void TestMachineThread::pauseAndResume()
{
    QVERIFY(startAndReachOp());
    m_listener->forget();
    m_thread->pause(true);
    QCOMPARE(m_thread->mapperState(), FSM::SAFE_OP);
    QVERIFY(m_thread->isPaused());
    QTRY_COMPARE(m_listener->seenStates().size(), 1);
    QTest::qWait(150);
    QCOMPARE(m_listener->seenStates(), seq({FSM::SAFE_OP})); // once, however long the pause
    QCOMPARE(m_listener->seenArgs().at(0).value(QStringLiteral("isPaused")).toBool(), true);

    CallbackBook book;
    m_thread->enqueueCommandInfoRead(1, 0, 1, book.make());
    QCOMPARE(m_thread->count(), 0);

    m_thread->pause(false);
    QTRY_COMPARE(m_listener->seenStates().size(), 4);
    QCOMPARE(m_listener->seenStates(), seq({FSM::SAFE_OP, FSM::SAFE_OP, FSM::SO, FSM::OP}));
    QVERIFY(m_listener->seenArgs().at(1).isEmpty());
}

void TestMachineThread::clearQueue()
{
    QVERIFY(startAndReachOp());
    m_server->setReplyDelayMs(100);
    CallbackBook book;
    for (int i = 0; i < 10; ++i)
        m_thread->enqueueCommandInfoRead(1, i, 1, book.make());
    QTRY_VERIFY(book.called() >= 1 || m_server->requests().size() >= 1);
    m_thread->clearCommandInfoQueue();
    QCOMPARE(m_thread->count(), 0);
    QTRY_VERIFY(book.settled());
    QVERIFY(book.called() <= 2);
    // The thread goes on: SAFE_OP, SO and back into OP.
    QTRY_COMPARE(m_thread->mapperState(), FSM::OP);
    QVERIFY(m_thread->isRunning());
    m_server->setReplyDelayMs(0);
    m_thread->enqueueCommandInfoRead(1, 0, 1, book.make());
    QTRY_COMPARE(book.lastCalls(), 1);
}

void TestMachineThread::stopWithFullQueue()
{
    QVERIFY(startAndReachOp());
    m_server->setReplyDelayMs(100);
    CallbackBook book;
    for (int i = 0; i < 10; ++i)
        m_thread->enqueueCommandInfoRead(1, i, 1, book.make());
    QTRY_VERIFY(m_server->requests().size() >= 1);
    m_thread->stop();
    waitFinished();
    QVERIFY(book.settled()); // ran once or deleted, never both, nothing kept
    QVERIFY(book.called() >= 1 && book.called() <= 2);
    QCOMPARE(m_thread->count(), 0);
    QCOMPARE(m_listener->seenStates().last(), FSM::QUIT);
    QCOMPARE(m_listener->seenStates().at(m_listener->seenStates().size() - 2), FSM::PRE_QUIT);
    QVERIFY(!m_listener->seenStates().contains(FSM::ERR_QUIT));
    QCOMPARE(m_thread->commInterface()->stateInterface(), ICommunication::UnconnectedState);
}

void TestMachineThread::requestFailures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("error");
    QTest::newRow("read times out") << "silent" << int(ICommunication::ReadError);
    QTest::newRow("server goes away") << "gone" << int(ICommunication::ReadError);
}

void TestMachineThread::requestFailures()
{
    QFETCH(QString, fault);
    QFETCH(int, error);
    m_listener->answerTcp(m_server->port(), 300);
    QVERIFY(startAndReachOp());
    QSignalSpy states(m_thread.get(), &MachineThread::signalStateChanged);
    QSignalSpy errors(m_thread.get(), &MachineThread::signalErrorOccurred);
    states.clear();
    if (fault == QLatin1String("silent"))
        m_server->setSilent(true);
    else
        m_server->stop();

    CallbackBook book;
    for (int i = 0; i < 5; ++i)
        m_thread->enqueueCommandInfoRead(1, 0x400, 36, book.make());
    waitFinished();

    QVERIFY(book.settled());
    QVERIFY(book.called() >= 1);
    QCOMPARE(book.oks.first(), false);
    QVERIFY(book.calls.first() == 1);
    QCOMPARE(m_thread->count(), 0);
    const auto seen = m_listener->seenStates();
    const auto tail = seen.mid(seen.indexOf(FSM::ERR_QUIT));
    QCOMPARE(tail, seq({FSM::ERR_QUIT, FSM::PRE_QUIT, FSM::QUIT}));
    QVERIFY(states.size() >= 1);
    QCOMPARE(states.at(0).at(0).value<ICommunication::State>(),
             ICommunication::UnconnectedState);
    QVERIFY(errors.size() >= 1);
    QCOMPARE(errors.at(0).at(0).value<ICommunication::Error>(), ICommunication::Error(error));
}

void TestMachineThread::restart()
{
    QVERIFY(startAndReachOp());
    m_thread->stop();
    waitFinished();
    IDataModel *image = m_thread->commInterface()->dataModel();
    m_listener->forget();
    QVERIFY(startAndReachOp());
    QCOMPARE(m_listener->seenStates().first(), FSM::INIT);
    // The transport of the same kind is kept, and with it the register image.
    QCOMPARE(m_thread->commInterface()->dataModel(), image);
    CallbackBook book;
    m_thread->enqueueCommandInfoRead(1, 0, 1, book.make());
    QTRY_COMPARE(book.called(), 1);
    QCOMPARE(book.oks.first(), true);
}

void TestMachineThread::rtuOverPty()
{
    PtyPair line;
    QVERIFY(line.start());
    TestModbusServer rtu;
    QVERIFY(rtu.startRtu(line.endB(), 1));
    rtu.setRegister(0x401, 0xCAFE);
    m_listener->answerRtu(line.endA());
    QVERIFY(startAndReachOp());
    QCOMPARE(m_thread->commInterface()->communication()->communicationType(),
             ICommunication::ModbusRTUType);
    CallbackBook book;
    m_thread->enqueueCommandInfoRead(1, 0x400, 36, book.make());
    m_thread->enqueueCommandInfoWrite(0, 0x100, 1, book.make()); // broadcast
    m_thread->enqueueCommandInfoWriteAndRead(1, 0x100, {0}, 0x100, 1, book.make());
    QTRY_COMPARE(book.called(), 3);
    QCOMPARE(book.oks, (QList<bool>{true, true, true}));
    auto *image = static_cast<Image *>(m_thread->commInterface()->dataModel());
    QCOMPARE(image->value(0x401), 0xCAFE);
    QCOMPARE(rtu.requests().size(), 3);
    QCOMPARE(rtu.requests().at(1).slave, 0);
}

void TestMachineThread::rtuOverTcpWithIndependentServer()
{
    if (!PyModbusServer::available())
        QFAIL("python3-pymodbus is not installed (scripts/deps.sh installs it)");
    PyModbusServer server;
    QVERIFY(server.start(PyModbusServer::RtuOverTcp, 1));
    m_listener->answerRot(server.port());
    QVERIFY(startAndReachOp());
    QCOMPARE(m_thread->commInterface()->communication()->communicationType(),
             ICommunication::ModbusROTType);
    CallbackBook book;
    m_thread->enqueueCommandInfoWriteMultiple(1, 0x500, {0xFFFF, 0xFE0C}, book.make());
    m_thread->enqueueCommandInfoWriteAndRead(1, 0x502, {7}, 0x500, 3, book.make());
    QTRY_COMPARE_WITH_TIMEOUT(book.called(), 2, 10000);
    QCOMPARE(book.oks, (QList<bool>{true, true}));
    auto *image = static_cast<Image *>(m_thread->commInterface()->dataModel());
    QCOMPARE(image->value(0x500), 0xFFFF);
    QCOMPARE(image->value(0x501), 0xFE0C);
    QCOMPARE(image->value(0x502), 7);
}

QTEST_GUILESS_MAIN(TestMachineThread)
#include "tst_machinethread.moc"
