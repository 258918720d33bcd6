#include "model/registermap.h"

#include <QSet>
#include <QStringList>
#include <QtTest>

#include <algorithm>

class TestRegisterMap : public QObject
{
    Q_OBJECT

private slots:
    void regionShape_data();
    void regionShape();
    void entriesCarryDefaultFlags();
    void entriesStayInsideTheirRegion();
    void noTwoEntriesOverlap();
    void namesAreUnique();
    void digitalIoPairs();
    void lookupByAddress_data();
    void lookupByAddress();
    void lookupByName();
    void fullImageReadsCoverEveryRegion();
    void regionsTable();
    void serialCodes();
    void limits_data();
    void limits();
    void refusals_data();
    void refusals();
};

void TestRegisterMap::regionShape_data()
{
    QTest::addColumn<int>("region");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<int>("firstAddress");
    QTest::addColumn<QString>("lastName");
    QTest::addColumn<int>("lastAddress");

    QTest::newRow("0x00") << 0x00 << 0 << QString() << 0 << QString() << 0;
    QTest::newRow("0x01") << 0x01 << 16 << "Motor Auto Calib Check" << 274
                          << "Delay Time Unit" << 298;
    QTest::newRow("0x02") << 0x02 << 112 << "Pos 1 Mode" << 513 << "Pos 16 Wait" << 760;
    QTest::newRow("0x03") << 0x03 << 34 << "Digital IO Mode" << 768 << "Logic DO 8" << 815;
    QTest::newRow("0x04") << 0x04 << 0 << QString() << 0 << QString() << 0;
    QTest::newRow("0x05") << 0x05 << 24 << "Motor Pos Min" << 1280 << "Cur Win Time" << 1335;
    QTest::newRow("0x06") << 0x06 << 9 << "Over Limit Min" << 1536 << "Over Voltage Thrd"
                          << 1547;
    QTest::newRow("0x07") << 0x07 << 35 << "PL PID KP" << 1792 << "WVL Integral Limit"
                          << 1868;
    QTest::newRow("0x08") << 0x08 << 5 << "Motor Profile Type" << 2048 << "Motor Jerk 2 Max"
                          << 2052;
    QTest::newRow("0x09") << 0x09 << 15 << "Motor Zero Dist" << 2304
                          << "Zero Rev Offset Timeout" << 2322;
    QTest::newRow("0x0A") << 0x0A << 4 << "Slave ID" << 2560 << "Rersponse Cycle" << 2564;
    QTest::newRow("0x0B") << 0x0B << 2 << "Product Model" << 2816 << "Hardware Version"
                          << 2856;
    QTest::newRow("0x0C") << 0x0C << 0 << QString() << 0 << QString() << 0;
    QTest::newRow("-1") << -1 << 0 << QString() << 0 << QString() << 0;
}

void TestRegisterMap::regionShape()
{
    QFETCH(int, region);
    QFETCH(int, entries);
    const QList<RegisterConfig> list = RegisterMap::regionRegisters(region);
    QCOMPARE(list.size(), entries);
    if (entries == 0)
        return;
    QTEST(list.first().name, "firstName");
    QTEST(list.first().address, "firstAddress");
    QTEST(list.last().name, "lastName");
    QTEST(list.last().address, "lastAddress");
}

void TestRegisterMap::entriesCarryDefaultFlags()
{
    for (int r = 0; r <= 0x0C; ++r) {
        for (const RegisterConfig &c : RegisterMap::regionRegisters(r)) {
            QVERIFY2(c.exportFlag && c.importFlag && c.writeFlag, qPrintable(c.name));
            QVERIFY2(c.description.isEmpty(), qPrintable(c.name));
            const bool wide = c.encoding == RegisterEncoding::I32
                              || c.encoding == RegisterEncoding::F32;
            if (wide)
                QCOMPARE(c.count, 2);
            else if (c.encoding != RegisterEncoding::Str)
                QCOMPARE(c.count, 1);
        }
    }
    for (const RegisterConfig &c : RegisterMap::regionRegisters(0x07))
        QCOMPARE(c.count, 2);
}

