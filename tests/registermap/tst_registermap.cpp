/*
 * Checks the table behind RegisterMap from two sides. Some tests compare it with numbers written
 * out here: region sizes, addresses, bit masks, serial codes and read requests. Others compare it
 * with Documented::kEntries: everyRegister goes from each documented entry to the table, and
 * nothingUndocumented goes back from the table to the entries, so a register added on one side
 * alone fails. The tests share no state and call the lookup functions directly, with no device or
 * connection.
 */
#include "documentedregisters.h"
#include "model/registermap.h"

#include <QSet>
#include <QStringList>
#include <QtTest>

#include <algorithm>
#include <iterator>

// Qt Test calls the private slots in turn, and a slot ending in _data supplies the rows for the
// slot it is named after. The class has no data members, so any test can be run alone.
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
    void everyRegister_data();
    void everyRegister();
    void nothingUndocumented();
    void bitsAndBlocks();
    void refusals_data();
    void refusals();
};

// Gives the size and the two end entries expected from regionRegisters. Regions 0x00, 0x04, 0x0C
// and -1 must give an empty list; in those rows the name and address columns are fillers that the
// test does not reach.
void TestRegisterMap::regionShape_data()
{
    QTest::addColumn<int>("region");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<int>("firstAddress");
    QTest::addColumn<QString>("lastName");
    QTest::addColumn<int>("lastAddress");

    QTest::newRow("0x00") << 0x00 << 0 << QString() << 0 << QString() << 0;
    // The list begins at 274 although registerAt finds "Drive Enable" at 256: regionRegisters
    // leaves out registers that are not kept in configuration files, and everyRegister checks that
    // split entry by entry.
    QTest::newRow("0x01") << 0x01 << 16 << "Motor Auto Calib Check" << 274
                          << "Delay Time Unit" << 298;
    // 112 is 16 points of 7 entries. Points start 16 words apart, so point 16 begins at 513 + 15 *
    // 16 = 753 and its last entry is at 760.
    QTest::newRow("0x02") << 0x02 << 112 << "Pos 1 Mode" << 513 << "Pos 16 Wait" << 760;
    // 34 is 2 leading entries plus a Func and a Logic entry for each of 8 inputs and 8 outputs: 2
    // + 16 + 16.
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
    // Stop here for an empty region, because first() and last() need at least one element.
    if (entries == 0)
        return;
    // QTEST fetches the named column by itself and compares it, so the column type must equal the
    // type of the field: QString for names, int for addresses.
    QTEST(list.first().name, "firstName");
    QTEST(list.first().address, "firstAddress");
    QTEST(list.last().name, "lastName");
    QTEST(list.last().address, "lastAddress");
}

// Walks regions 0x00 to 0x0C, including those with no entries, and ties the word count of each
// entry to its encoding.
void TestRegisterMap::entriesCarryDefaultFlags()
{
    for (int r = 0; r <= 0x0C; ++r) {
        for (const RegisterConfig &c : RegisterMap::regionRegisters(r)) {
            QVERIFY2(c.exportFlag && c.importFlag && c.writeFlag, qPrintable(c.name));
            QVERIFY2(c.description.isEmpty(), qPrintable(c.name));
            // A 32-bit value fills two 16-bit registers. Text has a length of its own, 16 words
            // for "Product Model", so its count is not checked here. The remaining encodings must
            // take one word; the six-word "Product ID" does not get in the way because it is not
            // among the two entries regionRegisters gives for 0x0B.
            const bool wide = c.encoding == RegisterEncoding::I32
                              || c.encoding == RegisterEncoding::F32;
            if (wide)
                QCOMPARE(c.count, 2);
            else if (c.encoding != RegisterEncoding::Str)
                QCOMPARE(c.count, 1);
        }
    }
    // Region 0x07 must hold two-word entries throughout, so a one-word register added there fails
    // even if its encoding and count agree.
    for (const RegisterConfig &c : RegisterMap::regionRegisters(0x07))
        QCOMPARE(c.count, 2);
}

// Checks the first and the last word of an entry, since a value that crossed a region boundary
// would be cut by reads made per region.
void TestRegisterMap::entriesStayInsideTheirRegion()
{
    for (int r = RegisterMap::FirstRegion; r <= RegisterMap::LastRegion; ++r)
        for (const RegisterConfig &c : RegisterMap::regionRegisters(r)) {
            QCOMPARE(c.address / RegisterMap::RegionSize, r);
            // The -1 gives the last word itself. For the value at 1868 with two words that is
            // 1869; without it, a value ending on a region's last word would be counted in the
            // next region.
            QCOMPARE((c.address + c.count - 1) / RegisterMap::RegionSize, r);
        }
}

