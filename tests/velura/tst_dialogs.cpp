// The frameless dialogs as the program uses them: result codes of the message box,
// the password prompt from first use to sign-in, the progress dialog ending by
// itself, and the title bar following the window.

#include "velura/framelessbar.h"
#include "velura/framelesshelper.h"
#include "velura/framelessmessagebox.h"
#include "velura/framelessprogressdialog.h"
#include "velura/framelesswindow.h"
#include "velura/passwordstore.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

#include <functional>

namespace {

// Runs `dialog` modally and performs `action` on it once it is on screen; gives the
// value exec() returned. The action runs from the dialog's own event loop, the way a
// user's input would arrive. An action that leaves the dialog open (a failed check)
// ends it with -1 rather than leaving the test waiting.
int execWith(QDialog *dialog, const std::function<void()> &action)
{
    // Queued before exec() because exec() blocks; the timer fires once the event loop runs.
    // Passing the dialog as context drops the call if the dialog is destroyed first.
    QTimer::singleShot(0, dialog, [dialog, action] {
        if (dialog->isVisible())
            action();
        // Checked again because the action normally closes the dialog, and done(-1) on a closed
        // dialog would overwrite the result under test.
        if (dialog->isVisible())
            dialog->done(-1);
    });
    return dialog->exec();
}

// A failed QVERIFY returns from this helper only, so the calling action carries on; execWith()
// still ends the dialog afterwards. Clearing first makes a second entry into the same field
// replace the earlier one instead of adding to it.
void typeInto(QDialog *dialog, const char *objectName, const QString &text)
{
    auto *edit = dialog->findChild<QLineEdit *>(QLatin1String(objectName));
    QVERIFY2(edit, objectName);
    QVERIFY(edit->isVisible());
    edit->clear();
    QTest::keyClicks(edit, text);
}

// Looks for QAbstractButton so that one helper serves push buttons and the title bar's close
// button alike. The visibility check matters because a synthetic click could otherwise go to a
// button the user cannot see.
void click(QDialog *dialog, const char *objectName)
{
    auto *button = dialog->findChild<QAbstractButton *>(QLatin1String(objectName));
    QVERIFY2(button, objectName);
    QVERIFY(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

// The tests build their own dialogs and windows and share only the temporary folder. Modal dialogs
// go through execWith() when input is needed, while tests of appearance use show() and inspect the
// widgets directly.
class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void messageBoxResults_data();
    void messageBoxResults();
    void messageBoxContent();
    void firstUseChoosesPassword();
    void choosingRejectsMismatchAndEmpty();
    void signInResults_data();
    void signInResults();
    void promptKeepsPasswordWithoutGivenStore();
    void progressEndsAtMaximum();
    void progressAlreadyFinished();
    void progressCancel();
    void progressWithoutWayOut();
    void titleBarFollowsWindow();
    void dialogResizableFlag();
    void edgesResizeWindow();

private:
    // Lives as long as the test object, so a settings file in it outlasts a single test function
    // or data row. The tests use different file names to keep their password records apart.
    QTemporaryDir m_dir;
};

// The OK button and Enter must give 0x4000. Cancel, the title bar's close button and Escape must
// all give 0x400000, not the 0 that QDialog::reject() would return.
void TestDialogs::messageBoxResults_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("expected");
    QTest::newRow("ok button") << QStringLiteral("btnOk") << 0x4000;
    QTest::newRow("cancel button") << QStringLiteral("btnCancel") << 0x400000;
    QTest::newRow("title bar close") << QStringLiteral("btnClose") << 0x400000;
    QTest::newRow("escape") << QStringLiteral("escape") << 0x400000;
    QTest::newRow("enter") << QStringLiteral("enter") << 0x4000;
}

void TestDialogs::messageBoxResults()
{
    QFETCH(QString, how);
    QFETCH(int, expected);
    FramelessMessageBox box;
    box.setIcon(2);
    box.setWindowTitle(QStringLiteral("Sign Out"));
    box.setInformativeText(QStringLiteral("Are you sure you want to sign out?"));
    // "escape" and "enter" are sent as keys to the box itself; any other value is taken as the
    // object name of a button to click.
    const int result = execWith(&box, [&] {
        if (how == QLatin1String("escape"))
            QTest::keyClick(&box, Qt::Key_Escape);
        else if (how == QLatin1String("enter"))
            QTest::keyClick(&box, Qt::Key_Return);
        else
            click(&box, how.toLatin1().constData());
    });
    QCOMPARE(result, expected);
    QVERIFY(!box.isVisible());
}

void TestDialogs::messageBoxContent()
{
    QWidget parent;
    FramelessMessageBox box(&parent);
    box.setIcon(3);
    box.setWindowTitle(QStringLiteral("Sign In Failed"));
    box.setText(QStringLiteral("Password Error"));
    box.setInformativeText(QStringLiteral("Please try again!"));
    // Hidden before the box is shown; the check below makes sure that showing the box does not
    // bring the button back.
    box.btnCancel()->hide();
    // Shown without exec(), so the test can inspect and change the box while it is on screen.
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    QCOMPARE(box.icon(), int(FramelessMessageBox::Critical));
    QVERIFY(!box.findChild<QLabel *>(QStringLiteral("labelIcon"))->pixmap().isNull());
    QCOMPARE(box.findChild<QLabel *>(QStringLiteral("labelText"))->text(),
             QStringLiteral("Password Error"));
    QCOMPARE(box.framelessBar()->titleLabel()->text(), QStringLiteral("Sign In Failed"));
    QVERIFY(!box.btnCancel()->isVisible());
    // Not a password prompt: no entry fields.
    QVERIFY(!box.findChild<QLineEdit *>(QStringLiteral("lEditPassword"))->isVisible());

    // Icon 0 means no icon: the label disappears at once, even on a box that is already visible.
    box.setIcon(0);
    QVERIFY(!box.findChild<QLabel *>(QStringLiteral("labelIcon"))->isVisible());
}

void TestDialogs::firstUseChoosesPassword()
{
    const QString path = m_dir.filePath(QStringLiteral("first-use.ini"));
    // An INI file at a known path lets the test read the raw bytes later and look for the plain
    // password.
    QSettings settings(path, QSettings::IniFormat);
    PasswordStore store(&settings);

    FramelessMessageBox box;
    box.setPasswordStore(&store);
    box.setEncryptionMode(true);
    box.setIcon(1);
    box.setWindowTitle(QStringLiteral("Sign In"));
    box.setInformativeText(QStringLiteral("Please enter the password."));
    // The store is still empty, so the prompt asks for a new password and shows the confirmation
    // field. signInResults() checks the opposite case, where a stored password leaves a single
    // field.
    const int result = execWith(&box, [&] {
        QVERIFY(box.findChild<QLineEdit *>(QStringLiteral("lEditPasswordConfirm"))->isVisible());
        typeInto(&box, "lEditPassword", QStringLiteral("Fresh-Admin-1"));
        typeInto(&box, "lEditPasswordConfirm", QStringLiteral("Fresh-Admin-1"));
        click(&box, "btnOk");
    });
    QCOMPARE(result, 0x4000);
    QVERIFY(store.hasPassword());
    QVERIFY(store.verify(QStringLiteral("Fresh-Admin-1")));
    // Nothing of the entry is left in the widgets either.
    QVERIFY(box.findChild<QLineEdit *>(QStringLiteral("lEditPassword"))->text().isEmpty());

    // QSettings may hold changes back, so they are written out before the file is read directly.
    settings.sync();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QVERIFY(content.contains("AdminPasswordHash"));
    QVERIFY(!content.contains("Fresh-Admin-1"));
}

// Makes three attempts in one run of the dialog: nothing entered, "first" against "frist", and
// then a matching pair. The two rejected attempts must leave the dialog open.
void TestDialogs::choosingRejectsMismatchAndEmpty()
{
    QSettings settings(m_dir.filePath(QStringLiteral("mismatch.ini")), QSettings::IniFormat);
    PasswordStore store(&settings);
    FramelessMessageBox box;
    box.setPasswordStore(&store);
    box.setEncryptionMode(true);

    // These are filled in while the dialog is open, since visibility says nothing about the
    // rejections once it has closed, and are checked after exec() returns.
    bool stayedOpenWhenEmpty = false;
    bool stayedOpenOnMismatch = false;
    bool errorShown = false;
    bool nothingStoredMeanwhile = false;
    const int result = execWith(&box, [&] {
        click(&box, "btnOk");
        stayedOpenWhenEmpty = box.isVisible();
        typeInto(&box, "lEditPassword", QStringLiteral("first"));
        typeInto(&box, "lEditPasswordConfirm", QStringLiteral("frist"));
        click(&box, "btnOk");
        stayedOpenOnMismatch = box.isVisible();
        errorShown = box.findChild<QLabel *>(QStringLiteral("labelPasswordError"))->isVisible();
        nothingStoredMeanwhile = !store.hasPassword();
        // Only the confirmation is typed again, so the first field must still hold "first" after
        // the rejection. Had it been cleared, OK would be refused again and execWith() would give
        // -1.
        typeInto(&box, "lEditPasswordConfirm", QStringLiteral("first"));
        click(&box, "btnOk");
    });
    QVERIFY(stayedOpenWhenEmpty);
    QVERIFY(stayedOpenOnMismatch);
    QVERIFY(errorShown);
    QVERIFY(nothingStoredMeanwhile);
    QCOMPARE(result, 0x4000);
    QVERIFY(store.verify(QStringLiteral("first")));
}

// A wrong or empty entry closes the prompt with 0x40000, which is one hex digit shorter than the
// 0x400000 for leaving it.
void TestDialogs::signInResults_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("expected");
    QTest::newRow("correct") << QStringLiteral("Calibr8!") << QStringLiteral("btnOk") << 0x4000;
    // Differs from the stored password only in the case of its first letter, so the comparison
    // must be case-sensitive.
    QTest::newRow("wrong") << QStringLiteral("calibr8!") << QStringLiteral("btnOk") << 0x40000;
    QTest::newRow("empty") << QString() << QStringLiteral("btnOk") << 0x40000;
    // This row and the next enter the correct password, to show that it does not count unless OK
    // is pressed.
    QTest::newRow("cancelled") << QStringLiteral("Calibr8!") << QStringLiteral("btnCancel")
                               << 0x400000;
    QTest::newRow("closed") << QStringLiteral("Calibr8!") << QStringLiteral("btnClose")
                            << 0x400000;
}

