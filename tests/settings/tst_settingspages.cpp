// The settings tabs on their own, without a device: what administrator mode unlocks,
// the initial look of the inputs, and the password prompts of the system commands.
#include "app/global.h"
#include "app/pages/alarmsettingstabwidget.h"
#include "app/pages/basecontroltabwidget.h"
#include "app/pages/communisettingstabwidget.h"
#include "app/pages/curveplantabwidget.h"
#include "app/pages/digitaliotabwidget.h"
#include "app/pages/motorbasetabwidget.h"
#include "app/pages/pidtabwidget.h"
#include "app/pages/rangehint.h"
#include "app/update/syssettingstabwidget.h"
#include "app/pages/zerofunctabwidget.h"
#include "shell/settingsstore.h"
#include "velura/customdoubleclicklineedit.h"
#include "velura/customled.h"
#include "velura/framelessmessagebox.h"
#include "velura/passwordstore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QString Password = QStringLiteral("Gripper-Admin-7");

// Explicitly disabled widgets and blocked double-click fields of a page, by name.
QSet<QString> lockedControls(QWidget *page)
{
    QSet<QString> out;
    const auto widgets = page->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (w->testAttribute(Qt::WA_ForceDisabled))
            out.insert(w->objectName());
        auto *edit = qobject_cast<CustomDoubleClickLineEdit *>(w);
        if (edit && !edit->isClickable())
            out.insert(w->objectName());
    }
    return out;
}

QWidget *makePage(const QString &name)
{
    if (name == QLatin1String("BaseControl"))
        return new BaseControlTabWidget;
    if (name == QLatin1String("DigitalIO"))
        return new DigitalIOTabWidget;
    if (name == QLatin1String("MotorBase"))
        return new MotorBaseTabWidget;
    if (name == QLatin1String("AlarmSettings"))
        return new AlarmSettingsTabWidget;
    if (name == QLatin1String("PID"))
        return new PIDTabWidget;
    if (name == QLatin1String("CurvePlan"))
        return new CurvePlanTabWidget;
    if (name == QLatin1String("ZeroFunc"))
        return new ZeroFuncTabWidget;
    if (name == QLatin1String("CommuniSettings"))
        return new CommuniSettingsTabWidget;
    return new SysSettingsTabWidget;
}

QStringList numbered(const QString &pattern, int count)
{
    QStringList out;
    for (int n = 1; n <= count; ++n)
        out << pattern.arg(n);
    return out;
}

// Answers the modal message boxes that open one after another, each with its own
// action, and records what each showed. A box beyond the planned ones is closed so
// that a fault never leaves the test waiting.
class BoxDriver : public QObject
{
public:
    struct Seen
    {
        QString title, text, informative;
        int icon = 0;
        bool encryption = false;
    };
    using Action = std::function<void(FramelessMessageBox *)>;

    explicit BoxDriver(QList<Action> actions) : m_actions(std::move(actions))
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, &BoxDriver::poll);
        m_timer.start();
    }

    QList<Seen> seen;

private:
    void poll()
    {
        auto *box = qobject_cast<FramelessMessageBox *>(QApplication::activeModalWidget());
        if (!box || box == m_last || !box->isVisible())
            return;
        m_last = box;
        seen.append({box->windowTitle(), box->text(), box->informativeText(), box->icon(),
                     box->encryptionMode()});
        if (m_actions.isEmpty()) {
            box->done(-1);
            return;
        }
        m_actions.takeFirst()(box);
    }

    QList<Action> m_actions;
    QTimer m_timer;
    QPointer<FramelessMessageBox> m_last;
};

BoxDriver::Action enterPassword(const QString &password)
{
    return [password](FramelessMessageBox *box) {
        auto *edit = box->findChild<QLineEdit *>(QStringLiteral("lEditPassword"));
        QTest::keyClicks(edit, password);
        QTest::mouseClick(box->btnOk(), Qt::LeftButton);
    };
}

BoxDriver::Action cancel()
{
    return [](FramelessMessageBox *box) { QTest::mouseClick(box->btnCancel(), Qt::LeftButton); };
}