void TestRegisterMap::entriesStayInsideTheirRegion()
{
    for (int r = RegisterMap::FirstRegion; r <= RegisterMap::LastRegion; ++r)
        for (const RegisterConfig &c : RegisterMap::regionRegisters(r)) {
            QCOMPARE(c.address / RegisterMap::RegionSize, r);
            QCOMPARE((c.address + c.count - 1) / RegisterMap::RegionSize, r);
        }
}

void TestRegisterMap::noTwoEntriesOverlap()
{
    QSet<int> used;
    for (const RegisterConfig &c : RegisterMap::allRegisters())
        for (int a = c.address; a < c.address + c.count; ++a) {
            QVERIFY2(!used.contains(a), qPrintable(QString("%1 at %2").arg(c.name).arg(a)));
            used.insert(a);
        }
    QSet<int> zero;
    for (const RegisterConfig &c : RegisterMap::regionRegisters(0x09))
        zero.insert(c.address);
    QCOMPARE(zero.size(), 15);
}

void TestRegisterMap::namesAreUnique()
{
    QSet<QString> names;
    for (const RegisterConfig &c : RegisterMap::allRegisters()) {
        QVERIFY2(!names.contains(c.name), qPrintable(c.name));
        names.insert(c.name);
    }
}

void TestRegisterMap::digitalIoPairs()
{
    const QList<RegisterConfig> io = RegisterMap::regionRegisters(0x03);
    QCOMPARE(io.at(2).name, QString("Func DI 1"));
    QCOMPARE(io.at(2).address, 784);
    QCOMPARE(io.at(3).name, QString("Logic DI 1"));
    QCOMPARE(io.at(3).address, 785);
    QCOMPARE(io.at(17).name, QString("Logic DI 8"));
    QCOMPARE(io.at(17).address, 799);
    QCOMPARE(io.at(18).name, QString("Func DO 1"));
    QCOMPARE(io.at(18).address, 800);
    const QList<RegisterConfig> points = RegisterMap::regionRegisters(0x02);
    QCOMPARE(points.at(1).name, QString("Pos 1"));
    QCOMPARE(points.at(1).address, 514);
    QCOMPARE(points.at(1).count, 2);
    QCOMPARE(points.at(7).name, QString("Pos 2 Mode"));
    QCOMPARE(points.at(7).address, 529);
}

void TestRegisterMap::lookupByAddress_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("encoding");

    const int u16 = int(RegisterEncoding::U16);
    const int s16 = int(RegisterEncoding::S16);
    const int i32 = int(RegisterEncoding::I32);
    const int f32 = int(RegisterEncoding::F32);
    const int str = int(RegisterEncoding::Str);
    const int hex = int(RegisterEncoding::HexText);
    QTest::newRow("enable") << 256 << "Drive Enable" << 256 << 1 << u16;
    QTest::newRow("motion pos low word") << 259 << "Motion Position" << 258 << 2 << i32;
    QTest::newRow("pos 16 second word") << 755 << "Pos 16" << 754 << 2 << i32;
    QTest::newRow("act speed") << 1046 << "Act Motor Spd" << 1046 << 1 << s16;
    QTest::newRow("under temp") << 1544 << "Under Temp Thrd" << 1544 << 1 << s16;
    QTest::newRow("WVL integral") << 1869 << "WVL Integral Limit" << 1868 << 2 << f32;
    QTest::newRow("model middle") << 2820 << "Product Model" << 2816 << 16 << str;
    QTest::newRow("product id") << 2837 << "Product ID" << 2832 << 6 << hex;
    QTest::newRow("hardware") << 2863 << "Hardware Version" << 2856 << 8 << str;
    QTest::newRow("homing") << 2324 << "Homing Direction" << 2324 << 1 << s16;
}

void TestRegisterMap::lookupByAddress()
{
    QFETCH(int, address);
    const std::optional<RegisterConfig> c = RegisterMap::registerAt(address);
    QVERIFY(c.has_value());
    QTEST(c->name, "name");
    QTEST(c->address, "first");
    QTEST(c->count, "count");
    QTEST(int(c->encoding), "encoding");
}