void TestDialogs::signInResults()
{
    QFETCH(QString, entry);
    QFETCH(QString, button);
    QFETCH(int, expected);
    QSettings settings(m_dir.filePath(QStringLiteral("signin.ini")), QSettings::IniFormat);
    PasswordStore store(&settings);
    // The rows share signin.ini, so the first one to run sets the password and the later ones find
    // it there.
    if (!store.hasPassword())
        QVERIFY(store.setPassword(QStringLiteral("Calibr8!")));
    // Kept for comparison at the end: no way out of the prompt, with a right or a wrong entry, may
    // rewrite the stored record.
    const QString recordBefore = settings.value(PasswordStore::settingsKey()).toString();

    FramelessMessageBox box;
    box.setPasswordStore(&store);
    box.setEncryptionMode(true);
    box.setIcon(2);
    const int result = execWith(&box, [&] {
        // Signing in asks once; there is no second field.
        QVERIFY(!box.findChild<QLineEdit *>(QStringLiteral("lEditPasswordConfirm"))
                     ->isVisible());
        // An empty entry leaves the field untouched, as when a user presses OK straight away.
        if (!entry.isEmpty())
            typeInto(&box, "lEditPassword", entry);
        click(&box, button.toLatin1().constData());
    });
    QCOMPARE(result, expected);
    QCOMPARE(settings.value(PasswordStore::settingsKey()).toString(), recordBefore);
}

