// The nine settings tabs inside the real window, connected over Modbus TCP to the
// simulated gripper: every Refresh, Set and one-click button checked against the
// requests the device received, and the widgets against what it answered.
#include "app/global.h"
#include "app/mainwindow.h"
#include "app/pages/basewidget.h"
#include "comm/machinethread.h"
#include "shell/settingsstore.h"
#include "sim/tarviksimulator.h"
#include "tests/support/appfixture.h"
#include "tests/support/modaldriver.h"
#include "velura/customled.h"
#include "velura/framelessmessagebox.h"
#include "velura/passwordstore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// initTestCase() stores this password before the window starts, and
// systemCommandsBehindThePassword() types it again, so both sides of the check come from this one
// constant.
const QString Password = QStringLiteral("Gripper-Admin-7");

// One Modbus request as the device recorded it, reduced by sent() to the fields the tests compare.
// Which fields are filled depends on the function code: 3 reads registers, 6 writes one register,
// and 23 writes a block and reads one back in the same transaction.
struct Request
{
    int function = 0;
    int address = 0;
    QList<int> values;
    // Stays -1 unless the function is 23, so comparing it with a real address also shows that the
    // request carried a read-back part.
    int readAddress = -1;
    int readCount = 0;
};

// Builds the action that answers a password prompt. The password is captured by value because the
// action runs later, when the dialog is open. Both child names must exist in that dialog, since
// the results of findChild are used unchecked.
ModalDriver::Action typePassword(const QString &password)
{
    return [password](QDialog *box) {
        QTest::keyClicks(box->findChild<QLineEdit *>(QStringLiteral("lEditPassword")), password);
        QTest::mouseClick(box->findChild<QAbstractButton *>(QStringLiteral("btnOk")),
                          Qt::LeftButton);
    };
}

// Builds an action that clicks one named button. Just the pointer is captured, so the name has to
// outlive the driver; the callers pass string literals.
ModalDriver::Action press(const char *button)
{
    return [button](QDialog *box) {
        QTest::mouseClick(box->findChild<QAbstractButton *>(QLatin1String(button)),
                          Qt::LeftButton);
    };
}

// Builds an action that picks a combo box entry by its visible text and confirms with btnOk. A
// text that is not in the list gives index -1, which clears the selection before the click, so the
// text must match an item exactly.
ModalDriver::Action chooseItem(const QString &text)
{
    return [text](QDialog *dialog) {
        auto *combo = dialog->findChild<QComboBox *>(QStringLiteral("comboBox"));
        combo->setCurrentIndex(combo->findText(text));
        QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("btnOk")),
                          Qt::LeftButton);
    };
}

// What a widget shows, in the terms the tables use: a spin box its value, a combo box
// the code of its current item (-1 for none), an LED its status, a line edit its text
// and a radio button whether it is checked.
QVariant shown(QWidget *w)
{
    if (auto *led = qobject_cast<CustomLED *>(w))
        return led->ledStatus();
    if (auto *box = qobject_cast<QSpinBox *>(w))
        return box->value();
    if (auto *box = qobject_cast<QDoubleSpinBox *>(w))
        return box->value();
    // The code is the item's data, not its row. An empty selection has to be told apart first,
    // because currentData() would then convert to 0, which is also a real code.
    if (auto *box = qobject_cast<QComboBox *>(w))
        return box->currentIndex() < 0 ? -1 : box->currentData().toInt();
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->isChecked();
    // Reached for a null pointer as well, because qobject_cast of null is null in each branch
    // above.
    return QVariant();
}

// The counterpart of shown(): sets a widget from a table value without simulating keys. Spin boxes
// clamp to their range, so an input outside it would turn up later as a wrong word in the request.
// Combo boxes are set by item data, so 160 for cBoxAutoZero means the item with code 160, not row
// 160. Line edits and LEDs are left untouched.
void enter(QWidget *w, const QVariant &value)
{
    if (auto *box = qobject_cast<QSpinBox *>(w))
        box->setValue(value.toInt());
    else if (auto *box = qobject_cast<QDoubleSpinBox *>(w))
        box->setValue(value.toDouble());
    else if (auto *box = qobject_cast<QComboBox *>(w))
        box->setCurrentIndex(box->findData(value.toInt()));
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        button->setChecked(value.toBool());
}

// The type of the expected value picks the comparison, so a table row has to hold the type it
// means: 0.0 for a double spin box, true for a radio button, a plain int for codes and LED states.
bool sameShown(const QVariant &actual, const QVariant &expected)
{
    // qFuzzyCompare is relative and useless next to zero, hence the shift by 1.0 on both sides.
    // The remaining tolerance is about 1e-12: the float nearest 0.1 is 0.10000000149, which would
    // fail by itself and matches once the spin box has rounded it to six decimals.
    if (expected.typeId() == QMetaType::Double)
        return qFuzzyCompare(actual.toDouble() + 1.0, expected.toDouble() + 1.0);
    if (expected.typeId() == QMetaType::QString)
        return actual.toString() == expected.toString();
    if (expected.typeId() == QMetaType::Bool)
        return actual.toBool() == expected.toBool();
    return actual.toLongLong() == expected.toLongLong();
}

} // namespace

// Drives one window and one simulated device through a list of tables. Qt Test runs the slots in
// declaration order and feeds each slot from its namesake ending in _data. A typical row fills
// widgets, calls click(), which waits until the traffic is done, compares sent() with the expected
// request and then waits for the widgets to follow. Register contents, widget contents and
// administrator mode are shared by the rows. The disconnect test stands last because it ends the
// connection the others use and nothing reopens it.
class TestSettingsTabs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void setWritesTheBlockAndShowsTheReadBack_data();
    void setWritesTheBlockAndShowsTheReadBack();
    void refreshReadsTheGroupsRegisters_data();
    void refreshReadsTheGroupsRegisters();
    void oneClickButtonsWriteAndLightTheirLed_data();
    void oneClickButtonsWriteAndLightTheirLed();
    void commandsAreSingleWrites_data();
    void commandsAreSingleWrites();
    void deviceValuesAreShownSafely_data();
    void deviceValuesAreShownSafely();
    void systemCommandsBehindThePassword_data();
    void systemCommandsBehindThePassword();
    void digitalIoFieldsOpenTheValueDialog();
    void disconnectClearsIndicatorsAndTexts();