void TestRegisterMap::lookupByName()
{
    QVERIFY(!RegisterMap::registerAt(0).has_value());
    QVERIFY(!RegisterMap::registerAt(280).has_value());   // gap in region 0x01
    QVERIFY(!RegisterMap::registerAt(2563).has_value());  // unnamed communication word
    QVERIFY(!RegisterMap::registerAt(2838).has_value());
    QVERIFY(!RegisterMap::registerAt(3072).has_value());
    QVERIFY(!RegisterMap::registerAt(-5).has_value());
    const auto c = RegisterMap::registerNamed("Rersponse Cycle");
    QVERIFY(c.has_value());
    QCOMPARE(c->address, 2564);
    QVERIFY(!RegisterMap::registerNamed("No Such Register").has_value());
}

void TestRegisterMap::fullImageReadsCoverEveryRegion()
{
    const QList<QPair<int, int>> reads = RegisterMap::fullImageReads();
    // Named words from the device's register tables, first and last of each run: each
    // must be read, and the words of one multi-word value in one request.
    const QList<QPair<int, int>> values = {
        {256, 1},  {258, 2},  {264, 1},  {272, 1},  {274, 1},  {298, 1},  {513, 1},
        {514, 2},  {760, 1},  {754, 2},  {768, 1},  {769, 1},  {784, 1},  {815, 1},
        {1024, 1}, {1029, 1}, {1044, 2}, {1048, 2}, {1059, 1}, {1280, 2}, {1302, 1},
        {1313, 1}, {1335, 1}, {1536, 2}, {1547, 1}, {1792, 2}, {1868, 2}, {2048, 1},
        {2052, 1}, {2304, 2}, {2322, 1}, {2324, 1}, {2560, 1}, {2564, 1}, {2816, 16},
        {2832, 6}, {2840, 8}, {2848, 8}, {2856, 8}, {2874, 1},
    };
    for (const auto &v : values) {
        const bool inOne = std::any_of(reads.begin(), reads.end(), [&](const auto &r) {
            return v.first >= r.first && v.first + v.second <= r.first + r.second;
        });
        QVERIFY2(inOne, qPrintable(QString("words %1+%2").arg(v.first).arg(v.second)));
    }
    // Requests are in address order, within the protocol limit, never overlap, and
    // leave out what nothing names: region 0x00, the unnamed tail of each region.
    int next = 256;
    for (const auto &r : reads) {
        QVERIFY(r.first >= next);
        QVERIFY(r.second >= 1 && r.second <= 125);
        next = r.first + r.second;
    }
    QCOMPARE(next, 2875);
    for (int unnamed : {299, 400, 900, 1100, 1400, 1600, 1900, 2100, 2400, 2600, 2900})
        for (const auto &r : reads)
            QVERIFY2(unnamed < r.first || unnamed >= r.first + r.second,
                     qPrintable(QString::number(unnamed)));
    // Far fewer requests than whole regions need (33 of 125 words).
    QVERIFY2(reads.size() <= 13, qPrintable(QString::number(reads.size())));

    // A region's own reads stay inside it.
    const QList<QPair<int, int>> motorBase = RegisterMap::imageReads({0x05});
    QCOMPARE(motorBase, (QList<QPair<int, int>>{{1280, 56}}));
    QVERIFY(RegisterMap::imageReads({0x0C}).isEmpty());
}

void TestRegisterMap::regionsTable()
{
    const QList<RegionInfo> regions = RegisterMap::regions();
    QCOMPARE(regions.size(), 11);
    QCOMPARE(regions.at(3).tabTitle, QString("0x04 Monitor"));
    QVERIFY(!regions.at(3).inConfigFiles);
    QCOMPARE(regions.at(9).firstAddress, RegisterMap::CommuniFirst);
    QCOMPARE(regions.at(9).selectionLabel, QString("Communi."));
    QCOMPARE(RegisterMap::region(0x0B)->firstAddress, RegisterMap::SystemFirst);
    QVERIFY(!RegisterMap::region(0x0C).has_value());
}

