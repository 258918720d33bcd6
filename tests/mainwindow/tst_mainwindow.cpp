#include "app/global.h"
#include "app/mainwindow.h"
#include "comm/communicationmanager.h"
#include "comm/machinethread.h"
#include "shell/settingsstore.h"
#include "tests/support/appfixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Answers the next modal box that opens: fills its password fields, then clicks.
void answerNextBox(const QString &password, const char *button, QStringList *titles)
{
    QTimer::singleShot(50, [=] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return answerNextBox(password, button, titles);
        titles->append(box->windowTitle());
        for (const char *edit : {"lEditPassword", "lEditPasswordConfirm"}) {
            auto *e = box->findChild<QLineEdit *>(QLatin1String(edit));
            if (e && e->isVisible())
                QTest::keyClicks(e, password);
        }
        QTest::mouseClick(box->findChild<QAbstractButton *>(QLatin1String(button)),
                          Qt::LeftButton);
    });
}

QAction *action(AppFixture &app, const char *name)
{
    return app.findPage<QAction *>(QLatin1String(name));
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void firstStart();
    void themeSwitching();
    void signInAndOut();
    void closeReleasesTheThread();
};

void TestMainWindow::firstStart()
{
    AppFixture app;
    QVERIFY(app.start());
    QCOMPARE(app.window()->windowTitle(), QStringLiteral("TarvikController"));
    auto labels =
        app.findPage<QStatusBar *>(QStringLiteral("statusBar"))->findChildren<QLabel *>();
    QStringList texts;
    for (QLabel *l : labels)
        texts << l->text();
    QVERIFY2(texts.contains(QStringLiteral("Version: 1.0.0.8 Beta ")), qPrintable(texts.join('|')));
    QCOMPARE(Global::theme(), Velura::CommonStyleTheme(0)); // no stored theme: light
    QVERIFY(!app.window()->styleSheet().isEmpty());
    QVERIFY(!Global::isAdmin());
    for (const char *name : {"clampChartAction", "consoleAction", "changelogAction",
                             "themeAction", "userAction"})
        QVERIFY2(action(app, name), name);
    QVERIFY(QFile::exists(app.workingDirectory() + QStringLiteral("/Settings.ini")));
}

void TestMainWindow::themeSwitching()
{
    AppFixture app;
    QVERIFY(app.start());
    const QString light = app.window()->styleSheet();
    action(app, "themeAction")->trigger();
    QCOMPARE(Global::theme(), Velura::CommonStyleTheme(1));
    QCOMPARE(SettingsStore::instance()->theme(), 1);
    QVERIFY(app.window()->styleSheet() != light);
    action(app, "themeAction")->trigger();
    QCOMPARE(Global::theme(), Velura::CommonStyleTheme(0));
    QCOMPARE(SettingsStore::instance()->theme(), 0);
    QCOMPARE(app.window()->styleSheet(), light);
}

void TestMainWindow::signInAndOut()
{
    AppFixture app;
    QVERIFY(app.start());
    QSettings(QStringLiteral("Settings.ini"), QSettings::IniFormat).remove(
        QStringLiteral("AppSettings/AdminPasswordHash"));
    QStringList titles;

    // No password yet: the prompt asks for one, twice, and signs in.
    answerNextBox(QStringLiteral("s3cret-pw"), "btnOk", &titles);
    action(app, "userAction")->trigger();
    QTRY_VERIFY(Global::isAdmin());
    const QString stored = QString::fromUtf8(
        [] { QFile f(QStringLiteral("Settings.ini")); f.open(QIODevice::ReadOnly); return f.readAll(); }());
    QVERIFY(!stored.contains(QStringLiteral("s3cret-pw")));

    // Signing out asks first; cancelling keeps administrator mode.
    answerNextBox(QString(), "btnCancel", &titles);
    action(app, "userAction")->trigger();
    QVERIFY(Global::isAdmin());
    answerNextBox(QString(), "btnOk", &titles);
    action(app, "userAction")->trigger();
    QVERIFY(!Global::isAdmin());

    // A wrong password shows the failure box and leaves the mode off.
    answerNextBox(QStringLiteral("wrong"), "btnOk", &titles);
    answerNextBox(QString(), "btnOk", &titles); // the "Sign In Failed" box
    action(app, "userAction")->trigger();
    QVERIFY(!Global::isAdmin());
    QCOMPARE(titles.last(), QStringLiteral("Sign In Failed"));

    // A cancelled prompt changes nothing; the right password signs in.
    answerNextBox(QString(), "btnCancel", &titles);
    action(app, "userAction")->trigger();
    QVERIFY(!Global::isAdmin());
    answerNextBox(QStringLiteral("s3cret-pw"), "btnOk", &titles);
    action(app, "userAction")->trigger();
    QVERIFY(Global::isAdmin());
    Global::setAdmin(false);
}

void TestMainWindow::closeReleasesTheThread()
{
    AppFixture app;
    QVERIFY(app.start());
    QVERIFY(app.connectTcp());
    QPointer<CommunicationManager> manager = CommunicationManager::instance();
    QCOMPARE(manager->threadCount(), 1);
    QPointer<MachineThread> thread = app.thread();
    QVERIFY(thread);
    // Closing stops the connected thread on a pool thread behind the progress dialog,
    // then deletes the thread and the manager itself. Asking instance() afterwards
    // would only make a new, empty manager: watch the old objects instead.
    app.window()->close();
    QTRY_VERIFY(!app.window()->isVisible());
    QTRY_VERIFY(thread.isNull());
    QTRY_VERIFY(manager.isNull());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