private:
    BaseWidget *page(const QString &className) const;
    QWidget *widget(const QString &className, const QString &name) const;
    QList<Request> sent() const;
    bool click(const QString &className, const QString &button);

    // Created in initTestCase() and reset in cleanupTestCase(), so window, connection and
    // simulator span the whole run instead of being rebuilt for each row.
    std::unique_ptr<AppFixture> m_app;
};

// The order matters: the fixture comes first, the password is stored before the application
// starts, and the connection is made once the window exists.
void TestSettingsTabs::initTestCase()
{
    m_app = std::make_unique<AppFixture>();
    // The fixture works in a fresh directory; the password store lives there.
    PasswordStore store(SettingsStore::instance()->settings());
    QVERIFY(store.setPassword(Password, PasswordStore::MinimumIterations));
    QVERIFY(m_app->start());
    // A tab that is missing from the window stops the run here with its class name, rather than as
    // a row of failed clicks later on.
    for (const char *name : {"BaseControlTabWidget", "DigitalIOTabWidget", "MotorBaseTabWidget",
                             "AlarmSettingsTabWidget", "PIDTabWidget", "CurvePlanTabWidget",
                             "ZeroFuncTabWidget", "CommuniSettingsTabWidget",
                             "SysSettingsTabWidget"})
        QVERIFY2(page(QLatin1String(name)), name);
    QVERIFY(m_app->connectTcp());
    // The calibrate and restore buttons are disabled and the DI and DO fields do not open their
    // dialog without administrator mode, so the tests run with it on and restore it after
    // switching it off.
    Global::setAdmin(true);
}

// Administrator mode is global rather than part of the fixture, so it is switched off separately,
// while the window still exists.
void TestSettingsTabs::cleanupTestCase()
{
    Global::setAdmin(false);
    m_app.reset();
}

// Runs before each data row. Waiting comes before clearing: a request still under way from the
// previous row would otherwise be recorded after the clear and break the checks for exactly one
// request.
void TestSettingsTabs::init()
{
    QVERIFY(m_app->waitIdle());
    m_app->clearRequests();
}

// Finds a tab by the class name in its meta-object, searching the window's children recursively.
// The name must match the object's own class, so a base class name finds nothing. Returns null
// when no tab matches.
BaseWidget *TestSettingsTabs::page(const QString &className) const
{
    const auto all = reinterpret_cast<QWidget *>(m_app->window())->findChildren<BaseWidget *>();
    for (BaseWidget *p : all)
        if (QLatin1String(p->metaObject()->className()) == className)
            return p;
    return nullptr;
}

// Looks up a child inside one tab, so equal object names on other tabs cannot be picked up by
// mistake. Null means that either the tab or the child is missing.
QWidget *TestSettingsTabs::widget(const QString &className, const QString &name) const
{
    BaseWidget *p = page(className);
    return p ? p->findChild<QWidget *>(name) : nullptr;
}

// Requests other than the live poll, in the order the device received them.
QList<Request> TestSettingsTabs::sent() const
{
    QList<Request> out;
    for (const QJsonObject &r : m_app->requests()) {
        Request q;
        q.function = r.value(QStringLiteral("function")).toInt();
        q.address = r.value(QStringLiteral("address")).toInt();
        // The live poll is recognised by both function 3 and address 1024. It runs on its own
        // schedule and would make the request counts unpredictable. A write to 1024 would still be
        // listed.
        if (q.function == 3 && q.address == 1024)
            continue;
        const QJsonArray values = r.value(QStringLiteral("values")).toArray();
        for (const QJsonValue &v : values)
            q.values << v.toInt();
        // The length of a read is stored under different keys: "count" for a plain read,
        // "read_count" for the read half of function 23. Function 6 has neither, so its readCount
        // stays 0.
        if (q.function == 3)
            q.readCount = r.value(QStringLiteral("count")).toInt();
        if (q.function == 23) {
            q.readAddress = r.value(QStringLiteral("read_address")).toInt();
            q.readCount = r.value(QStringLiteral("read_count")).toInt();
        }
        out << q;
    }
    return out;
}

// Clicks a button and waits for the resulting traffic to end, so sent() is complete when this
// returns. The widgets may still lag behind, which is why the callers poll them. For buttons that
// open a dialog, a ModalDriver has to exist before the call.
bool TestSettingsTabs::click(const QString &className, const QString &button)
{
    auto *b = qobject_cast<QAbstractButton *>(widget(className, button));
    // Qt drops clicks on a disabled widget silently. Returning false makes a missing or disabled
    // button fail the caller's QVERIFY instead of looking like a button that sent nothing.
    if (!b || !b->isEnabled())
        return false;
    QTest::mouseClick(b, Qt::LeftButton);
    return m_app->waitIdle();
}