void TestDialogs::promptKeepsPasswordWithoutGivenStore()
{
    // Without a store handed in, the prompt keeps the password record in the
    // application's per-user settings (here redirected into a temporary folder).
    QTemporaryDir userConfig;
    // Must come before the first prompt, because setPath() does not affect QSettings objects that
    // already exist.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, userConfig.path());
    int chosen = 0;
    int signedIn = 0;
    {
        // This box is destroyed before the next one is built, so the second prompt can know the
        // password only from the stored record.
        FramelessMessageBox box;
        box.setEncryptionMode(true);
        chosen = execWith(&box, [&] {
            typeInto(&box, "lEditPassword", QStringLiteral("cwd-secret"));
            typeInto(&box, "lEditPasswordConfirm", QStringLiteral("cwd-secret"));
            click(&box, "btnOk");
        });
    }
    {
        FramelessMessageBox box;
        box.setEncryptionMode(true);
        // Types into one field only: the record saved by the first box turns this prompt from
        // choosing a password into signing in.
        signedIn = execWith(&box, [&] {
            typeInto(&box, "lEditPassword", QStringLiteral("cwd-secret"));
            click(&box, "btnOk");
        });
    }
    QCOMPARE(chosen, 0x4000);
    QCOMPARE(signedIn, 0x4000);
    // A default PasswordStore names the file the prompts used. The next check proves that it lies
    // in the temporary folder, so the user's real settings were not touched.
    QFile file(PasswordStore().settings()->fileName());
    QVERIFY2(file.fileName().startsWith(userConfig.path()), qPrintable(file.fileName()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QVERIFY(content.contains("[AppSettings]"));
    QVERIFY(content.contains("AdminPasswordHash="));
    // The record names its key derivation scheme, and the password itself must not appear anywhere
    // in the file.
    QVERIFY(content.contains("pbkdf2-sha256$"));
    QVERIFY(!content.contains("cwd-secret"));
}

void TestDialogs::progressEndsAtMaximum()
{
    FramelessProgressDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Program Exit"));
    dialog.setCancelButton(nullptr);
    dialog.setLabelText(QStringLiteral("Progressing using 2 thread(s)..."));
    QSignalSpy canceled(&dialog, &FramelessProgressDialog::canceled);

    QTimer timer;
    int step = 0;
    // Reports 25, 50, 75 and 100, one step every 20 ms, so exec() should return on the fourth
    // tick. qMin() keeps any later tick at 100, because a value above the range would be ignored.
    connect(&timer, &QTimer::timeout, &dialog, [&] {
        step += 25;
        dialog.setValue(qMin(step, 100));
    });
    timer.start(20);
    const int result = dialog.exec();
    timer.stop();
    // Nothing here calls accept(); reaching the maximum is what ends the dialog, and it must not
    // count as a cancellation.
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(dialog.value(), 100);
    QCOMPARE(canceled.count(), 0);
    QCOMPARE(dialog.labelText(), QStringLiteral("Progressing using 2 thread(s)..."));
}

void TestDialogs::progressAlreadyFinished()
{
    // The work may report its end before the dialog is run; exec() must not wait
    // for a value that will never come again.
    FramelessProgressDialog dialog;
    // No range is set, so this relies on the default maximum being 100.
    dialog.setValue(100);
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));

    // Values outside the range are ignored rather than clamped to the end.
    FramelessProgressDialog other;
    other.setValue(40);
    other.setValue(250);
    other.setValue(-1);
    QCOMPARE(other.value(), 40);
}