void TestRegisterMap::serialCodes()
{
    QCOMPARE(RegisterMap::baudRateOfCode(6), 115200);
    QCOMPARE(RegisterMap::baudRateOfCode(7), 0);
    QCOMPARE(RegisterMap::codeOfBaudRate(19200), 3);
    QCOMPARE(RegisterMap::codeOfBaudRate(1234), -1);
    char parity = 0;
    int stop = 0;
    QVERIFY(RegisterMap::dataFormatOfCode(2, &parity, &stop));
    QCOMPARE(parity, 'O');
    QCOMPARE(stop, 1);
    QVERIFY(!RegisterMap::dataFormatOfCode(4, &parity, &stop));
    QCOMPARE(RegisterMap::codeOfDataFormat('N', 2), 0);
    QCOMPARE(RegisterMap::codeOfDataFormat('E', 1), 3);
}

QTEST_APPLESS_MAIN(TestRegisterMap)
#include "tst_registermap.moc"

// Rows copied from the device's register documentation: address, valid range (or the
// code list, as a comma-separated string) and the unit the page labels show.
void TestRegisterMap::limits_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("codes");

    QTest::newRow("motion speed") << 260 << 1.0 << 100.0 << "" << "";
    QTest::newRow("motion up slope") << 262 << 1.0 << 1000.0 << "‰" << "";
    QTest::newRow("motion mode") << 257 << 0.0 << 4.0 << "" << "0,1,2,3,4";
    QTest::newRow("auto return zero") << 275 << 0.0 << 160.0 << "" << "0,1,160";
    QTest::newRow("motor direction") << 277 << -1.0 << 1.0 << "" << "-1,1";
    QTest::newRow("lock rotor") << 279 << 0.0 << 2.0 << "" << "0,1,2";
    QTest::newRow("pos ctrl mode") << 281 << 0.0 << 3.0 << "" << "0,1,2,3";
    QTest::newRow("update mode") << 287 << 0.0 << 2.0 << "" << "0,1,2";
    QTest::newRow("start select") << 289 << 1.0 << 16.0 << "" << "";
    QTest::newRow("resume mode") << 291 << 0.0 << 1.0 << "" << "0,1";
    QTest::newRow("cycle num") << 292 << -1.0 << 32767.0 << "" << "";
    QTest::newRow("point 3 mode") << 545 << 0.0 << 4.0 << "" << "0,1,2,3,4";
    QTest::newRow("point 16 wait") << 760 << 0.0 << 65535.0 << "ms" << "";
    QTest::newRow("dio mode") << 768 << 0.0 << 2.0 << "" << "0,1,2";
    QTest::newRow("dio window") << 769 << 1.0 << 1000.0 << "ms" << "";
    QTest::newRow("DI 3 func") << 788 << 0.0 << 35.0 << "" << "0,1,2,6,7,8,9,12,28,33,34,35";
    QTest::newRow("DI 1 logic") << 785 << 0.0 << 1.0 << "" << "0,1";
    QTest::newRow("DO 8 func") << 814 << 0.0 << 4.0 << "" << "0,1,2,3,4";
    QTest::newRow("env temperature") << 1029 << 0.0 << 65535.0 << "0.01 °C" << "";
    QTest::newRow("motor pos min") << 1280 << -2147483647.0 << 2147483647.0 << "" << "";
    QTest::newRow("pos win time") << 1290 << 0.0 << 65535.0 << "ms" << "";
    QTest::newRow("shaft revolutions") << 1294 << 1.0 << 2147483647.0 << "" << "";
    QTest::newRow("abz lines") << 1298 << 0.0 << 65535.0 << "lines" << "";
    QTest::newRow("encoder type") << 1302 << 0.0 << 2.0 << "" << "0,1,2";
    QTest::newRow("motor speed max") << 1313 << 1.0 << 10000.0 << "0.01 r/s" << "";
    QTest::newRow("speed window") << 1317 << -65535.0 << 65535.0 << "" << "";
    QTest::newRow("motor current max") << 1331 << 1.0 << 2000.0 << "0.01 A" << "";
    QTest::newRow("under temp") << 1544 << -32767.0 << 32767.0 << "0.01 °C" << "";
    QTest::newRow("over voltage") << 1547 << 0.0 << 65535.0 << "V" << "";
    QTest::newRow("PL KP") << 1792 << -1000000.0 << 1000000.0 << "" << "";
    QTest::newRow("WVL integral") << 1868 << -1000000.0 << 1000000.0 << "" << "";
    QTest::newRow("profile type") << 2048 << 0.0 << 2.0 << "" << "0,1,2";
    QTest::newRow("acc max") << 2049 << 1.0 << 10000.0 << "0.01 r/s³" << "";
    QTest::newRow("zero acc") << 2308 << 1.0 << 10000.0 << "0.01 r/s²" << "";
    QTest::newRow("zero timeout") << 2312 << 0.0 << 65535.0 << "ms" << "";
    QTest::newRow("zero mode") << 2314 << 0.0 << 1.0 << "" << "0,1";
    QTest::newRow("zero fwd offset") << 2316 << -1000000.0 << 1000000.0 << "" << "";
    QTest::newRow("zero command") << 2323 << 1.0 << 160.0 << "" << "1,2,160";
    QTest::newRow("homing direction") << 2324 << -1.0 << 1.0 << "" << "-1,1";
    QTest::newRow("slave id") << 2560 << 1.0 << 255.0 << "" << "";
    QTest::newRow("baud rate") << 2561 << 0.0 << 6.0 << "" << "0,1,2,3,4,5,6";
    QTest::newRow("data format") << 2562 << 0.0 << 3.0 << "" << "0,1,2,3";
    QTest::newRow("response cycle") << 2564 << 10.0 << 10000.0 << "" << "";
}