// Each row gives the values to enter, the start address, the words expected on the wire and what
// the widgets show after the read-back. The words are written as unsigned 16-bit numbers, because
// the test compares them with register contents widened to int; -500 therefore appears as 65036 or
// 0xFE0C.
void TestSettingsTabs::setWritesTheBlockAndShowsTheReadBack_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QVariantMap>("inputs");
    QTest::addColumn<int>("address");
    QTest::addColumn<QList<int>>("words");
    QTest::addColumn<QVariantMap>("shows");

    const QString base = QStringLiteral("BaseControlTabWidget");
    QTest::newRow("base parameters")
        << base << "btnBaseParamSet" << QVariantMap{{"cBoxPosCtrlMode", 2}} << 0x119
        << QList<int>{2} << QVariantMap{{"cBoxPosCtrlMode", 2}};
    // Three registers from 0x112: calibration check on gives 1, the auto-zero item gives its code
    // 160, auto disable gives 0. The extra rBtnAutoEnable entry checks that the opposite radio
    // button ends up unchecked.
    QTest::newRow("power-on switches")
        << base << "btnPowerOnSwitchSet"
        << QVariantMap{{"rBtnCalibCheckEnable", true}, {"cBoxAutoZero", 160},
                       {"rBtnAutoDisable", true}}
        << 0x112 << QList<int>{1, 160, 0}
        << QVariantMap{{"rBtnCalibCheckEnable", true}, {"cBoxAutoZero", 160},
                       {"rBtnAutoDisable", true}, {"rBtnAutoEnable", false}};
    QTest::newRow("built-in demo")
        << base << "btnBuildInDemoSet" << QVariantMap{{"rBtnAutoRunEnable", true}} << 0x129
        << QList<int>{1} << QVariantMap{{"rBtnAutoRunEnable", true}};

    QTest::newRow("dio window time")
        << "DigitalIOTabWidget" << "btnDIOParamSet" << QVariantMap{{"sBoxDIOWinTime", 250}}
        << 0x301 << QList<int>{250} << QVariantMap{{"sBoxDIOWinTime", 250}};

    const QString motor = QStringLiteral("MotorBaseTabWidget");
    // 32-bit values take two registers, high word first. -1000 is 0xFFFFFC18 and becomes 0xFFFF,
    // 0xFC18; 200000 is 0x00030D40 and becomes 0x0003, 0x0D40. Five such pairs and the single word
    // for the window time make the 11 words.
    const QVariantMap pos{{"sBoxMotorPosMin", -1000}, {"sBoxMotorPosMax", 200000},
                          {"sBoxPosMappingMin", 0}, {"sBoxPosMappingMax", 100},
                          {"sBoxPosWin", 5}, {"sBoxPosWinTime", 30}};
    QTest::newRow("position")
        << motor << "btnPosParamSet" << pos << 1280
        << QList<int>{0xFFFF, 0xFC18, 0x0003, 0x0D40, 0, 0, 0, 100, 0, 5, 30} << pos;
    const QVariantMap gear{{"sBoxMotorRevolutions", 3}, {"sBoxShaftRevolutions", 2}};
    QTest::newRow("gear ratio") << motor << "btnGearRatioSet" << gear << 1292
                                << QList<int>{0, 3, 0, 2} << gear;
    // 131072 is 0x00020000, so the block starts with 2 and 0. The encoder type is the seventh
    // word, at 1302, the register that the row "encoder type without text" changes.
    const QVariantMap enc{{"sBoxSPIEncoResolution", 131072}, {"sBoxABZEncoActLines", 2500},
                          {"sBoxMotorSCPluse", 10000}, {"cBoxEncoderType", 2}};
    QTest::newRow("encoder") << motor << "btnEncoderSet" << enc << 1296
                             << QList<int>{2, 0, 2500, 0, 10000, 0, 2} << enc;
    QVariantMap spd{{"sBoxMotorSpdMax", 500}, {"sBoxSpdMappingMin", 0},
                    {"sBoxSpdMappingMax", 100}, {"sBoxSpdWin", -5}, {"sBoxSpdWinTime", 10},
                    {"sBoxZeroSpdWin", 3}, {"sBoxZeroSpdWinTime", 20}};
    // The field accepts -5, which goes out as 65536 - 5 = 65531. The read-back is shown unsigned,
    // so the widget then holds 65531. As this number was never entered, the row also proves that
    // the widget is refreshed from the device's answer.
    QVariantMap spdShown = spd;
    spdShown.insert("sBoxSpdWin", 65531);
    QTest::newRow("speed, negative window") << motor << "btnSpdParamSet" << spd << 1313
                                            << QList<int>{500, 0, 0, 100, 65531, 10, 3, 20}
                                            << spdShown;
    const QVariantMap cur{{"sBoxMotorCurMax", 150}, {"sBoxCurMappingMin", 0},
                          {"sBoxCurMappingMax", 100}, {"sBoxCurWin", 2},
                          {"sBoxCurWinTime", 10}};
    QTest::newRow("current") << motor << "btnCurrentParamSet" << cur << 1331
                             << QList<int>{150, 0, 100, 2, 10} << cur;

    // Signed and unsigned fields share this block. -1 fills two words with 0xFFFF, 100000 is
    // 0x000186A0 and splits into 0x0001 and 0x86A0, and the single-word temperature -500 becomes
    // 65036.
    const QVariantMap alarm{{"sBoxOverLimitMin", -1}, {"sBoxOverLimitMax", 100000},
                            {"sBoxOverSpdThrd", 3000}, {"sBoxOverCurThrd", 500},
                            {"sBoxCurvePlanningThrd", 1000}, {"sBoxUnderTempThrd", -500},
                            {"sBoxOverTempThrd", 8500}, {"sBoxUnderVoltageThrd", 18},
                            {"sBoxOverVoltageThrd", 30}};
    QTest::newRow("alarm thresholds")
        << "AlarmSettingsTabWidget" << "btnAlarmSettingSet" << alarm << 1536
        << QList<int>{0xFFFF, 0xFFFF, 0x0001, 0x86A0, 3000, 500, 0, 1000, 65036, 8500, 18, 30}
        << alarm;

    const QString pid = QStringLiteral("PIDTabWidget");
    const QVariantMap vl{{"dsBoxVL_KP", 1.5}, {"dsBoxVL_KI", 0.0}, {"dsBoxVL_KD", 0.0},
                         {"dsBoxVL_Min", 0.0}, {"dsBoxVL_Max", 0.0}, {"dsBoxVL_Error", 0.0},
                         {"dsBoxVL_Integral", 0.0}};
    // PID values travel as single-precision floats, high word first. 1.5 is 0x3FC00000, so its
    // words are 0x3FC0 and 0; the other six values are 0.0 and add the twelve zero words of the
    // loop below, 14 in total.
    QList<int> vlWords{0x3FC0, 0};
    for (int i = 0; i < 12; ++i)
        vlWords << 0;
    QTest::newRow("pid VL") << pid << "btnVLSet" << vl << 1808 << vlWords << vl;
    // Covers what a float encoding can get wrong: 0.1 is inexact and rounds to 0x3DCCCCCD, -2.0 is
    // 0xC0000000 with the sign bit set, and the limits of plus and minus 1000000 are 0x49742400
    // and 0xC9742400, differing in the sign bit alone.
    const QVariantMap wvl{{"dsBoxWVL_KP", 0.1}, {"dsBoxWVL_KI", -2.0}, {"dsBoxWVL_KD", 0.0},
                          {"dsBoxWVL_Min", -1000000.0}, {"dsBoxWVL_Max", 1000000.0},
                          {"dsBoxWVL_Error", 0.5}, {"dsBoxWVL_Integral", 100.0}};
    // The nearest single-precision float to 0.1 shows as 0.100000 with six decimals.
    QVariantMap wvlShown = wvl;
    QTest::newRow("pid WVL") << pid << "btnWVLSet" << wvl << 1856
                             << QList<int>{0x3DCC, 0xCCCD, 0xC000, 0, 0, 0, 0xC974, 0x2400,
                                           0x4974, 0x2400, 0x3F00, 0, 0x42C8, 0}
                             << wvlShown;

    const QVariantMap curve{{"cBoxProfileType", 2}, {"sBoxMotorAccMax", 500},
                            {"sBoxMotorDecMax", 400}, {"sBoxMotorJerk1Max", 100},
                            {"sBoxMotorJerk2Max", 100}};
    QTest::newRow("curve plan") << "CurvePlanTabWidget" << "btnCurvePlanSet" << curve << 2048
                                << QList<int>{2, 500, 400, 100, 100} << curve;

    const QString zero = QStringLiteral("ZeroFuncTabWidget");
    // The distance is the signed 32-bit pair at 0x900, and eight single words follow up to 0x909.
    // The block stops before 0x90A, which belongs to the zero mode buttons.
    const QVariantMap zp{{"sBoxZeroDistance", -1000}, {"sBoxZeroSpdMax", 1},
                         {"sBoxZeroCurMax", 1}, {"sBoxZeroAccMax", 1}, {"sBoxZeroDecMax", 1},
                         {"sBoxZeroJerk1Max", 1}, {"sBoxZeroJerk2Max", 1},
                         {"sBoxZeroTimeout", 0}, {"sBoxZeroBaudTimeout", 0}};
    QTest::newRow("zero parameters") << zero << "btnZeroParamSet" << zp << 0x900
                                     << QList<int>{0xFFFF, 0xFC18, 1, 1, 1, 1, 1, 1, 0, 0}
                                     << zp;
    QTest::newRow("zero profile") << zero << "btnZeroCurvePlanningSet"
                                  << QVariantMap{{"cBoxZeroProfileType", 1}} << 0x90B
                                  << QList<int>{1} << QVariantMap{{"cBoxZeroProfileType", 1}};
    // Forward 500 gives 0, 500 and reverse -500 gives 0xFFFF, 0xFE0C. The seven words end at
    // 0x912. The next register, 0x913, takes the zeroing commands, so a block one word longer
    // would write into it.
    const QVariantMap off{{"sBoxZeroFwdOffset", 500}, {"sBoxZeroFwdOffsetTimeout", 100},
                          {"sBoxZeroRevOffset", -500}, {"sBoxZeroRevOffsetTimeout", 200}};
    QTest::newRow("zero offsets") << zero << "btnZeroOffsetSet" << off << 0x90C
                                  << QList<int>{0, 500, 100, 0, 0xFFFF, 0xFE0C, 200} << off;

    // Set writes two registers here, while Refresh on the same group reads eight from the same
    // address.
    const QVariantMap comm{{"sBoxConfigSlaveID", 3}, {"cBoxConfigBaud", 3}};
    QTest::newRow("modbus config") << "CommuniSettingsTabWidget" << "btnModbusConfigSet"
                                   << comm << 2560 << QList<int>{3, 3} << comm;
}