// Claims each word of each register in a set. "Pos 1" at 514 with two words claims 514 and 515, so
// another register starting at 515 fails, which comparing start addresses alone would miss.
void TestRegisterMap::noTwoEntriesOverlap()
{
    QSet<int> used;
    for (const RegisterConfig &c : RegisterMap::allRegisters())
        for (int a = c.address; a < c.address + c.count; ++a) {
            // Test before inserting: the message then names the later of the two entries and the
            // word they share.
            QVERIFY2(!used.contains(a), qPrintable(QString("%1 at %2").arg(c.name).arg(a)));
            used.insert(a);
        }
    QSet<int> zero;
    for (const RegisterConfig &c : RegisterMap::regionRegisters(0x09))
        zero.insert(c.address);
    // regionShape expects 15 entries in region 0x09, so 15 different start addresses mean that
    // none is repeated.
    QCOMPARE(zero.size(), 15);
}

// registerNamed gives back a single register, so two entries with the same name could not both be
// reached by it.
void TestRegisterMap::namesAreUnique()
{
    QSet<QString> names;
    for (const RegisterConfig &c : RegisterMap::allRegisters()) {
        QVERIFY2(!names.contains(c.name), qPrintable(c.name));
        names.insert(c.name);
    }
}

// Fixes the order of the list as well as the addresses, because both follow a pattern: "Func DI n"
// is at index 2n and address 782 + 2n, with "Logic DI n" right after it. For n = 8 the Logic entry
// is at index 17 and address 799.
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
    // Indexes 0 to 6 belong to point 1, so index 7 must open point 2, 16 words after 513.
    const QList<RegisterConfig> points = RegisterMap::regionRegisters(0x02);
    QCOMPARE(points.at(1).name, QString("Pos 1"));
    QCOMPARE(points.at(1).address, 514);
    QCOMPARE(points.at(1).count, 2);
    QCOMPARE(points.at(7).name, QString("Pos 2 Mode"));
    QCOMPARE(points.at(7).address, 529);
}

// Each row asks for one address and names the register that covers it. Where "address" and "first"
// differ, the lookup starts inside a longer value and must come back with that value's first word.
void TestRegisterMap::lookupByAddress_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("encoding");

    // The encodings travel as int, so the enum need not be known to Qt's type system; the test
    // casts the result in the same way.
    const int u16 = int(RegisterEncoding::U16);
    const int s16 = int(RegisterEncoding::S16);
    const int i32 = int(RegisterEncoding::I32);
    const int f32 = int(RegisterEncoding::F32);
    const int str = int(RegisterEncoding::Str);
    const int hex = int(RegisterEncoding::HexText);
    QTest::newRow("enable") << 256 << "Drive Enable" << 256 << 1 << u16;
    // The value starts at 258, so 259 is its second word. The high word comes first, as the
    // two-word rows of refusals_data show too.
    QTest::newRow("motion pos low word") << 259 << "Motion Position" << 258 << 2 << i32;
    QTest::newRow("pos 16 second word") << 755 << "Pos 16" << 754 << 2 << i32;
    QTest::newRow("act speed") << 1046 << "Act Motor Spd" << 1046 << 1 << s16;
    QTest::newRow("under temp") << 1544 << "Under Temp Thrd" << 1544 << 1 << s16;
    QTest::newRow("WVL integral") << 1869 << "WVL Integral Limit" << 1868 << 2 << f32;
    QTest::newRow("model middle") << 2820 << "Product Model" << 2816 << 16 << str;
    // 2837 is the last of the six words from 2832; lookupByName checks that 2838 gives nothing.
    QTest::newRow("product id") << 2837 << "Product ID" << 2832 << 6 << hex;
    QTest::newRow("hardware") << 2863 << "Hardware Version" << 2856 << 8 << str;
    QTest::newRow("homing") << 2324 << "Homing Direction" << 2324 << 1 << s16;
}

void TestRegisterMap::lookupByAddress()
{
    QFETCH(int, address);
    const std::optional<RegisterConfig> c = RegisterMap::registerAt(address);
    // Must come before the comparisons, since reading through an empty optional is undefined.
    QVERIFY(c.has_value());
    QTEST(c->name, "name");
    QTEST(c->address, "first");
    QTEST(c->count, "count");
    QTEST(int(c->encoding), "encoding");
}