void TestDialogs::progressCancel()
{
    FramelessProgressDialog dialog;
    // A value below the maximum leaves the cancel button as the thing that ends the dialog.
    dialog.setValue(10);
    QSignalSpy canceled(&dialog, &FramelessProgressDialog::canceled);
    const int result = execWith(&dialog, [&] { click(&dialog, "btnCancel"); });
    QCOMPARE(result, int(QDialog::Rejected));
    // One click must give one signal, even though it both cancels and closes the dialog.
    QCOMPARE(canceled.count(), 1);
    QVERIFY(dialog.wasCanceled());

    // A replacement button takes the cancel role.
    FramelessProgressDialog custom;
    auto *stop = new QPushButton(QStringLiteral("Stop"));
    stop->setObjectName(QStringLiteral("btnStop"));
    custom.setCancelButton(stop);
    QSignalSpy customCanceled(&custom, &FramelessProgressDialog::canceled);
    QCOMPARE(execWith(&custom, [&] { click(&custom, "btnStop"); }), int(QDialog::Rejected));
    QCOMPARE(customCanceled.count(), 1);
    // The dialog keeps the replacement's own caption and does not relabel it as its cancel button.
    QCOMPARE(stop->text(), QStringLiteral("Stop"));
}

void TestDialogs::progressWithoutWayOut()
{
    // The shutdown dialog: no cancel button and the close button removed. Escape
    // and close requests must not end it; only the progress does.
    FramelessProgressDialog dialog(nullptr, Qt::WindowFlags());
    // Changed before the dialog is shown, since setWindowFlags() hides a visible window. The title
    // bar must follow the flag and drop its close button.
    dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowCloseButtonHint);
    dialog.setCancelButton(nullptr);
    QSignalSpy canceled(&dialog, &FramelessProgressDialog::canceled);
    bool closeHidden = false;
    bool survivedEscape = false;
    bool survivedClose = false;
    // Tries the refused ways out first and the progress last. If setValue(100) did not end the
    // dialog, execWith() would, and the result would be -1 instead of Accepted.
    const int result = execWith(&dialog, [&] {
        closeHidden = !dialog.framelessBar()->closeButton()->isVisible();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        survivedEscape = dialog.isVisible();
        dialog.close();
        survivedClose = dialog.isVisible();
        dialog.setValue(100);
    });
    QVERIFY(closeHidden);
    QVERIFY(survivedEscape);
    QVERIFY(survivedClose);
    QCOMPARE(result, int(QDialog::Accepted));
    // Requests that were refused must not be reported as cancellations either.
    QCOMPARE(canceled.count(), 0);
}