void TestSettingsTabs::setWritesTheBlockAndShowsTheReadBack()
{
    // The fetched local named page hides the member function of that name, hence this->page()
    // below.
    QFETCH(QString, page);
    QFETCH(QString, button);
    QFETCH(QVariantMap, inputs);
    QFETCH(int, address);
    QFETCH(QList<int>, words);
    QFETCH(QVariantMap, shows);

    QVERIFY2(this->page(page), qPrintable(page + " is not in the main window"));
    // A QVariantMap iterates in key order, not in the order written in the table, so
    // sBoxMotorPosMax is entered before sBoxMotorPosMin. The rows must not depend on an input
    // order.
    for (auto it = inputs.cbegin(); it != inputs.cend(); ++it) {
        QWidget *w = widget(page, it.key());
        QVERIFY2(w, qPrintable(it.key()));
        enter(w, it.value());
    }
    QVERIFY(click(page, button));

    const QList<Request> requests = sent();
    // One request and no more: a Set that wrote first and read back in a second request would fail
    // here.
    QCOMPARE(requests.size(), 1);
    const Request &r = requests.first();
    QCOMPARE(r.function, 23);
    QCOMPARE(r.address, address);
    QCOMPARE(r.values, words);
    // The read half must cover exactly the block just written, so that the values shown are those
    // the device accepted.
    QCOMPARE(r.readAddress, address);
    QCOMPARE(r.readCount, int(words.size()));
    // The device now holds the block.
    const QVector<quint16> stored = m_app->sim()->registers(1, address, int(words.size()));
    // Compares the simulator's registers as well as the request, so a write that was received but
    // not stored is noticed.
    for (int i = 0; i < words.size(); ++i)
        QCOMPARE(int(stored.at(i)), words.at(i));

    // The widgets follow the answer asynchronously, so each one is polled for up to five seconds.
    // On failure the message names the widget and what it showed.
    for (auto it = shows.cbegin(); it != shows.cend(); ++it) {
        QWidget *w = widget(page, it.key());
        QTRY_VERIFY2_WITH_TIMEOUT(sameShown(shown(w), it.value()),
                                  qPrintable(it.key() + QLatin1String(": ")
                                             + shown(w).toString()),
                                  5000);
    }
}

