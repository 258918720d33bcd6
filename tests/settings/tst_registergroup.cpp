// The binding between widgets and register blocks: the words a Set sends, the range a
// Refresh reads and what a read result shows, checked against the register image.
#include "app/pages/registergroup.h"
#include "model/localizedstring.h"
#include "model/tarvikdatamodel.h"
#include "tests/support/deviceregisters.h"
#include "velura/customled.h"

#include <QComboBox>
#include <QPushButton>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QtTest>

using Tarvik::LocalizedString;

// Each case binds plain widgets, owned by a local page, to a RegisterGroup that starts at a given
// address, and then drives the group both ways. For the outgoing way it reads values(), which
// gives the words taken from the widgets as they stand. For the incoming way it puts words into a
// TarvikDataModel with store() and calls show() with an address and a count. Storing alone changes
// no widget, so store() has to come before show() or retranslate(). The order of the chained
// binding calls decides which register each widget gets.
class TestRegisterGroup : public QObject
{
    Q_OBJECT

private slots:
    void packsWordsInAddressOrder_data();
    void packsWordsInAddressOrder();
    void showsReadBackWithEncoding_data();
    void showsReadBackWithEncoding();
    void secondWordTriggersTwoWordValues();
    void combosWithoutTextShowNothingAndWriteZero();
    void switchesAndIndicators();
    void textFieldsAndRetranslation();
    void readOnlyTailAndRefreshSpan();
    void namedAddressesComeFromTheMap();
    void onlyReadValuesAreShownAndSet();
};

namespace {

QSpinBox *spin(QWidget *parent, int lo, int hi, int value = 0)
{
    // The parent owns the box, so the caller must not delete it. The range is set first because a
    // QSpinBox starts with 0..99 and setValue() clamps to the current range. With the default
    // value 0 and a range of 1..255 the box therefore holds 1.
    auto *box = new QSpinBox(parent);
    box->setRange(lo, hi);
    box->setValue(value);
    return box;
}

void store(TarvikDataModel &image, int addr, const QVector<unsigned short> &words)
{
    image.setRegisters(addr, int(words.size()), words.constData());
}

} // namespace

// One 16-bit, one signed 16-bit, one 32-bit and one float register, each at an address
// whose encoding the register map gives.
void TestRegisterGroup::packsWordsInAddressOrder_data()
{
    // The value travels as a double so that integer and float rows share one column; a double
    // holds every 32-bit integer exactly.
    QTest::addColumn<int>("first");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("value");
    QTest::addColumn<QList<int>>("words");

    // 65536 - 5 = 65531, so the sign is lost in the word itself.
    QTest::newRow("u16 negative input goes out as its low half")
        << Dev::SpdWindow << "spin" << -5.0 << QList<int>{65531};
    QTest::newRow("u16 plain") << Dev::SpdWindow << "spin" << 500.0 << QList<int>{500};
    // 65536 - 500 = 65036, which is 0xFE0C.
    QTest::newRow("s16 negative") << Dev::AlarmFirst + 8 << "spin" << -500.0
                                  << QList<int>{0xFE0C};
    QTest::newRow("i32 -1 is two full words") << Dev::OverLimitMin << "spin" << -1.0
                                              << QList<int>{0xFFFF, 0xFFFF};
    // 131072 is 2 * 65536, so the word at the lower address is 2 and the next one is 0.
    QTest::newRow("i32 high word first") << Dev::SpiEncoderResolution << "spin" << 131072.0
                                         << QList<int>{0x0002, 0x0000};
    // In two's complement -2147483647 is 0x80000001, split into 0x8000 and 0x0001.
    QTest::newRow("i32 lower bound") << Dev::OverLimitMin << "spin" << -2147483647.0
                                     << QList<int>{0x8000, 0x0001};
    // As an IEEE 754 single, 1.5 is 0x3FC00000. The high word goes first, as for the 32-bit
    // integers.
    QTest::newRow("f32 1.5") << Dev::PidFirst + 16 << "double" << 1.5
                             << QList<int>{0x3FC0, 0x0000};
    QTest::newRow("f32 -2") << Dev::PidFirst << "double" << -2.0 << QList<int>{0xC000, 0x0000};
}