BoxDriver::Action confirm()
{
    return [](FramelessMessageBox *box) { QTest::mouseClick(box->btnOk(), Qt::LeftButton); };
}

} // namespace

class TestSettingsPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void adminUnlocksExactlyTheDocumentedControls_data();
    void adminUnlocksExactlyTheDocumentedControls();
    void initialLook();
    void pidInputsClampAndKeepSixDecimals();
    void inputLimitsAreTheDevicesOwn_data();
    void inputLimitsAreTheDevicesOwn();
    void outOfRangeEntryIsRefusedAndAnnounced();
    void systemCommandsAskForThePassword_data();
    void systemCommandsAskForThePassword();
    void systemCommandsNeedAdministrator();

private:
    QTemporaryDir m_dir;
    QString m_previousDir;
};

void TestSettingsPages::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_previousDir = QDir::currentPath();
    // The password store lives in the working directory's settings file.
    QDir::setCurrent(m_dir.path());
    PasswordStore store(SettingsStore::instance()->settings());
    QVERIFY(store.setPassword(Password, PasswordStore::MinimumIterations));
    Global::setAdmin(false);
}

void TestSettingsPages::cleanupTestCase()
{
    Global::setAdmin(false);
    QDir::setCurrent(m_previousDir);
}

void TestSettingsPages::adminUnlocksExactlyTheDocumentedControls_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("unlocked");

    QStringList dio;
    for (const char *p : {"dclEditFuncDI%1", "dclEditLogicDI%1", "dclEditFuncDO%1",
                          "dclEditLogicDO%1"})
        dio << numbered(QLatin1String(p), 8);
    QStringList pid;
    for (const char *loop : {"PL", "VL", "DCL", "QCL", "WVL"}) {
        for (const char *row : {"KP", "KI", "KD", "Min", "Max", "Error", "Integral"})
            pid << QStringLiteral("dsBox%1_%2").arg(QLatin1String(loop), QLatin1String(row));
    }
    // The loops' Set buttons also wait for their values to be read from a device, which
    // these pages without a connection never are (settingsShowOnlyValuesReadInThis-
    // Connection in the connection tests covers them).
    QCOMPARE(pid.size(), 35);

    QTest::newRow("base control") << "BaseControl" << QStringList();
    QTest::newRow("digital io") << "DigitalIO" << dio;
    QTest::newRow("motor base") << "MotorBase" << QStringList();
    QTest::newRow("alarm") << "AlarmSettings" << QStringList();
    QTest::newRow("pid") << "PID" << pid;
    QTest::newRow("curve plan") << "CurvePlan" << QStringList();
    QTest::newRow("zero func") << "ZeroFunc" << QStringList();
    QTest::newRow("communication") << "CommuniSettings"
                                   << QStringList{}; // its two fixed inputs stay locked
    QTest::newRow("system") << "SysSettings" << QStringList{"btnCalibrate", "btnRestore"};
}

void TestSettingsPages::adminUnlocksExactlyTheDocumentedControls()
{
    QFETCH(QString, page);
    QFETCH(QStringList, unlocked);

    Global::setAdmin(false);
    std::unique_ptr<QWidget> w(makePage(page));
    const QSet<QString> locked = lockedControls(w.get());
    for (const QString &name : unlocked)
        QVERIFY2(locked.contains(name), qPrintable(name + " is open before sign-in"));

    Global::setAdmin(true);
    const QSet<QString> lockedAsAdmin = lockedControls(w.get());
    const QSet<QString> opened = locked - lockedAsAdmin;
    QCOMPARE(QSet<QString>(unlocked.begin(), unlocked.end()), opened);
    QVERIFY((lockedAsAdmin - locked).isEmpty());

    Global::setAdmin(false);
    QCOMPARE(lockedControls(w.get()), locked);

    // A page made while the administrator is signed in starts open.
    Global::setAdmin(true);
    std::unique_ptr<QWidget> late(makePage(page));
    QCOMPARE(lockedControls(late.get()), lockedAsAdmin);
    Global::setAdmin(false);
}