// Expected start address and register count for each Refresh button. A changed count matters even
// if the start is right, since fields at the end of the group would no longer be read.
void TestSettingsTabs::refreshReadsTheGroupsRegisters_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("count");

    const QString base = QStringLiteral("BaseControlTabWidget");
    QTest::newRow("base parameters") << base << "btnBaseParamRefresh" << 0x119 << 1;
    QTest::newRow("power-on switches") << base << "btnPowerOnSwitchRefresh" << 0x112 << 3;
    QTest::newRow("built-in demo") << base << "btnBuildInDemoRefresh" << 0x129 << 1;
    // 48 registers from 0x300 reach 0x32F, which is the logic register of DO8, the highest digital
    // output field edited in this file.
    QTest::newRow("digital io") << "DigitalIOTabWidget" << "btnDIOParamRefresh" << 0x300 << 48;
    const QString motor = QStringLiteral("MotorBaseTabWidget");
    QTest::newRow("position") << motor << "btnPosParamRefresh" << 1280 << 11;
    // Eleven registers from 1292 end at 1302, so the read takes in the four gear ratio words and
    // continues through the seven encoder words at 1296 to 1302.
    QTest::newRow("gear ratio reaches the encoder")
        << motor << "btnGearRatioRefresh" << 1292 << 11;
    QTest::newRow("encoder") << motor << "btnEncoderRefresh" << 1296 << 7;
    QTest::newRow("speed") << motor << "btnSpdParamRefresh" << 1313 << 8;
    QTest::newRow("current") << motor << "btnCurrentParamRefresh" << 1331 << 5;
    QTest::newRow("alarm") << "AlarmSettingsTabWidget" << "btnAlarmSettingRefresh" << 1536
                           << 12;
    // The loops lie 16 registers apart but use 14, that is seven floats. PL starts at 1792, VL at
    // 1808, DCL at 1824, QCL at 1840 and WVL at 1856, so the order of the names in the list
    // decides the addresses.
    int first = 1792;
    for (const char *loop : {"PL", "VL", "DCL", "QCL", "WVL"}) {
        QTest::addRow("pid %s", loop) << "PIDTabWidget"
                                      << QStringLiteral("btn%1Refresh").arg(QLatin1String(loop))
                                      << first << 14;
        first += 16;
    }
    QTest::newRow("curve plan") << "CurvePlanTabWidget" << "btnCurvePlanRefresh" << 2048 << 5;
    const QString zero = QStringLiteral("ZeroFuncTabWidget");
    QTest::newRow("zero parameters") << zero << "btnZeroParamRefresh" << 0x900 << 10;
    QTest::newRow("zero profile") << zero << "btnZeroCurvePlanningRefresh" << 0x90B << 1;
    QTest::newRow("zero offsets") << zero << "btnZeroOffsetRefresh" << 0x90C << 7;
    QTest::newRow("modbus config") << "CommuniSettingsTabWidget" << "btnModbusConfigRefresh"
                                   << 2560 << 8;
}

// Checks the request alone; how the answer is displayed is covered by
// deviceValuesAreShownSafely().
void TestSettingsTabs::refreshReadsTheGroupsRegisters()
{
    QFETCH(QString, page);
    QFETCH(QString, button);
    QFETCH(int, address);
    QFETCH(int, count);

    QVERIFY(click(page, button));
    const QList<Request> requests = sent();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().function, 3);
    QCOMPARE(requests.first().address, address);
    QCOMPARE(requests.first().readCount, count);
}

// Each row names the LEDs that must be on and those that must be off, so a group that lights the
// new LED without clearing the old one fails.
void TestSettingsTabs::oneClickButtonsWriteAndLightTheirLed_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("word");
    QTest::addColumn<QStringList>("lit");
    QTest::addColumn<QStringList>("unlit");

    const QString base = QStringLiteral("BaseControlTabWidget");
    const QString zero = QStringLiteral("ZeroFuncTabWidget");
    // Each list holds one group of LEDs in button order. The rows cut the lit and unlit parts from
    // it: mid(0, 1) is the first entry and mid(1) is everything after it.
    const QStringList dir{"LEDMotorDirection1", "LEDMotorDirection2"};
    const QStringList move{"LEDMovementAbsolute", "LEDMovementIncremental"};
    const QStringList lrh{"LEDLRHContinue", "LEDLRHRelease", "LEDLRHHold"};
    const QStringList zdir{"LEDZeroDirection1", "LEDZeroDirection2"};
    const QStringList zmode{"LEDZeroModeTorque", "LEDZeroModeCondition"};
    // Direction 1 is the value -1, which a 16-bit register carries as 0xFFFF. Direction 2 is 1,
    // not 2.
    QTest::newRow("motor direction 1 is -1") << base << "btnMotorDirection1" << 0x115 << 0xFFFF
                                             << dir.mid(0, 1) << dir.mid(1);
    QTest::newRow("motor direction 2") << base << "btnMotorDirection2" << 0x115 << 1
                                       << dir.mid(1) << dir.mid(0, 1);
    QTest::newRow("absolute") << base << "btnMovementAbsolute" << 0x116 << 0 << move.mid(0, 1)
                              << move.mid(1);
    QTest::newRow("incremental") << base << "btnMovementIncremental" << 0x116 << 1
                                 << move.mid(1) << move.mid(0, 1);
    QTest::newRow("lock rotor continue")
        << base << "btnLRHContinue" << 0x117 << 0 << lrh.mid(0, 1) << lrh.mid(1);
    // The lit LED is the middle one of three, so the unlit ones are not adjacent and are listed
    // one by one.
    QTest::newRow("lock rotor release")
        << base << "btnLRHRelease" << 0x117 << 1 << lrh.mid(1, 1)
        << QStringList{lrh.at(0), lrh.at(2)};
    QTest::newRow("lock rotor hold")
        << base << "btnLRHHold" << 0x117 << 2 << lrh.mid(2) << lrh.mid(0, 2);
    QTest::newRow("zero direction 1 is -1") << zero << "btnZeroDirection1" << 0x914 << 0xFFFF
                                            << zdir.mid(0, 1) << zdir.mid(1);
    QTest::newRow("zero direction 2") << zero << "btnZeroDirection2" << 0x914 << 1
                                      << zdir.mid(1) << zdir.mid(0, 1);
    QTest::newRow("zero by torque") << zero << "btnZeroModeTorque" << 0x90A << 0
                                    << zmode.mid(0, 1) << zmode.mid(1);
    QTest::newRow("zero by condition") << zero << "btnZeroModeCondition" << 0x90A << 1
                                       << zmode.mid(1) << zmode.mid(0, 1);
}

