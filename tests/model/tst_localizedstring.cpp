/*
 * Checks the words shown for register codes in English and Chinese, and the address list of the
 * shared device object. One table of function pointers, codes and expected words drives a single
 * test function, so a new lookup needs only a new row. Those rows expect English because no
 * translator is installed while they run. The Chinese test installs its catalogue and removes it
 * again, and the device test puts back the values it changed, so neither leaves altered state for
 * later code.
 */
#include "model/localizedstring.h"
#include "model/machinedevice.h"
#include "model/registermap.h"

#include <QMetaEnum>
#include <QTranslator>
#include <QtTest>

using Fn = QString (*)(int);
// QtTest keeps row values by meta type, so the function pointer type has to be declared before
// addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(Fn)

class TestLocalizedString : public QObject
{
    Q_OBJECT

private slots:
    void texts_data();
    void texts();
    void deviceType();
    void chineseCatalogue();
};

// Most lookups are tried with a known code and an unknown one. The result for an unknown code
// depends on the lookup: some return an empty text, others "Undefined".
void TestLocalizedString::texts_data()
{
    using L = Tarvik::LocalizedString;
    QTest::addColumn<Fn>("fn");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    // The cast gives the value exactly the column's type, which QtTest compares at run time. The
    // plain string literal is stored as a QString.
    QTest::newRow("diFunc 35") << Fn(&L::diFuncText) << 35 << "OriginCondition";
    QTest::newRow("diFunc 0") << Fn(&L::diFuncText) << 0 << "Undefine";
    // Codes 3 and 13 are gaps inside the range and 36 lies just past its last code, so a lookup by
    // range alone would fail here.
    QTest::newRow("diFunc 3") << Fn(&L::diFuncText) << 3 << "";
    QTest::newRow("diFunc 13") << Fn(&L::diFuncText) << 13 << "";
    QTest::newRow("diFunc 36") << Fn(&L::diFuncText) << 36 << "";
    QTest::newRow("diLogic 4") << Fn(&L::diLogicText) << 4 << "AllEdge";
    QTest::newRow("dioMode 2") << Fn(&L::dioModeText) << 2 << "RTU And DIO";
    QTest::newRow("dioMode 3") << Fn(&L::dioModeText) << 3 << "";
    QTest::newRow("doFunc 4") << Fn(&L::doFuncText) << 4 << "AlarmFalling";
    QTest::newRow("doLogic 1") << Fn(&L::doLogicText) << 1 << "High";
    QTest::newRow("doLogic 2") << Fn(&L::doLogicText) << 2 << "";
    QTest::newRow("zero 160") << Fn(&L::zeroText) << 160 << "Recip";
    QTest::newRow("zero 2") << Fn(&L::zeroText) << 2 << "Undefined";
    QTest::newRow("encoder 2") << Fn(&L::encoderTypeText) << 2 << "ABZ&SPI";
    QTest::newRow("encoder 9") << Fn(&L::encoderTypeText) << 9 << "Undefined";
    QTest::newRow("movement 4") << Fn(&L::movementModeText) << 4 << "Force Control";
    QTest::newRow("movement 5") << Fn(&L::movementModeText) << 5 << "";
    // As an int, 0xFFFF is 65535 and not -1.
    QTest::newRow("movement 0xFFFF") << Fn(&L::movementModeText) << 0xFFFF << "";
    QTest::newRow("posCtrl 3") << Fn(&L::posCtrlModeText) << 3 << "Ratio";
    QTest::newRow("posCtrl -1") << Fn(&L::posCtrlModeText) << -1 << "Undefined";
    QTest::newRow("profile 2") << Fn(&L::profileTypeText) << 2 << "S-Curve";
    QTest::newRow("profile 3") << Fn(&L::profileTypeText) << 3 << "Undefined";
    QTest::newRow("resume 1") << Fn(&L::resumeModeText) << 1 << "Restart";
    QTest::newRow("resume 2") << Fn(&L::resumeModeText) << 2 << "";
    QTest::newRow("run 1") << Fn(&L::runModeText) << 1 << "Cycle";
    QTest::newRow("run 3") << Fn(&L::runModeText) << 3 << "";
    QTest::newRow("update 2") << Fn(&L::updateModeText) << 2 << "Delayed";
    QTest::newRow("update 3") << Fn(&L::updateModeText) << 3 << "";
    // The words of the other enumerated registers.
    QTest::newRow("switch 1") << Fn(&L::switchText) << 1 << "Enabled";
    QTest::newRow("switch 2") << Fn(&L::switchText) << 2 << "";
    // The lookup knows -1 but not 65535, so a raw word 0xFFFF has to be turned into a signed value
    // before it is passed in.
    QTest::newRow("direction -1") << Fn(&L::directionText) << -1 << "Direction 1";
    QTest::newRow("direction 0xFFFF") << Fn(&L::directionText) << 0xFFFF << "";
    QTest::newRow("lock rotor 2") << Fn(&L::lockRotorText) << 2 << "Hold";
    // The same code 160 reads "Recip" in zeroText; the two lookups have separate words.
    QTest::newRow("zero command 160")
        << Fn(&L::zeroCommandText) << 160 << "Reciprocating Zero Run";
    QTest::newRow("baud 6") << Fn(&L::baudRateText) << 6 << "115200";
    QTest::newRow("baud 7") << Fn(&L::baudRateText) << 7 << "";
    QTest::newRow("data format 2")
        << Fn(&L::dataFormatText) << 2 << "8 data bits, odd parity, 1 stop bit";
    // The run status codes are sparse: 17 has a word although 2 has none.
    QTest::newRow("run status 17") << Fn(&L::runStatusText) << 17 << "Stopped";
    QTest::newRow("run status 2") << Fn(&L::runStatusText) << 2 << "";
}