void TestRegisterGroup::packsWordsInAddressOrder()
{
    QFETCH(int, first);
    QFETCH(QString, kind);
    QFETCH(double, value);
    QFETCH(QList<int>, words);

    QWidget page;
    RegisterGroup group(first);
    if (kind == QLatin1String("double")) {
        auto *box = new QDoubleSpinBox(&page);
        // Decimals and range come before the value: a QDoubleSpinBox rounds to its decimals and
        // clamps to its range when the value is set.
        box->setDecimals(6);
        box->setRange(-1000000, 1000000);
        box->setValue(value);
        group.spin(box);
    } else {
        group.spin(spin(&page, -2147483647, 2147483647, int(value)));
    }
    QCOMPARE(group.values(), words);
    // Both counts are in registers, not widgets: one box on a 32-bit or float register counts as
    // two.
    QCOMPARE(group.writeCount(), int(words.size()));
    QCOMPARE(group.readCount(), int(words.size()));
}

void TestRegisterGroup::showsReadBackWithEncoding_data()
{
    // Here lo and hi are the limits of the spin box, while the encoding follows from addr alone.
    QTest::addColumn<int>("addr");
    QTest::addColumn<int>("lo");
    QTest::addColumn<int>("hi");
    QTest::addColumn<QVector<unsigned short>>("words");
    QTest::addColumn<int>("shown");

    QTest::newRow("s16 0xFE0C is -500")
        << Dev::AlarmFirst + 8 << -32767 << 32767 << QVector<unsigned short>{0xFE0C} << -500;
    // All bits set reads as 65535 here and not as -1, because this register is unsigned.
    QTest::newRow("u16 0xFFFF is 65535")
        << Dev::AlarmFirst + 11 << 0 << 65535 << QVector<unsigned short>{0xFFFF} << 65535;
    // The box would accept negative values, yet 65531 is not turned into -5: the register decides
    // the sign, not the range of the input.
    QTest::newRow("u16 65531 stays unsigned")
        << Dev::SpdWindow << -65535 << 65535 << QVector<unsigned short>{65531} << 65531;
    QTest::newRow("u16 above the maximum is clamped")
        << Dev::MotorZeroSpeed << 1 << 10000 << QVector<unsigned short>{20000} << 10000;
    QTest::newRow("u16 below the minimum is clamped")
        << Dev::CurvePlanFirst + 1 << 1 << 10000 << QVector<unsigned short>{0} << 1;
    QTest::newRow("i32 -1") << Dev::OverLimitMin << -2147483647 << 2147483647
                            << QVector<unsigned short>{0xFFFF, 0xFFFF} << -1;
    // 0x80000000 is -2147483648, one below the box's minimum, so the box ends at -2147483647.
    QTest::newRow("i32 minimum of the type is clamped one above")
        << Dev::OverLimitMin << -2147483647 << 2147483647
        << QVector<unsigned short>{0x8000, 0x0000} << -2147483647;
    // 0xFFF00000 is -1048576, which lies below -1000000 and is clamped to it.
    QTest::newRow("i32 negative offset beyond range")
        << Dev::ZeroFuncFirst + 16 << -1000000 << 1000000
        << QVector<unsigned short>{0xFFF0, 0x0000} << -1000000;
}

void TestRegisterGroup::showsReadBackWithEncoding()
{
    QFETCH(int, addr);
    QFETCH(int, lo);
    QFETCH(int, hi);
    QFETCH(QVector<unsigned short>, words);
    QFETCH(int, shown);

    QWidget page;
    // The box starts at its minimum, so a row that expects another value passes only if show()
    // really changed it.
    QSpinBox *box = spin(&page, lo, hi, lo);
    RegisterGroup group(addr);
    group.spin(box);
    TarvikDataModel image;
    store(image, addr, words);
    group.show(image, addr, int(words.size()));
    QCOMPARE(box->value(), shown);
    // The spin box holds the clamped value, and that is what the next Set writes.
    QCOMPARE(group.values().size(), words.size());
}