// These buttons use the same write-and-read-back request as a Set, but for one register, and the
// LEDs are expected to follow the value read back.
void TestSettingsTabs::oneClickButtonsWriteAndLightTheirLed()
{
    QFETCH(QString, page);
    QFETCH(QString, button);
    QFETCH(int, address);
    QFETCH(int, word);
    QFETCH(QStringList, lit);
    QFETCH(QStringList, unlit);

    QVERIFY(click(page, button));
    const QList<Request> requests = sent();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().function, 23);
    QCOMPARE(requests.first().address, address);
    QCOMPARE(requests.first().values, QList<int>{word});
    QCOMPARE(requests.first().readAddress, address);
    QCOMPARE(requests.first().readCount, 1);
    for (const QString &name : lit)
        QTRY_COMPARE_WITH_TIMEOUT(shown(widget(page, name)).toInt(), 1, 5000);
    // Checked without waiting, because the wait for the lit LED has already let the answer arrive.
    // This relies on the LEDs of a group being updated together.
    for (const QString &name : unlit)
        QCOMPARE(shown(widget(page, name)).toInt(), 0);
}

// Buttons that trigger an action instead of storing a setting. Three of them share register 0x913
// and differ in the code: 1, 160 and 2. The restart is clicked without a ModalDriver, so it has to
// go out without a prompt.
void TestSettingsTabs::commandsAreSingleWrites_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("word");

    const QString zero = QStringLiteral("ZeroFuncTabWidget");
    QTest::newRow("forward zero") << zero << "btnFwdZeroRun" << 0x913 << 1;
    QTest::newRow("reciprocating zero") << zero << "btnRecipZeroRun" << 0x913 << 160;
    QTest::newRow("origin set") << zero << "btnManualZeroSet" << 0x913 << 2;
    QTest::newRow("software restart") << "SysSettingsTabWidget" << "btnRestart" << 2872 << 1;
}

// Function 6 has no read half. Unlike the settings, a command is sent once and nothing is read
// back for display.
void TestSettingsTabs::commandsAreSingleWrites()
{
    QFETCH(QString, page);
    QFETCH(QString, button);
    QFETCH(int, address);
    QFETCH(int, word);

    QVERIFY(click(page, button));
    const QList<Request> requests = sent();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().function, 6);
    QCOMPARE(requests.first().address, address);
    QCOMPARE(requests.first().values, QList<int>{word});
}

// Each row puts words straight into the device and states what one field must show after a
// Refresh. The values are chosen at the edges: codes without a list entry, numbers outside a spin
// box's range, and words whose sign matters.
void TestSettingsTabs::deviceValuesAreShownSafely_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("refresh");
    QTest::addColumn<int>("address");
    QTest::addColumn<QList<int>>("words");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("shows");

    const QString base = QStringLiteral("BaseControlTabWidget");
    QTest::newRow("auto zero without text") << base << "btnPowerOnSwitchRefresh" << 0x113
                                            << QList<int>{2} << "cBoxAutoZero" << QVariant(-1);
    QTest::newRow("any non-zero switch is on")
        << base << "btnPowerOnSwitchRefresh" << 0x112 << QList<int>{7}
        << "rBtnCalibCheckEnable" << QVariant(true);
    // Only -1 and 1 belong to a button. A register value of 2 must not light direction 1 just
    // because it is not direction 2's value.
    QTest::newRow("direction 2 of neither button")
        << base << "btnPowerOnSwitchRefresh" << 0x115 << QList<int>{2}
        << "LEDMotorDirection1" << QVariant(0);
    // The spin box ends at 10000, so 20000 is shown clamped. The register itself keeps 20000 until
    // somebody presses Set.
    QTest::newRow("zero speed above range") << "ZeroFuncTabWidget" << "btnZeroParamRefresh"
                                            << 0x902 << QList<int>{20000} << "sBoxZeroSpdMax"
                                            << QVariant(10000);
    // The words 7, 8 and 300 land in 0x904, 0x905 and 0x906. With different neighbours, a field
    // that reads one or two registers too low shows 7 or 8 instead of 300.
    QTest::newRow("jerk shows its own register")
        << "ZeroFuncTabWidget" << "btnZeroParamRefresh" << 0x904 << QList<int>{7, 8, 300}
        << "sBoxZeroJerk1Max" << QVariant(300);
    // 0xFE0C is 65036, and 65036 - 65536 = -500. The next row is the opposite case: 0xFFFF in a
    // voltage register must show as 65535, not -1.
    QTest::newRow("temperature is signed") << "AlarmSettingsTabWidget"
                                           << "btnAlarmSettingRefresh" << 1544
                                           << QList<int>{0xFE0C} << "sBoxUnderTempThrd"
                                           << QVariant(-500);
    QTest::newRow("voltage is unsigned") << "AlarmSettingsTabWidget"
                                         << "btnAlarmSettingRefresh" << 1547
                                         << QList<int>{0xFFFF} << "sBoxOverVoltageThrd"
                                         << QVariant(65535);
    QTest::newRow("profile without text") << "CurvePlanTabWidget" << "btnCurvePlanRefresh"
                                          << 2048 << QList<int>{3} << "cBoxProfileType"
                                          << QVariant(-1);
    QTest::newRow("acc below range") << "CurvePlanTabWidget" << "btnCurvePlanRefresh" << 2049
                                     << QList<int>{0} << "sBoxMotorAccMax" << QVariant(1);
    QTest::newRow("encoder type without text")
        << "MotorBaseTabWidget" << "btnEncoderRefresh" << 1302 << QList<int>{9}
        << "cBoxEncoderType" << QVariant(-1);
    QTest::newRow("baud without text") << "CommuniSettingsTabWidget" << "btnModbusConfigRefresh"
                                       << 2561 << QList<int>{7} << "cBoxConfigBaud"
                                       << QVariant(-1);
    QTest::newRow("slave id 0") << "CommuniSettingsTabWidget" << "btnModbusConfigRefresh"
                                << 2560 << QList<int>{0} << "sBoxConfigSlaveID" << QVariant(1);
    QTest::newRow("di logic beyond the list") << "DigitalIOTabWidget" << "btnDIOParamRefresh"
                                              << 0x311 << QList<int>{4} << "dclEditLogicDI1"
                                              << QVariant(QStringLiteral("AllEdge"));
    // Function codes are not list positions: 3 has no text and leaves the field empty, while the
    // dialog test writes 12 for "Pause" to this same register.
    QTest::newRow("di function without text")
        << "DigitalIOTabWidget" << "btnDIOParamRefresh" << 0x314 << QList<int>{3}
        << "dclEditFuncDI3" << QVariant(QString());
    // 1842 is the second float of the loop that starts at 1840. 0x3DCC and 0xCCCD join to
    // 0x3DCCCCCD, the float nearest 0.1.
    QTest::newRow("pid float") << "PIDTabWidget" << "btnQCLRefresh" << 1842
                               << QList<int>{0x3DCC, 0xCCCD} << "dsBoxQCL_KI"
                               << QVariant(0.1);
}

