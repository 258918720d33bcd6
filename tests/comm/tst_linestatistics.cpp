// Line statistics from fixed inputs: nearest-rank percentiles of typed-in samples, the
// suggested response timeout, each failure kind counted where it belongs, the sample
// window, reset, and a snapshot taken while another thread records.
#include "comm/linestatistics.h"

#include <QThread>
#include <QtTest>

#include <atomic>

class TestLineStatistics : public QObject
{
    Q_OBJECT

private slots:
    void percentile_data();
    void percentile();
    void suggestedTimeout_data();
    void suggestedTimeout();
    void outcomesAddUpToRequests();
    void snapshotFigures();
    void windowKeepsTheLatestAnswers();
    void resetStartsAfresh();
    void staleBytesAreCountedApart();
    void snapshotWhileRecording();
};

void TestLineStatistics::percentile_data()
{
    QTest::addColumn<QVector<qint64>>("samples");
    QTest::addColumn<int>("percent");
    QTest::addColumn<qint64>("expected");

    QTest::newRow("none") << QVector<qint64>{} << 50 << qint64(-1);
    QTest::newRow("one, median") << QVector<qint64>{700} << 50 << qint64(700);
    QTest::newRow("one, p99") << QVector<qint64>{700} << 99 << qint64(700);
    // Nearest rank: ceil(p/100 * n); unsorted input.
    QTest::newRow("four, median is the 2nd")
        << QVector<qint64>{40, 10, 30, 20} << 50 << qint64(20);
    QTest::newRow("five, median is the 3rd")
        << QVector<qint64>{50, 10, 40, 20, 30} << 50 << qint64(30);
    QTest::newRow("ten, p95 is the 10th")
        << QVector<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 100} << 95 << qint64(100);
    QTest::newRow("ten, p90 is the 9th")
        << QVector<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 100} << 90 << qint64(9);
    QTest::newRow("twenty, p95 is the 19th")
        << QVector<qint64>{20, 19, 18, 17, 16, 15, 14, 13, 12, 11,
                           10, 9,  8,  7,  6,  5,  4,  3,  2,  1}
        << 95 << qint64(19);
    QTest::newRow("hundred and one, p99 is the 100th") << [] {
        QVector<qint64> v;
        for (int i = 1; i <= 101; ++i)
            v << i * 10;
        return v;
    }() << 99 << qint64(1000);
    QTest::newRow("p100 is the maximum") << QVector<qint64>{5, 9, 7} << 100 << qint64(9);
    QTest::newRow("duplicates") << QVector<qint64>{3, 3, 3, 8} << 75 << qint64(3);
    QTest::newRow("percent 0 refused") << QVector<qint64>{1, 2} << 0 << qint64(-1);
}

void TestLineStatistics::percentile()
{
    QFETCH(QVector<qint64>, samples);
    QFETCH(int, percent);
    QFETCH(qint64, expected);
    QCOMPARE(LineStatistics::percentile(samples, percent), expected);
}

void TestLineStatistics::suggestedTimeout_data()
{
    QTest::addColumn<qint64>("p99Us");
    QTest::addColumn<int>("expectedMs");

    QTest::newRow("no figure") << qint64(-1) << -1;
    QTest::newRow("loopback: the floor") << qint64(350) << 100;
    QTest::newRow("just under the floor") << qint64(66000) << 100;  // 99 ms
    QTest::newRow("just over the floor") << qint64(67000) << 110;   // 100.5 ms
    QTest::newRow("9600 baud read") << qint64(120000) << 180;      // 180 ms exactly
    QTest::newRow("rounded up to 10 ms") << qint64(120001) << 190;  // 180.0015 ms
    QTest::newRow("slow gateway") << qint64(1234000) << 1860;       // 1851 ms
}

void TestLineStatistics::suggestedTimeout()
{
    QFETCH(qint64, p99Us);
    QFETCH(int, expectedMs);
    QCOMPARE(LineStatistics::suggestedTimeoutMs(p99Us), expectedMs);
}

void TestLineStatistics::outcomesAddUpToRequests()
{
    LineStatistics stats;
    const auto fail = [&](FailureCause::Kind kind, int code = 0) {
        FailureCause c;
        c.kind = kind;
        c.code = code;
        stats.recordFailure(c);
    };
    stats.recordAnswer(1000);
    stats.recordAnswer(2000);
    fail(FailureCause::Timeout);
    fail(FailureCause::Garbled, 7);
    fail(FailureCause::Malformed);
    fail(FailureCause::EchoMismatch);
    fail(FailureCause::BadCrc);
    fail(FailureCause::BadCrc);
    fail(FailureCause::Exception, 2);
    fail(FailureCause::Exception, 2);
    fail(FailureCause::Exception, 4);
    fail(FailureCause::WrongDevice);
    fail(FailureCause::LateReply, 8);
    fail(FailureCause::SystemError, 5);
    // Nothing was sent for these: not requests on the line.
    fail(FailureCause::BadArgument);
    fail(FailureCause::BadSettings);
    fail(FailureCause::NoCause);
    stats.recordEchoRemoved();

    const LineStatistics::Snapshot s = stats.snapshot();
    QCOMPARE(s.requests, 14);
    QCOMPARE(s.answered, 2);
    QCOMPARE(s.noAnswer, 1);
    QCOMPARE(s.garbled, 3);
    QCOMPARE(s.badCrc, 2);
    QCOMPARE(s.exceptions.value(2), 2);
    QCOMPARE(s.exceptions.value(4), 1);
    QCOMPARE(s.exceptions.size(), 2);
    QCOMPARE(s.exceptionCount(), 3);
    QCOMPARE(s.wrongDevice, 1);
    QCOMPARE(s.lateReplies, 1);
    QCOMPARE(s.otherFailures, 1);
    QCOMPARE(s.echoesRemoved, 1);
    QCOMPARE(s.answered + s.noAnswer + s.garbled + s.badCrc + s.exceptionCount()
                 + s.wrongDevice + s.lateReplies + s.otherFailures,
             s.requests);
    // Only answers give round trips.
    QCOMPARE(s.samples, 2);
}