void TestRegisterGroup::secondWordTriggersTwoWordValues()
{
    QWidget page;
    QSpinBox *min = spin(&page, -2147483647, 2147483647);
    QSpinBox *max = spin(&page, -2147483647, 2147483647);
    QSpinBox *mapMin = spin(&page, -2147483647, 2147483647);
    // Three two-word values follow one another: min takes offsets 0 and 1, max 2 and 3, mapMin 4
    // and 5.
    RegisterGroup group(Dev::MotorPosMin);
    group.spin(min).spin(max).spin(mapMin);

    TarvikDataModel image;
    // The pairs are 0x00000064 = 100, 0x00010000 = 65536 and 7. All six words are in the image
    // from the start, so only the range given to show() decides which box changes.
    store(image, Dev::MotorPosMin, {0x0000, 0x0064, 0x0001, 0x0000, 0x0000, 0x0007});

    // A read of the first word alone reaches the second (the range end is inclusive),
    // so the value is assembled from the new word and the image's older one.
    group.show(image, Dev::MotorPosMin, 1);
    QCOMPARE(min->value(), 100);
    // The range ended at offset 1 and the second word of max is at offset 3, so max keeps its 0.
    QCOMPARE(max->value(), 0);

    group.show(image, Dev::MotorPosMax, 2);
    QCOMPARE(max->value(), 65536);
    // This read reaches offset 4, the first word of mapMin. A first word alone does not update a
    // value, so mapMin stays 0.
    QCOMPARE(mapMin->value(), 0);

    // Only the second word of mapMin is read, and that is enough: the first word is taken from the
    // image.
    group.show(image, Dev::PosMappingMin + 1, 1);
    QCOMPARE(mapMin->value(), 7);

    // A read elsewhere changes nothing.
    min->setValue(1);
    group.show(image, Dev::MotorBaseFirst + 0x40, 10);
    QCOMPARE(min->value(), 1);
}

void TestRegisterGroup::combosWithoutTextShowNothingAndWriteZero()
{
    QWidget page;
    auto *box = new QComboBox(&page);
    // Each code is kept as item data and its text comes from the given function. Index and code
    // differ: index 2 carries 160.
    RegisterGroup::fillCodes(box, {0, 1, 160}, &LocalizedString::zeroText);
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->itemData(2).toInt(), 160);
    QCOMPARE(box->itemText(2), LocalizedString::zeroText(160));

    const int addr = RegisterGroup::addressOf(QStringLiteral("Motor Auto Return Zero"));
    RegisterGroup group(addr);
    group.combo(box);
    TarvikDataModel image;

    store(image, addr, {160});
    group.show(image, addr, 1);
    QCOMPARE(box->currentIndex(), 2);
    QCOMPARE(group.values(), QList<int>{160});

    // 2 is a valid index but not one of the codes. The selection is found by code, so none is
    // made, and an empty selection goes out as 0 rather than as the word that was read.
    store(image, addr, {2});
    group.show(image, addr, 1);
    QCOMPARE(box->currentIndex(), -1);
    QCOMPARE(group.values(), QList<int>{0});

    store(image, addr, {0xFFFF});
    group.show(image, addr, 1);
    QCOMPARE(box->currentIndex(), -1);
}