void TestSettingsTabs::deviceValuesAreShownSafely()
{
    QFETCH(QString, page);
    QFETCH(QString, refresh);
    QFETCH(int, address);
    QFETCH(QList<int>, words);
    QFETCH(QString, field);
    QFETCH(QVariant, shows);

    QVector<quint16> values;
    for (int w : words)
        values << quint16(w);
    // The registers are changed behind the application's back, so the field can learn the new
    // value just by reading it.
    m_app->sim()->setRegisters(1, address, values);
    QVERIFY(click(page, refresh));
    QWidget *w = widget(page, field);
    QVERIFY(w);
    QTRY_VERIFY2_WITH_TIMEOUT(sameShown(shown(w), shows), qPrintable(shown(w).toString()), 5000);
    // The page is still usable after showing the value.
    QVERIFY(click(page, refresh));
}

// An empty password stands for pressing Cancel. The titles column lists the dialogs in the order
// they open: a wrong password brings an error box after the prompt, a cancelled prompt brings
// nothing more.
void TestSettingsTabs::systemCommandsBehindThePassword_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QStringList>("titles");

    const QStringList prompt{"Warning"};
    const QStringList error{"Warning", "Error"};
    QTest::newRow("calibrate, right") << "btnCalibrate" << 2873 << Password << true << prompt;
    QTest::newRow("calibrate, wrong") << "btnCalibrate" << 2873 << "nope" << false << error;
    QTest::newRow("calibrate, cancelled") << "btnCalibrate" << 2873 << QString() << false
                                          << prompt;
    QTest::newRow("restore, right") << "btnRestore" << 2874 << Password << true << prompt;
    QTest::newRow("restore, wrong") << "btnRestore" << 2874 << "nope" << false << error;
    QTest::newRow("restore, cancelled") << "btnRestore" << 2874 << QString() << false << prompt;
}

void TestSettingsTabs::systemCommandsBehindThePassword()
{
    QFETCH(QString, button);
    QFETCH(int, address);
    QFETCH(QString, password);
    QFETCH(bool, written);
    QFETCH(QStringList, titles);

    const QString sys = QStringLiteral("SysSettingsTabWidget");
    // The driver has to exist before the click, because the dialogs open during it. The first
    // action answers the prompt; the second closes the error box and stays unused if none appears.
    ModalDriver driver({password.isEmpty() ? press("btnCancel") : typePassword(password),
                         press("btnOk")});
    QVERIFY(click(sys, button));
    QCOMPARE(driver.titles, titles);
    const QList<Request> requests = sent();
    // A wrong or cancelled password must leave the device without a single request, not merely
    // without the command.
    if (!written) {
        QVERIFY(requests.isEmpty());
        return;
    }
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().function, 6);
    QCOMPARE(requests.first().address, address);
    QCOMPARE(requests.first().values, QList<int>{1});

    // Outside administrator mode the commands are not offered at all.
    Global::setAdmin(false);
    QVERIFY(!widget(sys, button)->isEnabled());
    // Restart needs neither the password nor administrator mode, so it stays available while the
    // other button is disabled.
    QVERIFY(widget(sys, QStringLiteral("btnRestart"))->isEnabled());
    // The following rows and the digital I/O test need administrator mode again.
    Global::setAdmin(true);
}