void TestSettingsPages::initialLook()
{
    BaseControlTabWidget base;
    // No device has been read: no switch shows a position, no Set can write.
    for (const char *name : {"rBtnCalibCheckEnable", "rBtnCalibCheckDisable", "rBtnAutoEnable",
                             "rBtnAutoDisable", "rBtnAutoRunEnable", "rBtnAutoRunDisable"})
        QVERIFY2(!base.findChild<QAbstractButton *>(QLatin1String(name))->isChecked(), name);
    for (const char *name : {"btnBaseParamSet", "btnPowerOnSwitchSet", "btnBuildInDemoSet"})
        QVERIFY2(!base.findChild<QAbstractButton *>(QLatin1String(name))->isEnabled(), name);
    QCOMPARE(base.findChild<QComboBox *>(QStringLiteral("cBoxPosCtrlMode"))->currentIndex(), -1);
    // The three pairs share a group box but are independent, and each stays exclusive.
    base.findChild<QAbstractButton *>(QStringLiteral("rBtnCalibCheckDisable"))->setChecked(true);
    base.findChild<QAbstractButton *>(QStringLiteral("rBtnAutoDisable"))->setChecked(true);
    base.findChild<QAbstractButton *>(QStringLiteral("rBtnAutoEnable"))->setChecked(true);
    QVERIFY(base.findChild<QAbstractButton *>(QStringLiteral("rBtnCalibCheckDisable"))
                ->isChecked());
    QVERIFY(!base.findChild<QAbstractButton *>(QStringLiteral("rBtnAutoDisable"))->isChecked());
    const auto leds = base.findChildren<CustomLED *>();
    QCOMPARE(leds.size(), 7);
    for (CustomLED *led : leds)
        QCOMPARE(led->ledStatus(), 0);
    auto *autoZero = base.findChild<QComboBox *>(QStringLiteral("cBoxAutoZero"));
    QCOMPARE(autoZero->count(), 3);
    QCOMPARE(autoZero->itemData(2).toInt(), 160);
    QCOMPARE(autoZero->itemText(2), QStringLiteral("Recip"));
    QCOMPARE(base.findChild<QComboBox *>(QStringLiteral("cBoxPosCtrlMode"))->count(), 4);

    DigitalIOTabWidget dio;
    auto *winTime = dio.findChild<QSpinBox *>(QStringLiteral("sBoxDIOWinTime"));
    QVERIFY(winTime->text().isEmpty());
    QCOMPARE(winTime->minimum(), 1);
    QCOMPARE(winTime->maximum(), 1000);
    QCOMPARE(dio.findChildren<CustomDoubleClickLineEdit *>().size(), 33);
    QCOMPARE(dio.findChild<QLineEdit *>(QStringLiteral("dclEditFuncDI3"))->property("reg_addr")
                 .toInt(),
             0x314);
    QCOMPARE(dio.findChild<QLineEdit *>(QStringLiteral("dclEditLogicDO8"))->property("reg_addr")
                 .toInt(),
             0x32F);
    QCOMPARE(dio.findChild<QLineEdit *>(QStringLiteral("dclEditDIOMode"))->property("reg_addr")
                 .toInt(),
             0x300);

    CommuniSettingsTabWidget comm;
    auto *baud = comm.findChild<QComboBox *>(QStringLiteral("cBoxConfigBaud"));
    QCOMPARE(baud->count(), 7);
    QCOMPARE(baud->itemText(0), QStringLiteral("2400"));
    QCOMPARE(baud->itemText(6), QStringLiteral("115200"));
    QCOMPARE(baud->itemData(3).toInt(), 3);
    auto *format = comm.findChild<QComboBox *>(QStringLiteral("cBoxConfigDataFormat"));
    QVERIFY(!format->isEnabled());
    QVERIFY(!comm.findChild<QSpinBox *>(QStringLiteral("sBoxConfigReponseCycle"))->isEnabled());
    QCOMPARE(format->itemText(0), QStringLiteral("None Parity, 8 Data bits, 2 Stop Bit"));
    QCOMPARE(format->itemText(2), QStringLiteral("Odd Parity, 8 Data bits, 1 Stop Bit"));
    QCOMPARE(format->itemText(3), QStringLiteral("Even Parity, 8 Data bits, 1 Stop Bit"));

    MotorBaseTabWidget motor;
    auto *encoder = motor.findChild<QComboBox *>(QStringLiteral("cBoxEncoderType"));
    QCOMPARE(encoder->itemText(2), QStringLiteral("ABZ&SPI"));
    QCOMPARE(motor.findChild<QSpinBox *>(QStringLiteral("sBoxMotorPosMin"))->minimum(),
             -2147483647);

    SysSettingsTabWidget sys;
    QVERIFY(sys.findChild<QWidget *>(QStringLiteral("configManagerWidget")));
    QVERIFY(sys.findChild<QWidget *>(QStringLiteral("widgetUpdate")));
    QCOMPARE(sys.findChild<QAbstractButton *>(QStringLiteral("btnRestart"))->text(),
             QStringLiteral("Restart"));
}

