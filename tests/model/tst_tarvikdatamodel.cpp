/*
 * Exercises the in-memory register image: its zeroed start, plain stores and reads, stores that
 * reach past either end, and reads made while another thread is storing. Each test builds its own
 * image, so no values carry over between tests. The range tests rely on a fresh image holding
 * zeros, which freshImage checks separately.
 */
#include "model/tarvikdatamodel.h"

#include <QtTest>

#include <climits>
#include <thread>

class TestTarvikDataModel : public QObject
{
    Q_OBJECT

private slots:
    void freshImage();
    void storeAndRead();
    void storesOutsideTheImage_data();
    void storesOutsideTheImage();
    void multiWordValuesAreNeverTorn();
};

void TestTarvikDataModel::freshImage()
{
    TarvikDataModel image;
    QCOMPARE(image.modelType(), 4);
    for (int a = 0; a < TarvikDataModel::RegisterCount; ++a)
        QCOMPARE(image.registerValue(a), 0);
}

void TestTarvikDataModel::storeAndRead()
{
    TarvikDataModel image;
    const unsigned short words[] = {1, 2, 3};
    image.setRegisters(0x100, 3, words);
    // The store covers 0x100 to 0x102; the addresses on both sides must stay zero.
    QCOMPARE(image.registerValue(0x101), 2);
    QCOMPARE(image.registerValue(0x0FF), 0);
    QCOMPARE(image.registerValue(0x103), 0);
    const unsigned short high[] = {0xFFFF};
    // 0xBFF is 3071, the last address of the image.
    image.setRegisters(0xBFF, 1, high);
    QCOMPARE(image.registerValue(0xBFF), 65535); // unsigned, never negative
    QCOMPARE(image.registers(0xFF, 5), (QVector<unsigned short>{0, 1, 2, 3, 0}));
}

void TestTarvikDataModel::storesOutsideTheImage_data()
{
    QTest::addColumn<int>("addr");
    QTest::addColumn<int>("num");
    QTest::addColumn<int>("first");  // first address expected to change, -1 none
    QTest::addColumn<int>("stored"); // how many words land in the image
    // Addresses 3070 and 3071 take the first two words and the other two are dropped.
    QTest::newRow("across the end") << 3070 << 4 << 3070 << 2;
    QTest::newRow("past the end") << 3072 << 10 << -1 << 0;
    // The words for -2 and -1 are dropped, leaving addresses 0 and 1.
    QTest::newRow("across the start") << -2 << 4 << 0 << 2;
    QTest::newRow("negative count") << 10 << -1 << -1 << 0;
    // Adding start and count would overflow an int, so the range check has to cope without that
    // sum.
    QTest::newRow("sum overflows") << INT_MAX - 1 << 4 << -1 << 0;
    QTest::newRow("whole image and more") << -10 << 3100 << 0 << 3072;
}

void TestTarvikDataModel::storesOutsideTheImage()
{
    QFETCH(int, addr);
    QFETCH(int, num);
    QFETCH(int, first);
    QFETCH(int, stored);
    TarvikDataModel image;
    // qMax keeps the buffer size positive for the negative count. The value 7 cannot be confused
    // with the zeros of a fresh image.
    QVector<unsigned short> words(qMax(num, 0) + 16, 7);
    image.setRegisters(addr, num, words.constData());
    int changed = 0;
    int firstChanged = -1;
    for (int a = 0; a < TarvikDataModel::RegisterCount; ++a) {
        if (image.registerValue(a) == 7) {
            ++changed;
            if (firstChanged < 0)
                firstChanged = a;
        }
    }
    QCOMPARE(changed, stored);
    QCOMPARE(firstChanged, first);
    // Reads outside the image return 0.
    QCOMPARE(image.registerValue(-1), 0);
    QCOMPARE(image.registerValue(3072), 0);
}

void TestTarvikDataModel::multiWordValuesAreNeverTorn()
{
    // One thread stores pairs whose words always match; readers of the pair under
    // one lock must never see one word from one store and one from another.
    TarvikDataModel image;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        // The limit is below 65535, so the counter cannot wrap and the loop ends.
        for (unsigned short v = 0; v < 20000; ++v) {
            const unsigned short pair[2] = {v, v};
            image.setRegisters(0x400, 2, pair);
        }
        done.store(true);
    });
    int torn = 0;
    while (!done.load()) {
        // Both words must come from a single call; a store could slip in between two separate
        // reads.
        const auto pair = image.registers(0x400, 2);
        if (pair[0] != pair[1])
            ++torn;
    }
    // The thread is joined before the comparison, because a failing QCOMPARE returns and
    // destroying a joinable thread ends the program.
    writer.join();
    QCOMPARE(torn, 0);
}

QTEST_APPLESS_MAIN(TestTarvikDataModel)
#include "tst_tarvikdatamodel.moc"