// Covers the misses by address as well as by name. An address without a register, a negative one
// included, must give an empty optional and not the nearest entry.
void TestRegisterMap::lookupByName()
{
    QVERIFY(!RegisterMap::registerAt(0).has_value());
    QVERIFY(!RegisterMap::registerAt(280).has_value());   // gap in region 0x01
    QVERIFY(!RegisterMap::registerAt(2563).has_value());  // unnamed communication word
    QVERIFY(!RegisterMap::registerAt(2838).has_value());
    // 3072 is 12 * 256, the first word after region 0x0B.
    QVERIFY(!RegisterMap::registerAt(3072).has_value());
    QVERIFY(!RegisterMap::registerAt(-5).has_value());
    // regionShape_data expects this same spelling, so renaming the register means changing both
    // places.
    const auto c = RegisterMap::registerNamed("Rersponse Cycle");
    QVERIFY(c.has_value());
    QCOMPARE(c->address, 2564);
    QVERIFY(!RegisterMap::registerNamed("No Such Register").has_value());
}

// Checks the read plan by its properties instead of by an exact list, so requests may be split
// differently as long as they cover the named words. A value cut over two requests could combine
// an old half with a new one, hence the demand that it fits in one.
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
        // A request r covers its first address up to, but not including, first + second. The value
        // {1868, 2} therefore fits if some request starts at or before 1868 and ends at 1870 or
        // later.
        const bool inOne = std::any_of(reads.begin(), reads.end(), [&](const auto &r) {
            return v.first >= r.first && v.first + v.second <= r.first + r.second;
        });
        QVERIFY2(inOne, qPrintable(QString("words %1+%2").arg(v.first).arg(v.second)));
    }
    // Requests are in address order, within the protocol limit, never overlap, and
    // leave out what nothing names: region 0x00, the unnamed tail of each region.
    int next = 256;
    // next holds the end of the previous request. Comparing each start with it proves order and
    // absence of overlap together, while adjacent requests are allowed. Starting from 256 rejects
    // any read in region 0x00.
    for (const auto &r : reads) {
        QVERIFY(r.first >= next);
        QVERIFY(r.second >= 1 && r.second <= 125);
        next = r.first + r.second;
    }
    // The last request must end just after word 2874, the highest one in the list of values.
    QCOMPARE(next, 2875);
    // Probes words past the last register of a region: 299, for example, follows "Delay Time Unit"
    // at 298.
    for (int unnamed : {299, 400, 900, 1100, 1400, 1600, 1900, 2100, 2400, 2600, 2900})
        for (const auto &r : reads)
            QVERIFY2(unnamed < r.first || unnamed >= r.first + r.second,
                     qPrintable(QString::number(unnamed)));
    // Far fewer requests than whole regions need (33 of 125 words).
    QVERIFY2(reads.size() <= 13, qPrintable(QString::number(reads.size())));

    // A region's own reads stay inside it.
    const QList<QPair<int, int>> motorBase = RegisterMap::imageReads({0x05});
    // 56 words from 1280 end at 1335, the address of "Cur Win Time". The extra parentheses keep
    // the macro from splitting the braced list at its commas.
    QCOMPARE(motorBase, (QList<QPair<int, int>>{{1280, 56}}));
    // A region number outside the table adds no requests and is not an error.
    QVERIFY(RegisterMap::imageReads({0x0C}).isEmpty());
}

// The list starts with region 0x01, so an index is the region number less one: at(3) is 0x04 and
// at(9) is 0x0A.
void TestRegisterMap::regionsTable()
{
    const QList<RegionInfo> regions = RegisterMap::regions();
    QCOMPARE(regions.size(), 11);
    QCOMPARE(regions.at(3).tabTitle, QString("0x04 Monitor"));
    // This agrees with regionShape_data, which expects no entries from regionRegisters for 0x04.
    QVERIFY(!regions.at(3).inConfigFiles);
    QCOMPARE(regions.at(9).firstAddress, RegisterMap::CommuniFirst);
    QCOMPARE(regions.at(9).selectionLabel, QString("Communi."));
    QCOMPARE(RegisterMap::region(0x0B)->firstAddress, RegisterMap::SystemFirst);
    QVERIFY(!RegisterMap::region(0x0C).has_value());
}

// Tries the conversions in both directions and their answers for unknown input. An unknown code
// gives rate 0. An unknown rate gives -1, which cannot be confused with a code, as codes may be 0
// (the data format 'N' with 2 stop bits is).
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