void TestSettingsPages::pidInputsClampAndKeepSixDecimals()
{
    PIDTabWidget pid;
    const auto boxes = pid.findChildren<QDoubleSpinBox *>();
    QCOMPARE(boxes.size(), 35);
    for (QDoubleSpinBox *box : boxes) {
        QCOMPARE(box->decimals(), 6);
        QCOMPARE(box->minimum(), -1000000.0);
        QCOMPARE(box->maximum(), 1000000.0);
    }
    auto *kp = pid.findChild<QDoubleSpinBox *>(QStringLiteral("dsBoxVL_KP"));
    kp->setValue(2500000.0);
    QCOMPARE(kp->value(), 1000000.0);
    kp->setValue(double(0.1f));
    QCOMPARE(kp->text(), QStringLiteral("0.100000"));
}

// Limits as the device documentation gives them for each register.
void TestSettingsPages::inputLimitsAreTheDevicesOwn_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");

    QTest::newRow("speed max") << "MotorBase" << "sBoxMotorSpdMax" << 1 << 10000;
    QTest::newRow("current max") << "MotorBase" << "sBoxMotorCurMax" << 1 << 2000;
    QTest::newRow("shaft revolutions") << "MotorBase" << "sBoxShaftRevolutions" << 1
                                       << 2147483647;
    QTest::newRow("speed window") << "MotorBase" << "sBoxSpdWin" << -65535 << 65535;
    QTest::newRow("pos window time") << "MotorBase" << "sBoxPosWinTime" << 0 << 65535;
    QTest::newRow("under temp") << "AlarmSettings" << "sBoxUnderTempThrd" << -32767 << 32767;
    QTest::newRow("over limit min") << "AlarmSettings" << "sBoxOverLimitMin" << -2147483647
                                    << 2147483647;
    QTest::newRow("acc max") << "CurvePlan" << "sBoxMotorAccMax" << 1 << 10000;
    QTest::newRow("zero current") << "ZeroFunc" << "sBoxZeroCurMax" << 1 << 2000;
    QTest::newRow("zero offset") << "ZeroFunc" << "sBoxZeroFwdOffset" << -1000000 << 1000000;
    QTest::newRow("zero timeout") << "ZeroFunc" << "sBoxZeroTimeout" << 0 << 65535;
    QTest::newRow("slave id") << "CommuniSettings" << "sBoxConfigSlaveID" << 1 << 255;
    QTest::newRow("response cycle") << "CommuniSettings" << "sBoxConfigReponseCycle" << 10
                                    << 10000;
    QTest::newRow("dio window") << "DigitalIO" << "sBoxDIOWinTime" << 1 << 1000;
}

void TestSettingsPages::inputLimitsAreTheDevicesOwn()
{
    QFETCH(QString, page);
    QFETCH(QString, input);
    QFETCH(int, minimum);
    QFETCH(int, maximum);

    std::unique_ptr<QWidget> w(makePage(page));
    auto *box = w->findChild<QSpinBox *>(input);
    QVERIFY(box);
    QCOMPARE(box->minimum(), minimum);
    QCOMPARE(box->maximum(), maximum);
}