void TestLocalizedString::texts()
{
    QFETCH(Fn, fn);
    QFETCH(int, code);
    QFETCH(QString, text);
    // QString compares null and empty as equal, so a lookup may return either for an unknown code.
    QCOMPARE(fn(code), text);
}

void TestLocalizedString::deviceType()
{
    // The keys are looked up by number, which pins both the names and the numeric values of the
    // enumerators.
    const QMetaEnum e = QMetaEnum::fromType<MachineDevice::DeviceType>();
    QCOMPARE(QString(e.valueToKey(0)), QStringLiteral("KVA"));
    QCOMPARE(QString(e.valueToKey(1)), QStringLiteral("KVB"));

    MachineDevice *device = MachineDevice::instance();
    QCOMPARE(device, MachineDevice::instance());
    // These are the defaults of the one shared object, so they hold only while nothing has changed
    // it earlier in the process.
    QCOMPARE(device->deviceId, 1);
    QCOMPARE(device->deviceNum, 1);
    device->deviceId = 3;
    device->deviceNum = 2;
    // The list counts up from deviceId for deviceNum entries: 3 and 2 give 3, 4.
    QCOMPARE(device->addressedIds(), (QList<int>{3, 4}));
    device->deviceId = -1;
    device->deviceNum = 3;
    // Counting from -1 for three entries gives -1, 0, 1, and the negative id is dropped.
    QCOMPARE(device->addressedIds(), (QList<int>{0, 1}));
    // The object outlives this test, so its defaults are put back.
    device->deviceId = 1;
    device->deviceNum = 1;
}

// The table's texts follow the language: code words, register names with their
// number, bit names and region titles, and back to English without the catalogue.
void TestLocalizedString::chineseCatalogue()
{
    using L = Tarvik::LocalizedString;
    // 545 is 513 + 2 * 16, the mode of the third point. The copy is taken before the catalogue is
    // installed and used in both languages, which shows that displayName translates when it is
    // called.
    const RegisterConfig point = *RegisterMap::registerAt(545); // "Pos 3 Mode"
    QTranslator zh;
    // A missing catalogue fails here instead of as a row of wrong texts below.
    QVERIFY(zh.load(QStringLiteral(
        ":/translations/Resource/translations/zh_CN_TarvikController.qm")));
    QCoreApplication::installTranslator(&zh);
    QCOMPARE(L::doLogicText(1), QString::fromUtf8("高电平有效"));
    QCOMPARE(L::movementModeText(4), QString::fromUtf8("力控模式"));
    // This word is the same in both languages.
    QCOMPARE(L::encoderTypeText(2), QStringLiteral("ABZ&SPI"));
    QCOMPARE(L::dataFormatText(2), QString::fromUtf8("8 数据位，奇校验，1 停止位"));
    QCOMPARE(L::lockRotorText(0), QString::fromUtf8("继续"));
    QCOMPARE(L::resumeModeText(0), QString::fromUtf8("继续运行"));
    QCOMPARE(RegisterMap::displayName(point), QString::fromUtf8("点位 3 模式"));
    QCOMPARE(RegisterMap::bitText(RegisterMap::alarmBBits().first()),
             QString::fromUtf8("物体掉落"));
    QCOMPARE(RegisterMap::region(0x05)->tabTitle, QString::fromUtf8("0x05 电机基础"));
    // The translator must be removed before the English comparisons; its destructor would do so
    // only at the end of the function.
    QCoreApplication::removeTranslator(&zh);
    QCOMPARE(RegisterMap::displayName(point), QStringLiteral("Pos 3 Mode"));
    QCOMPARE(L::lockRotorText(0), QStringLiteral("Continue"));
}

// Installing a translator needs a QCoreApplication but no GUI.
QTEST_GUILESS_MAIN(TestLocalizedString)
#include "tst_localizedstring.moc"