// The named bits of the live words and the block sizes that pages loop over.
void TestRegisterMap::bitsAndBlocks()
{
    // Drops the names so that a whole list of bits can be compared with plain numbers, order
    // included. The order matters because the name checks below pick bits by index.
    const auto masks = [](const QList<RegisterMap::Bit> &bits) {
        QList<int> out;
        for (const RegisterMap::Bit &b : bits)
            out << b.mask;
        return out;
    };
    QCOMPARE(masks(RegisterMap::statusBits()), (QList<int>{0x01, 0x02, 0x04, 0x08, 0x10}));
    QCOMPARE(RegisterMap::statusBits().at(4).name, "Ready");
    QCOMPARE(masks(RegisterMap::alarmABits()),
             (QList<int>{0x001, 0x002, 0x004, 0x008, 0x010, 0x020, 0x040, 0x080, 0x100, 0x200,
                         0x400, 0x800}));
    QCOMPARE(RegisterMap::alarmABits().at(7).name, "Over Temp");
    // The one mask of this list is the bit after 0x800, the last of alarmABits, so the two lists
    // have no bit in common.
    QCOMPARE(masks(RegisterMap::alarmBBits()), QList<int>{0x1000});
    QCOMPARE(RegisterMap::AlarmObjectFalling, 0x1000);
    QCOMPARE(RegisterMap::PointCount, 16);
    QCOMPARE(RegisterMap::IoCount, 8);
    // 36 words from 1024 reach 1059, the last word of region 0x04 that
    // fullImageReadsCoverEveryRegion asks for.
    QCOMPARE(RegisterMap::LiveBlockFirst, 1024);
    QCOMPARE(RegisterMap::LiveBlockCount, 36);
    QCOMPARE(RegisterMap::RunModeCycle, 1);
    QCOMPARE(RegisterMap::RunStatusStopped, 17);
}

// Runs the tests without an application object, so nothing here may depend on an event loop. The
// slots defined further down are still linked in, and the .moc file has to be included because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_APPLESS_MAIN(TestRegisterMap)
#include "tst_registermap.moc"

namespace {

// The name of block i of a documented entry: "Pos 3 Mode", "DCL PID KP".
QString documentedName(const Documented::Entry &e, int i)
{
    const QString name = QString::fromUtf8(e.name);
    // A single register's name has no place to fill, and arg() on such a string would print a Qt
    // warning.
    if (e.repeat == 1)
        return name;
    // Loop registers begin with the loop's name, numbered blocks carry a number.
    if (name.startsWith(QLatin1String("%1")))
        return name.arg(QLatin1String(Documented::kLoopNames[i]));
    // Blocks are counted from 0 in the code and from 1 in the names, so i = 2 gives "Pos 3 Mode".
    return name.arg(i + 1);
}

RegisterEncoding encodingOf(Documented::Enc e)
{
    // There is no default case, so a compiler that checks switches over enums can point out an
    // encoding missing here.
    switch (e) {
    case Documented::U16: return RegisterEncoding::U16;
    case Documented::S16: return RegisterEncoding::S16;
    case Documented::I32: return RegisterEncoding::I32;
    case Documented::F32: return RegisterEncoding::F32;
    case Documented::STR: return RegisterEncoding::Str;
    case Documented::HEX: return RegisterEncoding::HexText;
    }
    return RegisterEncoding::U16;
}

} // namespace

// One row per documented register (or register of a repeated block); every block of it
// is checked.
void TestRegisterMap::everyRegister_data()
{
    // The row carries an index and not the entry, which spares registering Documented::Entry as a
    // Qt type.
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(Documented::kEntries)); ++i) {
        const Documented::Entry &e = Documented::kEntries[i];
        // The name is passed as an argument to the format, so a %1 inside it is printed unchanged
        // in the row title.
        QTest::addRow("%d %s", e.address, e.name) << i;
    }
}