void TestLineStatistics::snapshotFigures()
{
    LineStatistics stats;
    LineStatistics::Snapshot s = stats.snapshot();
    QCOMPARE(s.medianUs, -1);
    QCOMPARE(s.maxUs, -1);
    QCOMPARE(s.suggestedTimeoutMs, -1);

    // Nine answers: not enough for a suggestion yet.
    const qint64 times[] = {12000, 11000, 13000, 10000, 14000, 15000, 16000, 17000, 90000};
    for (qint64 t : times)
        stats.recordAnswer(t);
    s = stats.snapshot();
    QCOMPARE(s.samples, 9);
    QCOMPARE(s.medianUs, 14000);
    QCOMPARE(s.p95Us, 90000);
    QCOMPARE(s.maxUs, 90000);
    QCOMPARE(s.suggestedTimeoutMs, -1);

    stats.recordAnswer(18000);
    s = stats.snapshot();
    QCOMPARE(s.samples, 10);
    QCOMPARE(s.medianUs, 14000); // 5th of 10
    QCOMPARE(s.p95Us, 90000);
    QCOMPARE(s.p99Us, 90000);
    QCOMPARE(s.suggestedTimeoutMs, 140); // 135 ms up to 140
}

void TestLineStatistics::windowKeepsTheLatestAnswers()
{
    LineStatistics stats;
    // A slow start, then a full window of fast answers: the percentiles forget the slow
    // ones, the maximum does not.
    for (int i = 0; i < 100; ++i)
        stats.recordAnswer(500000);
    for (int i = 0; i < LineStatistics::SampleWindow; ++i)
        stats.recordAnswer(2000);
    const LineStatistics::Snapshot s = stats.snapshot();
    QCOMPARE(s.samples, LineStatistics::SampleWindow);
    QCOMPARE(s.answered, 100 + LineStatistics::SampleWindow);
    QCOMPARE(s.p99Us, 2000);
    QCOMPARE(s.maxUs, 500000);
}

// Stale bytes are counted in bytes, beside the requests: passing them over never made a
// request fail, so no outcome changes.
void TestLineStatistics::staleBytesAreCountedApart()
{
    LineStatistics stats;
    stats.recordAnswer(1000);
    stats.recordStaleDiscarded(81);
    stats.recordStaleDiscarded(0);
    stats.recordStaleDiscarded(-4);
    stats.recordStaleDiscarded(6);
    LineStatistics::Snapshot s = stats.snapshot();
    QCOMPARE(s.staleBytes, 87);
    QCOMPARE(s.requests, 1);
    QCOMPARE(s.answered, 1);
    QCOMPARE(s.garbled, 0);
    stats.reset();
    QCOMPARE(stats.snapshot().staleBytes, 0);
}

void TestLineStatistics::resetStartsAfresh()
{
    LineStatistics stats;
    stats.recordAnswer(3000);
    FailureCause c;
    c.kind = FailureCause::Exception;
    c.code = 3;
    stats.recordFailure(c);
    stats.recordEchoRemoved();
    stats.reset();
    LineStatistics::Snapshot s = stats.snapshot();
    QCOMPARE(s.requests, 0);
    QCOMPARE(s.answered, 0);
    QVERIFY(s.exceptions.isEmpty());
    QCOMPARE(s.echoesRemoved, 0);
    QCOMPARE(s.samples, 0);
    QCOMPARE(s.maxUs, -1);
    stats.recordAnswer(4000);
    s = stats.snapshot();
    QCOMPARE(s.requests, 1);
    QCOMPARE(s.medianUs, 4000);
}

void TestLineStatistics::snapshotWhileRecording()
{
    LineStatistics stats;
    constexpr int PerThread = 20000;
    std::atomic<bool> go{false};
    QThread *writer = QThread::create([&] {
        while (!go.load())
            QThread::yieldCurrentThread();
        FailureCause c;
        c.kind = FailureCause::Timeout;
        for (int i = 0; i < PerThread; ++i) {
            stats.recordAnswer(i);
            stats.recordFailure(c);
        }
    });
    writer->start();
    go = true;
    // Every snapshot is consistent: the outcomes always add up to the requests. The
    // writer is joined before any verdict, so a failure cannot leave it running.
    int inconsistent = 0;
    while (!writer->isFinished()) {
        const LineStatistics::Snapshot s = stats.snapshot();
        inconsistent += s.answered + s.noAnswer != s.requests;
    }
    const bool joined = writer->wait(10000);
    delete writer;
    QVERIFY(joined);
    QCOMPARE(inconsistent, 0);
    const LineStatistics::Snapshot s = stats.snapshot();
    QCOMPARE(s.requests, 2 * PerThread);
    QCOMPARE(s.maxUs, PerThread - 1);
}

QTEST_GUILESS_MAIN(TestLineStatistics)
#include "tst_linestatistics.moc"
