#include "model/deviceidlist.h"

#include <QtTest>

// Id lists as --ids, a targets file's --id and the simulator's --ids give them.
class TestDeviceIdList : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void text_data();
    void text();
};

using Ids = QList<int>;

void TestDeviceIdList::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Ids>("ids"); // empty: refused
    QTest::addColumn<bool>("range"); // also taken as one id or one range A-B

    Ids all;
    for (int id = 1; id <= 247; ++id)
        all << id;

    QTest::newRow("one id") << "3" << Ids{3} << true;
    QTest::newRow("range") << "1-4" << Ids{1, 2, 3, 4} << true;
    QTest::newRow("range of one") << "5-5" << Ids{5} << true;
    QTest::newRow("every id") << "1-247" << all << true;
    QTest::newRow("blanks") << " 2 - 4 " << Ids{2, 3, 4} << true;
    QTest::newRow("hexadecimal") << "0x10-0X12" << Ids{16, 17, 18} << true;
    QTest::newRow("list") << "1,4,7-9" << Ids{1, 4, 7, 8, 9} << false;
    QTest::newRow("list with blanks") << "6 , 2-3" << Ids{6, 2, 3} << false;
    QTest::newRow("duplicates kept once, in order") << "3,1-4,3,2" << Ids{3, 1, 2, 4} << false;
    QTest::newRow("overlapping ranges") << "5-7,6-8" << Ids{5, 6, 7, 8} << false;

    QTest::newRow("reversed") << "5-2" << Ids{} << false;
    QTest::newRow("reversed in a list") << "1,9-8" << Ids{} << false;
    QTest::newRow("0") << "0" << Ids{} << false;
    QTest::newRow("248") << "248" << Ids{} << false;
    QTest::newRow("range from 0") << "0-3" << Ids{} << false;
    QTest::newRow("range past 247") << "240-248" << Ids{} << false;
    QTest::newRow("248 in a list") << "5,248" << Ids{} << false;
    QTest::newRow("negative") << "-1" << Ids{} << false;
    QTest::newRow("huge") << "4294967297" << Ids{} << false;
    QTest::newRow("letters") << "a" << Ids{} << false;
    QTest::newRow("half a range") << "3-x" << Ids{} << false;
    QTest::newRow("open range") << "3-" << Ids{} << false;
    QTest::newRow("two dashes") << "1--2" << Ids{} << false;
    QTest::newRow("three ends") << "1-2-3" << Ids{} << false;
    QTest::newRow("fraction") << "1.5" << Ids{} << false;
    QTest::newRow("empty part") << "1,,2" << Ids{} << false;
    QTest::newRow("trailing comma") << "1," << Ids{} << false;
    QTest::newRow("leading comma") << ",1" << Ids{} << false;
    QTest::newRow("empty") << "" << Ids{} << false;
    QTest::newRow("blank") << "  " << Ids{} << false;
}

void TestDeviceIdList::parse()
{
    QFETCH(QString, text);
    QFETCH(Ids, ids);
    QFETCH(bool, range);

    QCOMPARE(DeviceIdList::parse(text), ids);
    const std::optional<DeviceIdList::Range> r = DeviceIdList::parseRange(text);
    QCOMPARE(r.has_value(), range);
    if (r) {
        QCOMPARE(r->first, ids.first());
        QCOMPARE(r->last, ids.last());
    }
}

void TestDeviceIdList::text_data()
{
    QTest::addColumn<Ids>("ids");
    QTest::addColumn<QString>("text");

    QTest::newRow("none") << Ids{} << "";
    QTest::newRow("one") << Ids{5} << "5";
    QTest::newRow("two in a row stay apart") << Ids{1, 2} << "1, 2";
    QTest::newRow("three in a row") << Ids{1, 2, 3} << "1-3";
    QTest::newRow("unsorted mix") << Ids{8, 3, 1, 5, 2, 7} << "1-3, 5, 7, 8";
    QTest::newRow("ends") << Ids{247, 1, 246, 245} << "1, 245-247";
}

void TestDeviceIdList::text()
{
    QFETCH(Ids, ids);
    QFETCH(QString, text);

    QCOMPARE(DeviceIdList::text(ids), text);
    if (!ids.isEmpty()) {
        // The text reads back as the same ids.
        Ids back = DeviceIdList::parse(text);
        std::sort(back.begin(), back.end());
        std::sort(ids.begin(), ids.end());
        QCOMPARE(back, ids);
    }
}

QTEST_GUILESS_MAIN(TestDeviceIdList)
#include "tst_deviceidlist.moc"
