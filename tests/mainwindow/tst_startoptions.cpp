// What decides how the program opens: --connect names the connection the connect page
// offers (checked on the page itself and on the program's command line), the first
// start follows a Chinese or English system, and the monitor dock leaves the pages
// most of the height until the user gives it another size, which is then kept.
#include "app/tabs/connecttagwidget.h"
#include "app/mainwindow.h"
#include "app/startoptions.h"
#include "shell/languagetable.h"
#include "shell/settingsstore.h"
#include "tests/support/appfixture.h"

#include <QComboBox>
#include <QDockWidget>
#include <QLocale>
#include <QProcess>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QtTest>

class TestStartOptions : public QObject
{
    Q_OBJECT

private slots:
    void parseConnect_data();
    void parseConnect();
    void offeredConnectionIsShown_data();
    void offeredConnectionIsShown();
    void programRefusesABadTarget();
    void firstLanguage_data();
    void firstLanguage();
    void monitorDockLeavesThePagesRoom();
};

void TestStartOptions::parseConnect_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("baud");
    QTest::newRow("tcp") << "tcp:127.0.0.1:1502" << true << 1 << "127.0.0.1" << 1502 << 0;
    QTest::newRow("rot host") << "rot:gripper.local:4001" << true << 2 << "gripper.local"
                              << 4001 << 0;
    QTest::newRow("rtu") << "rtu:/dev/ttyUSB0" << true << 0 << "/dev/ttyUSB0" << 0 << 0;
    QTest::newRow("rtu baud") << "rtu:/dev/ttyUSB0:9600" << true << 0 << "/dev/ttyUSB0" << 0
                              << 9600;
    QTest::newRow("no port") << "tcp:127.0.0.1" << false << 0 << "" << 0 << 0;
    QTest::newRow("port 0") << "tcp:127.0.0.1:0" << false << 0 << "" << 0 << 0;
    QTest::newRow("port too big") << "tcp:127.0.0.1:65536" << false << 0 << "" << 0 << 0;
    QTest::newRow("option as host") << "tcp:-x:1502" << false << 0 << "" << 0 << 0;
    QTest::newRow("can") << "can:0" << false << 0 << "" << 0 << 0;
    QTest::newRow("empty") << "" << false << 0 << "" << 0 << 0;
    QTest::newRow("rtu without device") << "rtu:" << false << 0 << "" << 0 << 0;
}

void TestStartOptions::parseConnect()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QString error;
    const auto target = StartOptions::parseConnect(text, &error);
    QCOMPARE(bool(target), valid);
    if (!valid) {
        QVERIFY(!error.isEmpty());
        return;
    }
    QTEST(target->mode, "mode");
    QTEST(target->address, "address");
    QTEST(target->port, "port");
    QTEST(target->baudRate, "baud");
}

void TestStartOptions::offeredConnectionIsShown_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    QTest::newRow("tcp") << "tcp:127.0.0.1:1502" << "pageModbusTCP" << "127.0.0.1" << 1502;
    QTest::newRow("rot") << "rot:10.0.0.7:4001" << "pageModbusROT" << "10.0.0.7" << 4001;
}

// The page opens on the named connection, as after `run.sh` started the gripper.
void TestStartOptions::offeredConnectionIsShown()
{
    QFETCH(QString, text);
    QFETCH(QString, page);
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QSettings *settings = SettingsStore::instance()->settings();
    settings->remove(QStringLiteral("Connection"));
    QString error;
    const auto target = StartOptions::parseConnect(text, &error);
    QVERIFY(target);
    StartOptions::offerConnection(*target, settings);

    ConnectTagWidget connect;
    auto *stack = connect.findChild<QStackedWidget *>(QStringLiteral("sWidgetConnectSettings"));
    QCOMPARE(stack->currentWidget()->objectName(), page);
    QWidget *shown = stack->currentWidget();
    QTEST(shown->findChild<QComboBox *>(QStringLiteral("cBoxServerIP"))->currentText(),
          "address");
    QTEST(shown->findChild<QSpinBox *>(QStringLiteral("sBoxPort"))->value(), "port");
    settings->remove(QStringLiteral("Connection"));
    QDir::setCurrent(previous);
}

// A target the program cannot use ends it at once with the reason, before any window.
void TestStartOptions::programRefusesABadTarget()
{
    QProcess program;
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.start(QStringLiteral(TARVIK_PROGRAM), {"--connect", "tcp:127.0.0.1:99999"});
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 2);
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral("65535")), qPrintable(err));
}

void TestStartOptions::firstLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected"); // the code chosen at a first start
    QTest::newRow("English") << "en_US" << "en_GB";
    QTest::newRow("British") << "en_GB" << "en_GB";
    QTest::newRow("Chinese") << "zh_CN" << "zh_CN";
    QTest::newRow("Chinese, Taiwan") << "zh_TW" << "zh_CN";
    // Other languages keep the program's default.
    QTest::newRow("German") << "de_DE" << LanguageTable::code(LanguageTable::DefaultIndex);
    QTest::newRow("C") << "C" << "en_GB";
}

void TestStartOptions::firstLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("Settings.ini")));
    QVERIFY(!store.hasLanguage());
    StartOptions::chooseFirstLanguage(&store, QLocale(locale));
    QCOMPARE(LanguageTable::code(store.language()), expected);
    // Once stored, the user's language stays whatever the system says.
    const int other = LanguageTable::index(expected == QLatin1String("zh_CN")
                                               ? QStringLiteral("en_GB")
                                               : QStringLiteral("zh_CN"));
    store.setLanguage(other);
    StartOptions::chooseFirstLanguage(&store, QLocale(locale));
    QCOMPARE(store.language(), other);
}

void TestStartOptions::monitorDockLeavesThePagesRoom()
{
    QSettings *settings = SettingsStore::instance()->settings();
    settings->remove(QStringLiteral("AppWindow/DockState"));
    int chosen = 0;
    {
        AppFixture app;
        QVERIFY(app.start());
        QWidget *window = app.window();
        auto *dock = app.findPage<QDockWidget *>(QStringLiteral("monitorDockWidget"));
        QWidget *pages = app.window()->centralWidget();
        QTRY_VERIFY2(pages->height() > 2 * dock->height(),
                 qPrintable(QStringLiteral("pages %1, dock %2 of %3")
                                .arg(pages->height())
                                .arg(dock->height())
                                .arg(window->height())));
        // The user gives the dock more room; the next start keeps it.
        const int first = dock->height();
        app.window()->resizeDocks({dock}, {first + 100}, Qt::Vertical);
        QTRY_VERIFY(dock->height() >= first + 40);
        chosen = dock->height();
        QTRY_VERIFY(settings->contains(QStringLiteral("AppWindow/DockState")));
    }
    AppFixture again;
    QVERIFY(again.start());
    auto *dock = again.findPage<QDockWidget *>(QStringLiteral("monitorDockWidget"));
    QTRY_COMPARE(dock->height(), chosen);
    settings->remove(QStringLiteral("AppWindow/DockState"));
}

QTEST_MAIN(TestStartOptions)
#include "tst_startoptions.moc"