// The fields are line edits opened by a double click, so click() does not apply and the test waits
// for the traffic itself. It checks who may open the dialog, then edits one input function and one
// output logic field.
void TestSettingsTabs::digitalIoFieldsOpenTheValueDialog()
{
    const QString dio = QStringLiteral("DigitalIOTabWidget");
    auto *func3 = qobject_cast<QLineEdit *>(widget(dio, QStringLiteral("dclEditFuncDI3")));
    auto *logic8 = qobject_cast<QLineEdit *>(widget(dio, QStringLiteral("dclEditLogicDO8")));
    auto *mode = qobject_cast<QLineEdit *>(widget(dio, QStringLiteral("dclEditDIOMode")));
    QVERIFY(func3 && logic8 && mode);

    // Before sign-in only the mode field opens the dialog.
    Global::setAdmin(false);
    {
        // Two actions although one dialog is expected: if the function field opened one as well,
        // it would be closed too and its title would show up in the comparison.
        ModalDriver driver({press("btnCancel"), press("btnCancel")});
        QTest::mouseDClick(func3, Qt::LeftButton);
        QTest::mouseDClick(mode, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(driver.titles, QStringList{"Update DIO Mode"}, 5000);
        QCOMPARE(driver.comboItems.size(), 3);
    }
    QVERIFY(m_app->waitIdle());
    // Cancelling the mode dialog must not write anything.
    QVERIFY(sent().isEmpty());

    Global::setAdmin(true);
    {
        ModalDriver driver({chooseItem(QStringLiteral("Pause"))});
        QTest::mouseDClick(func3, Qt::LeftButton);
        QCOMPARE(driver.titles, QStringList{"Update DI3 Func"});
        QCOMPARE(driver.comboItems.size(), 12);
    }
    QVERIFY(m_app->waitIdle());
    QList<Request> requests = sent();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().function, 23);
    QCOMPARE(requests.first().address, 0x314);
    // The dialog offers texts but the device receives a code: choosing "Pause" sends 12. Only the
    // register of the edited field, 0x314, is written and read back.
    QCOMPARE(requests.first().values, QList<int>{12});
    QCOMPARE(requests.first().readAddress, 0x314);
    QCOMPARE(requests.first().readCount, 1);
    QTRY_COMPARE_WITH_TIMEOUT(func3->text(), QStringLiteral("Pause"), 5000);

    // Drops the request of the first edit, so that the count below covers the second one alone.
    m_app->clearRequests();
    {
        ModalDriver driver({chooseItem(QStringLiteral("High"))});
        QTest::mouseDClick(logic8, Qt::LeftButton);
        QCOMPARE(driver.titles, QStringList{"Update DO8 Logic"});
        // The extra parentheses keep the preprocessor from splitting the macro arguments at the
        // comma inside the braces.
        QCOMPARE(driver.comboItems, (QStringList{"Low", "High"}));
    }
    QVERIFY(m_app->waitIdle());
    requests = sent();
    QCOMPARE(requests.size(), 1);
    // 0x32F is the last of the 48 registers that the digital I/O Refresh reads from 0x300.
    QCOMPARE(requests.first().address, 0x32F);
    QCOMPARE(requests.first().values, QList<int>{1});
    QTRY_COMPARE_WITH_TIMEOUT(logic8->text(), QStringLiteral("High"), 5000);
}

void TestSettingsTabs::disconnectClearsIndicatorsAndTexts()
{
    const QString base = QStringLiteral("BaseControlTabWidget");
    // Lights an LED first. Without it, finding the LED dark after the disconnect would prove
    // nothing; the two checks for non-empty text below serve the same purpose.
    QVERIFY(click(base, QStringLiteral("btnMotorDirection2")));
    QTRY_COMPARE_WITH_TIMEOUT(shown(widget(base, QStringLiteral("LEDMotorDirection2"))).toInt(),
                              1, 5000);
    auto *mode = qobject_cast<QLineEdit *>(
        widget(QStringLiteral("DigitalIOTabWidget"), QStringLiteral("dclEditDIOMode")));
    QTRY_VERIFY_WITH_TIMEOUT(!mode->text().isEmpty(), 5000);
    auto *winTime = qobject_cast<QSpinBox *>(
        widget(QStringLiteral("DigitalIOTabWidget"), QStringLiteral("sBoxDIOWinTime")));
    QVERIFY(!winTime->text().isEmpty());

    QVERIFY(m_app->disconnect());
    QTRY_COMPARE_WITH_TIMEOUT(shown(widget(base, QStringLiteral("LEDMotorDirection2"))).toInt(),
                              0, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(mode->text().isEmpty(), 5000);
    // The name filter picks the tab's own value fields. A plain search for QLineEdit would also
    // return the editors inside the spin boxes.
    const auto edits = page(QStringLiteral("DigitalIOTabWidget"))->findChildren<QLineEdit *>(
        QRegularExpression(QStringLiteral("^dclEdit")));
    for (QLineEdit *edit : edits)
        QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
    // Values of the ended connection are no longer shown, nor can they be written.
    QTRY_VERIFY(winTime->text().isEmpty());
    QVERIFY(!widget(QStringLiteral("DigitalIOTabWidget"), QStringLiteral("btnDIOParamSet"))
                 ->isEnabled());

    // Without a connection a Set queues nothing: its own slot (a click on the button
    // might simply hit a disabled widget) leaves the stopped thread's queue empty.
    m_app->clearRequests();
    // Calls the slot by name, which works on a disabled button too. invokeMethod returns false if
    // no such slot exists, so renaming it fails the test instead of making it pass without effect.
    QVERIFY(QMetaObject::invokeMethod(page(QStringLiteral("AlarmSettingsTabWidget")),
                                      "on_btnAlarmSettingSet_clicked"));
    // The thread object must still exist after the disconnect, because its queue is inspected
    // next.
    QVERIFY(m_app->thread());
    QCOMPARE(m_app->thread()->count(), 0);
    // Uses the unfiltered list instead of sent(), so the live poll must have stopped as well.
    QVERIFY(m_app->requests().isEmpty());
}

// Supplies main() with a QApplication, which the widgets need. The .moc include below is required
// because the Q_OBJECT class is defined in a source file rather than a header.
QTEST_MAIN(TestSettingsTabs)
#include "tst_settingstabs.moc"
