#include "comm/communicationmanager.h"
#include "comm/machinethread.h"

#include <QMutex>
#include <QSignalSpy>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <QtTest>

class TestCommunicationManager : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void registerAndLookUp();
    void releaseProgress_data();
    void releaseProgress();
    void unresponsiveThreadIsNotDeleted();
};

void TestCommunicationManager::cleanup()
{
    auto *manager = CommunicationManager::instance();
    manager->releaseManager();
    QCOMPARE(manager->threadCount(), 0);
}

void TestCommunicationManager::registerAndLookUp()
{
    auto *manager = CommunicationManager::instance();
    QCOMPARE(CommunicationManager::instance(), manager);
    const QString a = manager->registerThread();
    const QString b = manager->registerThread();
    QCOMPARE(a.size(), 38);
    QVERIFY(QRegularExpression(QStringLiteral(
                                   "^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-"
                                   "[0-9a-f]{12}\\}$"))
                .match(a)
                .hasMatch());
    QVERIFY(a != b);
    QCOMPARE(manager->threadCount(), 2);
    MachineThread *thread = manager->thread(a);
    QVERIFY(thread);
    QVERIFY(!thread->isRunning());
    QVERIFY(!manager->thread(QStringLiteral("{nope}")));

    // A thread that never ran is deleted at once.
    QSignalSpy destroyed(thread, &QObject::destroyed);
    QVERIFY(manager->unregisterThread(a));
    QCOMPARE(destroyed.size(), 1);
    QVERIFY(!manager->thread(a));
    QCOMPARE(manager->threadCount(), 1);
    QVERIFY(!manager->unregisterThread(a));
}

void TestCommunicationManager::releaseProgress_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<QList<int>>("reports");
    QTest::newRow("none") << 0 << QList<int>{};
    QTest::newRow("one") << 1 << QList<int>{100};
    QTest::newRow("three") << 3 << QList<int>{33, 66, 100};
    QTest::newRow("ten") << 10 << QList<int>{20, 40, 60, 80, 100};
}

void TestCommunicationManager::releaseProgress()
{
    QFETCH(int, threads);
    QFETCH(QList<int>, reports);
    auto *manager = CommunicationManager::instance();
    QStringList uuids;
    for (int i = 0; i < threads; ++i)
        uuids << manager->registerThread();
    // One of them runs (with nobody answering, it is on its way out) while released.
    if (!uuids.isEmpty())
        manager->thread(uuids.first())->start();
    // Each thread object is deleted in the thread it belongs to, not on the pool.
    int deletedHere = 0;
    for (const QString &uuid : uuids)
        connect(manager->thread(uuid), &QObject::destroyed, this,
                [&deletedHere] {
                    if (QThread::currentThread() == qApp->thread())
                        ++deletedHere;
                },
                Qt::DirectConnection);
    QMutex seenMutex; // written by the pool thread, read here
    QList<int> seen;
    connect(manager, &CommunicationManager::releaseProgressValueChanged, this,
            [&](int v) {
                QMutexLocker lock(&seenMutex);
                seen << v;
            },
            Qt::DirectConnection);
    // The release runs on a pool thread, as at shutdown.
    auto done = QtConcurrent::run([manager] { manager->releaseManager(); });
    QTRY_VERIFY_WITH_TIMEOUT(done.isFinished(), 20000);
    disconnect(manager, &CommunicationManager::releaseProgressValueChanged, this, nullptr);
    QMutexLocker lock(&seenMutex);
    QCOMPARE(seen, reports);
    QCOMPARE(manager->threadCount(), 0);
    QTRY_COMPARE(deletedHere, threads);
}

void TestCommunicationManager::unresponsiveThreadIsNotDeleted()
{
    auto *manager = CommunicationManager::instance();
    const QString uuid = manager->registerThread();
    MachineThread *thread = manager->thread(uuid);
    // A listener that blocks the machine thread longer than both waits together.
    std::atomic<bool> blocking{false};
    connect(thread, &MachineThread::signalMapperStateChanged, thread,
            [&blocking](FSM::MapperState s, QVariantHash) {
                if (s != FSM::INIT)
                    return;
                blocking.store(true);
                QThread::msleep(CommunicationManager::FirstWaitMs
                                 + CommunicationManager::SecondWaitMs + 1500);
            },
            Qt::DirectConnection);
    thread->start();
    // A stop that comes before the run is under way ends it at once.
    QTRY_VERIFY(blocking.load());
    QTest::ignoreMessage(QtWarningMsg, "First wait timeout, trying gentle stop...");
    QTest::ignoreMessage(QtCriticalMsg, "Second wait timeout, thread unresponsive!");
    QTest::ignoreMessage(QtCriticalMsg, "Thread is still running after all attempts to stop it!");
    QVERIFY(!manager->unregisterThread(uuid));
    QVERIFY(!manager->thread(uuid));
    QVERIFY(thread->isRunning()); // left alone, not deleted under its own feet
    QTRY_VERIFY_WITH_TIMEOUT(thread->isFinished(), 10000);
    thread->wait();
    delete thread;
}

QTEST_GUILESS_MAIN(TestCommunicationManager)
#include "tst_communicationmanager.moc"