void TestRegisterMap::everyRegister()
{
    QFETCH(int, index);
    const Documented::Entry &e = Documented::kEntries[index];
    // Collects what regionRegisters gives for all regions; whether an address is in this list is
    // compared with the entry's inFiles below.
    QList<RegisterConfig> fileRegisters;
    for (int r = RegisterMap::FirstRegion; r <= RegisterMap::LastRegion; ++r)
        fileRegisters << RegisterMap::regionRegisters(r);
    for (int i = 0; i < e.repeat; ++i) {
        // Block i starts i strides after the first. "Pos 1 Mode" at 513 and "Pos 2 Mode" at 529
        // are 16 apart, which puts block 15 at 753.
        const int address = e.address + e.stride * i;
        const QString name = documentedName(e, i);
        const std::optional<RegisterConfig> reg = RegisterMap::registerAt(address);
        // registerAt also answers for the inner words of a value, so the start address has to be
        // compared too; otherwise an entry that began a word too early would pass.
        QVERIFY2(reg && reg->address == address, qPrintable(name));
        QCOMPARE(reg->name, name);
        QCOMPARE(reg->count, e.count);
        QCOMPARE(reg->encoding, encodingOf(e.encoding));
        QCOMPARE(reg->minimum, e.minimum);
        QCOMPARE(reg->maximum, e.maximum);
        QCOMPARE(reg->unitLabel(), QString::fromUtf8(e.unit));
        QStringList codes;
        for (int code : reg->codes)
            codes << QString::number(code);
        // Comparing the joined text checks the codes and their order in one step. A register
        // without codes gives an empty string.
        QCOMPARE(codes.join(QLatin1Char(',')), QString::fromUtf8(e.codes));
        const bool inFiles = std::any_of(fileRegisters.cbegin(), fileRegisters.cend(),
                                         [&](const RegisterConfig &c) {
                                             return c.address == address;
                                         });
        QCOMPARE(inFiles, e.inFiles);
        // Every code the register takes has a word of its own, so no page or
        // command shows a bare number for it.
        for (int code : reg->codes) {
            // An unset codeText must fail here, before the next check calls it.
            QVERIFY2(reg->codeText, qPrintable(name));
            QVERIFY2(!reg->codeText(code).isEmpty(),
                     qPrintable(QStringLiteral("%1 code %2").arg(name).arg(code)));
        }
    }
}

// The table names nothing the documentation does not.
void TestRegisterMap::nothingUndocumented()
{
    // Holds the start address of each block of each documented entry, computed as in
    // everyRegister.
    QSet<int> documented;
    for (const Documented::Entry &e : Documented::kEntries)
        for (int i = 0; i < e.repeat; ++i)
            documented.insert(e.address + e.stride * i);
    const QList<RegisterConfig> all = RegisterMap::allRegisters();
    for (const RegisterConfig &c : all)
        QVERIFY2(documented.contains(c.address), qPrintable(c.name));
    // Each table address was found in the set above, so equal sizes mean that no documented
    // address is missing. This relies on the table having no address twice, which
    // noTwoEntriesOverlap checks.
    QCOMPARE(all.size(), documented.size());
}

// The words are raw 16-bit values as they would go to the device, so the rows also test how
// refusal() reads them. Several rows come in pairs on either side of a limit, such as 10000 and
// 10001.
void TestRegisterMap::refusals_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<QList<int>>("words");
    QTest::addColumn<bool>("refused");

    QTest::newRow("speed max 10000") << 1313 << QList<int>{10000} << false;
    QTest::newRow("speed max 10001") << 1313 << QList<int>{10001} << true;
    QTest::newRow("speed max 0") << 1313 << QList<int>{0} << true;
    // As a signed 16-bit number 0xFFFF is -1, which this register takes; read as 65535 it would
    // fall outside the range.
    QTest::newRow("direction 0xFFFF is -1") << 277 << QList<int>{0xFFFF} << false;
    QTest::newRow("direction 0") << 277 << QList<int>{0} << true;
    QTest::newRow("cycle num 0xFFFF is -1") << 292 << QList<int>{0xFFFF} << false;
    QTest::newRow("cycle num 0xFFFE is -2") << 292 << QList<int>{0xFFFE} << true;
    QTest::newRow("DI func 12") << 784 << QList<int>{12} << false;
    QTest::newRow("DI func 13") << 784 << QList<int>{13} << true;
    QTest::newRow("under temp -32768") << 1544 << QList<int>{0x8000} << true;
    // The high word comes first: 0x000F * 65536 + 0x4240 = 983040 + 16960 = 1000000. The next row
    // adds one to the low word and passes the limit.
    QTest::newRow("zero offset 1000000") << 2316 << QList<int>{0x000F, 0x4240} << false;
    QTest::newRow("zero offset 1000001") << 2316 << QList<int>{0x000F, 0x4241} << true;
    QTest::newRow("pos min -2147483648") << 1280 << QList<int>{0x8000, 0x0000} << true;
    QTest::newRow("slave id 0") << 2560 << QList<int>{0} << true;
    QTest::newRow("baud code 7") << 2561 << QList<int>{7} << true;
    // Text has no numeric range, so even 0xFFFF in all 16 words is taken.
    QTest::newRow("product model text") << 2816 << QList<int>(16, 0xFFFF) << false;
}

// refusal() answers with a reason, and an empty string means that the words are accepted. The test
// compares whether there is a reason, not its wording.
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