void TestRegisterGroup::switchesAndIndicators()
{
    QWidget page;
    auto *on = new QRadioButton(&page);
    auto *off = new QRadioButton(&page);
    const int addr = RegisterGroup::addressOf(QStringLiteral("Buildin Auto Run"));
    RegisterGroup toggle(addr);
    toggle.toggle(on, off);
    TarvikDataModel image;

    // A nonzero word such as 7 selects the on button, but values() gives back 1 and not the 7 that
    // was read.
    store(image, addr, {7});
    toggle.show(image, addr, 1);
    QVERIFY(on->isChecked());
    QCOMPARE(toggle.values(), QList<int>{1});
    store(image, addr, {0});
    toggle.show(image, addr, 1);
    QVERIFY(off->isChecked());
    QVERIFY(!on->isChecked());
    QCOMPARE(toggle.values(), QList<int>{0});

    auto *led1 = new CustomLED(&page);
    auto *led2 = new CustomLED(&page);
    RegisterGroup direction(Dev::HomingDirection);
    // Each indicator is paired with the code that lights it. The word is compared as a signed
    // 16-bit number, so 0xFFFF matches -1.
    direction.choices({{led1, -1}, {led2, 1}});
    // Indicators are shown, never written.
    QCOMPARE(direction.writeCount(), 0);
    QCOMPARE(direction.readCount(), 1);

    // Each case gives the word, then the expected status of led1 and led2. 0x8001 is -32767 and
    // matches neither code, so both stay dark.
    const QList<QPair<int, QPair<int, int>>> cases = {
        {0xFFFF, {1, 0}}, {1, {0, 1}}, {0, {0, 0}}, {2, {0, 0}}, {0x8001, {0, 0}}};
    for (const auto &c : cases) {
        store(image, Dev::HomingDirection, {static_cast<unsigned short>(c.first)});
        direction.show(image, Dev::HomingDirection, 1);
        QCOMPARE(led1->ledStatus(), c.second.first);
        QCOMPARE(led2->ledStatus(), c.second.second);
    }
    // The last case left both indicators off, so one is lit again to give clearIndicators()
    // something to turn off.
    store(image, Dev::HomingDirection, {1});
    direction.show(image, Dev::HomingDirection, 1);
    direction.clearIndicators();
    QCOMPARE(led2->ledStatus(), 0);
}

void TestRegisterGroup::textFieldsAndRetranslation()
{
    QWidget page;
    auto *logic = new QLineEdit(&page);
    auto *func = new QLineEdit(&page);
    const int addr = RegisterGroup::addressOf(QStringLiteral("Func DI 1"));
    RegisterGroup group(addr);
    // The function text is bound first and takes addr; the logic text takes the register after it.
    group.text(func, &LocalizedString::diFuncText).text(logic, &LocalizedString::diLogicText);
    QCOMPARE(group.writeCount(), 0);

    TarvikDataModel image;
    // Word 3 yields no function text, so that field stays empty, while word 4 yields a logic text.
    store(image, addr, {3, 4});
    group.show(image, addr, 2);
    QVERIFY(func->text().isEmpty());
    QCOMPARE(logic->text(), QStringLiteral("AllEdge"));

    // Only fields that show something are re-rendered.
    store(image, addr, {12, 1});
    // No show() is needed here: retranslate() takes the word from the image as it is now, so the
    // logic field follows the new word 1.
    group.retranslate(image);
    QVERIFY(func->text().isEmpty());
    QCOMPARE(logic->text(), QStringLiteral("High"));

    group.clearIndicators();
    QVERIFY(logic->text().isEmpty());
}

void TestRegisterGroup::readOnlyTailAndRefreshSpan()
{
    QWidget page;
    QSpinBox *slave = spin(&page, 1, 255);
    auto *baud = new QComboBox(&page);
    baud->addItem(QStringLiteral("19200"), 3);
    auto *format = new QComboBox(&page);
    QSpinBox *cycle = spin(&page, 10, 10000);
    RegisterGroup group(Dev::SlaveId);
    // Only slave and baud come before readOnlyFromHere(), so two registers are written. fillTo()
    // skips ahead until the next widget sits at ResponseCycle, and refreshCount() sets the read
    // length to 8, past the last bound register.
    group.spin(slave).combo(baud).readOnlyFromHere().combo(format).fillTo(Dev::ResponseCycle)
        .spin(cycle).refreshCount(8);
    QCOMPARE(group.writeCount(), 2);
    QCOMPARE(group.readCount(), 8);

    TarvikDataModel image;
    // 0 is below the slave box's minimum and shows as 1. The format box has no items, so code 9
    // selects nothing.
    store(image, Dev::SlaveId, {0, 3, 9, 0, 50});
    group.show(image, Dev::SlaveId, 8);
    QCOMPARE(slave->value(), 1);
    QCOMPARE(cycle->value(), 50);
    QCOMPARE(format->currentIndex(), -1);
    QCOMPARE(group.values(), (QList<int>{1, 3}));

    // Fillers inside a written block go out as zeros.
    QWidget other;
    RegisterGroup encoder(Dev::SpiEncoderResolution);
    auto *type = new QComboBox(&other);
    RegisterGroup::fillCodes(type, {0, 1, 2}, &LocalizedString::encoderTypeText);
    type->setCurrentIndex(2);
    // By address: 131072 gives 2 and 0, then 2500, a filler, 10000, a filler and the type code 2.
    // That makes seven words, and end() is the address just past them.
    encoder.spin(spin(&other, 0, 2147483647, 131072)).spin(spin(&other, 0, 65535, 2500))
        .filler().spin(spin(&other, 0, 65535, 10000)).filler().combo(type);
    QCOMPARE(encoder.values(), (QList<int>{2, 0, 2500, 0, 10000, 0, 2}));
    QCOMPARE(encoder.end(), Dev::SpiEncoderResolution + 7);
}