void TestDialogs::titleBarFollowsWindow()
{
    FramelessWindow window;
    QVERIFY(window.framelessBar());
    // The bar sits in the main window's menu slot, which keeps it above the central widget.
    QCOMPARE(window.menuWidget(), static_cast<QWidget *>(window.framelessBar()));
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    window.setWindowTitle(QStringLiteral("TarvikController"));
    window.resize(640, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    FramelessBar *bar = window.framelessBar();
    QCOMPARE(bar->titleLabel()->text(), QStringLiteral("TarvikController"));
    QVERIFY(bar->minimizeButton()->isVisible());
    QVERIFY(bar->maximizeButton()->isVisible());
    QVERIFY(bar->closeButton()->isVisible());
    // Changes the title of a visible window, to show that the bar follows later changes and not
    // just the title it started with.
    window.setWindowTitle(QStringLiteral("Renamed"));
    QCOMPARE(bar->titleLabel()->text(), QStringLiteral("Renamed"));

    // Double-clicking the bar maximizes and restores.
    QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 3, bar->height() / 2));
    // Polled because the window state may change only after the double-click has been handled.
    QTRY_VERIFY(window.isMaximized());
    QCOMPARE(bar->maximizeButton()->toolTip(), QStringLiteral("Restore"));
    QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 3, bar->height() / 2));
    QTRY_VERIFY(!window.isMaximized());

    QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!window.isVisible());
}

void TestDialogs::dialogResizableFlag()
{
    // Asks for a maximize button only, so the bar must show that one and leave out the minimize
    // button.
    FramelessDialog dialog(nullptr, Qt::WindowMaximizeButtonHint);
    auto *form = new QLabel(QStringLiteral("form"), dialog.contentWidget());
    Q_UNUSED(form);
    dialog.resize(300, 200);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.framelessBar()->maximizeButton()->isVisible());
    QVERIFY(!dialog.framelessBar()->minimizeButton()->isVisible());
    // One pixel in from both sides counts as the corner, so two edges are reported together.
    QCOMPARE(dialog.framelessHelper()->edgesAt(QPoint(1, 1)),
             Qt::Edges(Qt::LeftEdge | Qt::TopEdge));

    // Turning resizing off on a visible dialog has to remove three things: the maximize button,
    // the resize edges, and maximizing by a double-click on the bar.
    dialog.framelessHelper()->setWidgetResizable(false);
    QVERIFY(!dialog.framelessBar()->maximizeButton()->isVisible());
    QCOMPARE(dialog.framelessHelper()->edgesAt(QPoint(1, 1)), Qt::Edges());
    QTest::mouseDClick(dialog.framelessBar(), Qt::LeftButton, {}, QPoint(40, 10));
    QVERIFY(!dialog.isMaximized());
}

void TestDialogs::edgesResizeWindow()
{
    // The offscreen platform has no window manager to hand the resize to, so this
    // exercises the helper's own resizing, driven through the native window the way
    // real mouse input arrives.
    FramelessWindow window;
    window.setCentralWidget(new QWidget);
    window.setGeometry(100, 100, 500, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The native window exists only once the window has been created, so it is fetched after
    // show().
    QWindow *native = window.windowHandle();
    QVERIFY(native);

    const QSize before = window.size();
    // For the 500 by 300 window this is (498, 298), two pixels inside the bottom right corner,
    // where both edges take part in the resize.
    const QPoint corner(before.width() - 2, before.height() - 2);
    QCOMPARE(window.framelessHelper()->edgesAt(corner),
             Qt::Edges(Qt::RightEdge | Qt::BottomEdge));
    // The drag goes from (498, 298) to (558, 338), so the window must grow by the same 60 and 40
    // pixels, to 560 by 340.
    QTest::mousePress(native, Qt::LeftButton, {}, corner);
    QTest::mouseMove(native, corner + QPoint(60, 40));
    QTest::mouseRelease(native, Qt::LeftButton, {}, corner + QPoint(60, 40));
    QTRY_COMPARE(window.size(), before + QSize(60, 40));

    // A press in the middle of the window is left to the widgets.
    QTest::mousePress(native, Qt::LeftButton, {}, QPoint(250, 150));
    // Moves by 50 pixels each way with the button held, yet the window must stay at 560 by 340
    // because the press was not on an edge.
    QTest::mouseMove(native, QPoint(300, 200));
    QTest::mouseRelease(native, Qt::LeftButton, {}, QPoint(300, 200));
    QCOMPARE(window.size(), before + QSize(60, 40));
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