void TestRegisterMap::limits()
{
    QFETCH(int, address);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(QString, unit);
    QFETCH(QString, codes);

    const std::optional<RegisterConfig> reg = RegisterMap::registerAt(address);
    QVERIFY(reg);
    QCOMPARE(reg->address, address);
    QCOMPARE(reg->minimum, minimum);
    QCOMPARE(reg->maximum, maximum);
    QCOMPARE(reg->unitLabel(), unit);
    QStringList actual;
    for (int code : reg->codes)
        actual << QString::number(code);
    QCOMPARE(actual.join(QLatin1Char(',')), codes);
}

void TestRegisterMap::refusals_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<QList<int>>("words");
    QTest::addColumn<bool>("refused");

    QTest::newRow("speed max 10000") << 1313 << QList<int>{10000} << false;
    QTest::newRow("speed max 10001") << 1313 << QList<int>{10001} << true;
    QTest::newRow("speed max 0") << 1313 << QList<int>{0} << true;
    QTest::newRow("direction 0xFFFF is -1") << 277 << QList<int>{0xFFFF} << false;
    QTest::newRow("direction 0") << 277 << QList<int>{0} << true;
    QTest::newRow("cycle num 0xFFFF is -1") << 292 << QList<int>{0xFFFF} << false;
    QTest::newRow("cycle num 0xFFFE is -2") << 292 << QList<int>{0xFFFE} << true;
    QTest::newRow("DI func 12") << 784 << QList<int>{12} << false;
    QTest::newRow("DI func 13") << 784 << QList<int>{13} << true;
    QTest::newRow("under temp -32768") << 1544 << QList<int>{0x8000} << true;
    QTest::newRow("zero offset 1000000") << 2316 << QList<int>{0x000F, 0x4240} << false;
    QTest::newRow("zero offset 1000001") << 2316 << QList<int>{0x000F, 0x4241} << true;
    QTest::newRow("pos min -2147483648") << 1280 << QList<int>{0x8000, 0x0000} << true;
    QTest::newRow("slave id 0") << 2560 << QList<int>{0} << true;
    QTest::newRow("baud code 7") << 2561 << QList<int>{7} << true;
    QTest::newRow("product model text") << 2816 << QList<int>(16, 0xFFFF) << false;
}

void TestRegisterMap::refusals()
{
    QFETCH(int, address);
    QFETCH(QList<int>, words);
    QFETCH(bool, refused);

    const std::optional<RegisterConfig> reg = RegisterMap::registerAt(address);
    QVERIFY(reg);
    const QString reason = RegisterMap::refusal(*reg, words);
    QCOMPARE(!reason.isEmpty(), refused);
}