void TestSettingsPages::outOfRangeEntryIsRefusedAndAnnounced()
{
    RangeHint hint;
    qApp->installEventFilter(&hint);
    MotorBaseTabWidget motor;
    motor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&motor));
    auto *box = motor.findChild<QSpinBox *>(QStringLiteral("sBoxMotorSpdMax"));
    QVERIFY(box->isEnabled());
    box->setFocus();
    box->selectAll();
    // 10001 would leave the register's range 1..10000: the last digit is refused and the
    // range is shown at once.
    QTest::keyClicks(box, QStringLiteral("10001"));
    QCOMPARE(box->text(), QStringLiteral("1000"));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Range: %1 to %2")
                                   .arg(box->locale().toString(1),
                                        box->locale().toString(10000)));
    QToolTip::hideText();
    qApp->removeEventFilter(&hint);
}

void TestSettingsPages::systemCommandsAskForThePassword_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("informative");
    QTest::addColumn<bool>("errorShown");

    const QString calibrate = QStringLiteral("Product software calibration");
    const QString calibrateAsk = QStringLiteral("Are you sure to calibrate now?");
    const QString restore = QStringLiteral("Product restore");
    const QString restoreAsk = QStringLiteral("Are you sure to restore now?");
    QTest::newRow("calibrate, right password")
        << "btnCalibrate" << Password << calibrate << calibrateAsk << false;
    QTest::newRow("calibrate, wrong password")
        << "btnCalibrate" << "wrong" << calibrate << calibrateAsk << true;
    QTest::newRow("calibrate, cancelled") << "btnCalibrate" << QString() << calibrate
                                          << calibrateAsk << false;
    QTest::newRow("restore, right password")
        << "btnRestore" << Password << restore << restoreAsk << false;
    QTest::newRow("restore, wrong password")
        << "btnRestore" << "wrong" << restore << restoreAsk << true;
    QTest::newRow("restore, cancelled") << "btnRestore" << QString() << restore << restoreAsk
                                        << false;
}

void TestSettingsPages::systemCommandsAskForThePassword()
{
    QFETCH(QString, button);
    QFETCH(QString, answer);
    QFETCH(QString, text);
    QFETCH(QString, informative);
    QFETCH(bool, errorShown);

    Global::setAdmin(true);
    SysSettingsTabWidget sys;
    sys.show();
    BoxDriver driver({answer.isEmpty() ? cancel() : enterPassword(answer), confirm()});
    QTest::mouseClick(sys.findChild<QAbstractButton *>(button), Qt::LeftButton);
    Global::setAdmin(false);

    QCOMPARE(driver.seen.size(), errorShown ? 2 : 1);
    const BoxDriver::Seen &prompt = driver.seen.first();
    QVERIFY(prompt.encryption);
    QCOMPARE(prompt.icon, 2);
    QCOMPARE(prompt.title, QStringLiteral("Warning"));
    QCOMPARE(prompt.text, text);
    QCOMPARE(prompt.informative, informative);
    if (errorShown) {
        const BoxDriver::Seen &error = driver.seen.at(1);
        QVERIFY(!error.encryption);
        QCOMPARE(error.icon, 3);
        QCOMPARE(error.title, QStringLiteral("Error"));
        QCOMPARE(error.text, QStringLiteral("Password Error"));
        QCOMPARE(error.informative, QStringLiteral("Please try again!"));
    }
}

void TestSettingsPages::systemCommandsNeedAdministrator()
{
    Global::setAdmin(false);
    SysSettingsTabWidget sys;
    sys.show();
    BoxDriver driver({});
    for (const char *name : {"btnCalibrate", "btnRestore"}) {
        auto *button = sys.findChild<QAbstractButton *>(QLatin1String(name));
        QVERIFY(button);
        // Locked: the button cannot be pressed...
        QVERIFY(!button->isEnabled());
        // ...and its action refuses by itself when reached another way. A confirmation
        // box would run inside the call, so it would have been seen by now.
        const QByteArray slot = QByteArray("on_") + name + "_clicked";
        QVERIFY(QMetaObject::invokeMethod(&sys, slot.constData()));
    }
    QVERIFY(driver.seen.isEmpty());
}

QTEST_MAIN(TestSettingsPages)
#include "tst_settingspages.moc"