void TestRegisterGroup::namedAddressesComeFromTheMap()
{
    QCOMPARE(RegisterGroup::addressOf(QStringLiteral("Motor Direction")), 0x115);
    QCOMPARE(RegisterGroup::addressOf(QStringLiteral("Logic DO 8")), 0x32F);
    QCOMPARE(RegisterGroup::addressOf(QStringLiteral("WVL PID KP")), 1856);
    // The expected warning has to be announced before the call that logs it. QtTest also fails the
    // case if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no register named")));
    QCOMPARE(RegisterGroup::addressOf(QStringLiteral("No Such Register")), -1);
}

// Inputs hold device values only once read; Set waits until everything it writes is.
void TestRegisterGroup::onlyReadValuesAreShownAndSet()
{
    QWidget page;
    QSpinBox *min = spin(&page, -2147483647, 2147483647, 5);
    QSpinBox *max = spin(&page, -2147483647, 2147483647, 6);
    auto *on = new QRadioButton(&page);
    auto *off = new QRadioButton(&page);
    // One button is checked so that forget() has a selection to remove.
    off->setChecked(true);
    auto *set = new QPushButton(&page);
    RegisterGroup group(Dev::MotorPosMin);
    group.spin(min).spin(max);
    bool allowed = true;
    // The condition is captured by reference, so the test can change it later. The group does not
    // notice such a change by itself; updateSetButton() has to be called.
    group.setSetButton(set, [&allowed] { return allowed; });
    const int switchAddr = RegisterGroup::addressOf(QStringLiteral("Buildin Auto Run"));
    RegisterGroup toggle(switchAddr);
    toggle.toggle(on, off);

    group.forget();
    toggle.forget();
    // The text is compared because an emptied spin box still has a number behind it.
    QCOMPARE(min->text(), QString());
    QCOMPARE(max->text(), QString());
    QVERIFY(!on->isChecked() && !off->isChecked());
    QVERIFY(!set->isEnabled());
    QVERIFY(!group.isKnown());

    TarvikDataModel image;
    // Both pairs give 5. min already held 5 before forget(), so its text has to come back although
    // its number does not change.
    store(image, Dev::MotorPosMin, {0x0000, 0x0005, 0x0000, 0x0005});
    store(image, switchAddr, {1});
    // Half of the block read: the other half is still unknown.
    group.show(image, Dev::MotorPosMin, 2);
    QCOMPARE(min->text(), QStringLiteral("5"));
    QCOMPARE(max->text(), QString());
    QVERIFY(!set->isEnabled());
    // The same value as the input held before it was emptied still shows.
    group.show(image, Dev::MotorPosMax, 2);
    QCOMPARE(max->text(), QStringLiteral("5"));
    QVERIFY(group.isKnown());
    QVERIFY(set->isEnabled());
    allowed = false;
    // All values are known by now, so the condition alone disables the button.
    group.updateSetButton();
    QVERIFY(!set->isEnabled());
    allowed = true;
    toggle.show(image, switchAddr, 1);
    QVERIFY(on->isChecked());

    group.forget();
    toggle.forget();
    QCOMPARE(min->text(), QString());
    QVERIFY(!on->isChecked() && !off->isChecked());
    QVERIFY(!set->isEnabled());
    // The switch is still exclusive after being emptied.
    on->setChecked(true);
    off->setChecked(true);
    QVERIFY(!on->isChecked());
}

QTEST_MAIN(TestRegisterGroup)
#include "tst_registergroup.moc"
