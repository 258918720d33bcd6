// The two themes and the library's translations: complete sheets that Qt parses
// without complaint on every widget the program uses, resources they point to that
// exist, and catalogues that carry every text.

#include "velura/commonstylemanager.h"
#include "velura/customcheckbox.h"
#include "velura/customcombobox.h"
#include "velura/customcontainer.h"
#include "velura/customdockwidget.h"
#include "velura/customdoubleclicklineedit.h"
#include "velura/customdoublespinbox.h"
#include "velura/customgroupbox.h"
#include "velura/customlabel.h"
#include "velura/customled.h"
#include "velura/custompushbutton.h"
#include "velura/customradiobutton.h"
#include "velura/customslider.h"
#include "velura/customspinbox.h"
#include "velura/customstatusbar.h"
#include "velura/customtablemodel.h"
#include "velura/customtableview.h"
#include "velura/customtagwidget.h"
#include "velura/customtextedit.h"
#include "velura/customtoolbar.h"
#include "velura/customtoolbutton.h"
#include "velura/framelessmessagebox.h"
#include "velura/framelessprogressdialog.h"
#include "velura/framelesswindow.h"

#include <QFile>
#include <QMenu>
#include <QProgressBar>
#include <QRegularExpression>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Filled by the message handler for the whole run. A test that judges it has to clear it first, or
// it would report the messages of an earlier row.
QStringList g_styleWarnings;
// The handler that was active before initTestCase. Messages are passed on to it, and
// cleanupTestCase puts it back.
QtMessageHandler g_previousHandler = nullptr;

// Qt reports style sheet problems only as log messages, not as return values, so they have to be
// caught here. Matching goes by parts of the message text, and only the word "stylesheet" is
// compared without regard to case.
void recordStyleWarnings(QtMsgType type, const QMessageLogContext &context,
                         const QString &message)
{
    if (message.contains(QLatin1String("Could not parse"))
        || message.contains(QLatin1String("stylesheet"), Qt::CaseInsensitive)
        || message.contains(QLatin1String("Unknown property"))
        || message.contains(QLatin1String("Cannot open file"))) {
        g_styleWarnings.append(message);
    }
    // Passed on whether recorded or not, so the messages still show up in the test's output.
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// A window holding every kind of widget the program puts under the sheet.
QWidget *buildEverything()
{
    // The window is returned without a parent, so the caller has to delete it. The widgets placed
    // inside go with it.
    auto *window = new FramelessWindow;
    window->setWindowTitle(QStringLiteral("TarvikController"));
    auto *toolBar = new CustomToolBar(QStringLiteral("ToolBar"), window);
    toolBar->setUseThemeColor(true);
    toolBar->addAction(QStringLiteral("Monitor"))->setCheckable(true);
    window->addToolBar(toolBar);
    auto *status = new CustomStatusBar(window);
    status->addPermanentWidget(new CustomLabel(QStringLiteral("Version: 1.0.0.8 Beta "),
                                               status));
    window->setStatusBar(status);
    auto *dock = new CustomDockWidget(QStringLiteral("Console"), window);
    dock->setUseThemeColor(true);
    dock->setWidget(new CustomTextEdit(dock));
    window->addDockWidget(Qt::BottomDockWidgetArea, dock);

    auto *tags = new CustomTagWidget(window);
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *group = new CustomGroupBox(QStringLiteral("Group"), page);
    // A checkable group box draws an indicator of its own, which a plain one would leave out of
    // the rendering.
    group->setCheckable(true);
    auto *inGroup = new QVBoxLayout(group);
    inGroup->addWidget(new CustomPushButton(QStringLiteral("Set"), group));
    inGroup->addWidget(new CustomToolButton(group));
    auto *check = new CustomCheckBox(QStringLiteral("Check"), group);
    // The third state uses an indicator rule of its own, which neither a checked nor an unchecked
    // box would reach.
    check->setTristate(true);
    check->setCheckState(Qt::PartiallyChecked);
    inGroup->addWidget(check);
    inGroup->addWidget(new CustomRadioButton(QStringLiteral("Radio"), group));
    inGroup->addWidget(new CustomDoubleClickLineEdit(group));
    auto *spin = new CustomSpinBox(group);
    spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    inGroup->addWidget(spin);
    inGroup->addWidget(new CustomDoubleSpinBox(group));
    auto *combo = new CustomComboBox(group);
    combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
    inGroup->addWidget(combo);
    inGroup->addWidget(new CustomSlider(group));
    inGroup->addWidget(new QProgressBar(group));
    auto *led = new CustomLED(group);
    led->setLEDStatusStyle(3);
    inGroup->addWidget(led);
    layout->addWidget(group);
    auto *container = new CustomContainer(page);
    auto *disabled = new CustomPushButton(QStringLiteral("Disabled"), container);
    // Brings the :disabled rules into play, which sheetsAreCompleteAndDistinct requires in both
    // sheets.
    disabled->setEnabled(false);
    layout->addWidget(container);
    auto *tabs = new CustomTabWidget(page);
    auto *view = new CustomTableView;
    // The model has the view as its parent and is deleted with it, since setModel does not take
    // ownership.
    auto *model = new CustomTableModel(30, 4, view);
    view->setModel(model);
    view->initUI();
    tabs->addTab(view, QStringLiteral("Table"));
    tabs->addTab(new QWidget, QStringLiteral("Other"));
    layout->addWidget(tabs);
    tags->addTab(page, QStringLiteral("Connect"));
    window->setCentralWidget(tags);
    window->resize(900, 700);
    return window;
}

} // namespace

// Takes the two sheets from CommonStyleManager, checks their text, applies them to real widgets
// and follows the resource paths they name, then does the same kind of check for the translation
// catalogues. A message handler installed before the first test collects Qt's complaints for the
// whole run, and sheetsApplyWithoutWarnings turns them into a failure. The themes are addressed by
// number, 0 for light and 1 for dark.
class TestStyles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void sheetsAreCompleteAndDistinct();
    void sheetsApplyWithoutWarnings_data();
    void sheetsApplyWithoutWarnings();
    void referencedResourcesExist_data();
    void referencedResourcesExist();
    void translationsLoad_data();
    void translationsLoad();
    void catalogueHasNoOpenEntries_data();
    void catalogueHasNoOpenEntries();
    void languageSwitchRetranslates();
};

void TestStyles::initTestCase()
{
    // The returned handler must be kept before any test runs, because recordStyleWarnings forwards
    // to it.
    g_previousHandler = qInstallMessageHandler(recordStyleWarnings);
}

void TestStyles::cleanupTestCase()
{
    qInstallMessageHandler(g_previousHandler);
}

void TestStyles::sheetsAreCompleteAndDistinct()
{
    const QString light = CommonStyleManager::getStyleSheet(Velura::CommonStyleTheme_Light);
    const QString dark = CommonStyleManager::getStyleSheet(Velura::CommonStyleTheme_Dark);
    // Far below a full sheet, but enough to notice an empty or cut-off one, such as the empty
    // string left by a file that could not be read.
    QVERIFY(light.size() > 2000);
    QVERIFY(dark.size() > 2000);
    QVERIFY(light != dark);
    // Ties the numbers to the themes, so a stored 0 or 1 keeps its meaning if the enumeration is
    // reordered.
    QCOMPARE(CommonStyleManager::getStyleSheet(0), light);
    QCOMPARE(CommonStyleManager::getStyleSheet(1), dark);
    // A stray stored value still gets a styled window.
    QCOMPARE(CommonStyleManager::getStyleSheet(5), dark);
    for (const QString &sheet : {light, dark}) {
        // Checked on the finished text, so a marker with '@' that was left standing in either
        // theme fails here.
        QVERIFY(!sheet.contains(QLatin1Char('@')));
        for (const char *selector : {"QMenu", "QToolTip", "QHeaderView", "QScrollBar",
                                     "QTabBar", "QCheckBox::indicator",
                                     "QRadioButton::indicator", "QProgressBar", "QGroupBox",
                                     "FramelessBar", ":disabled"}) {
            // The selector is also the failure message, so the output names the one that is
            // missing.
            QVERIFY2(sheet.contains(QLatin1String(selector)), selector);
        }
    }
}

void TestStyles::sheetsApplyWithoutWarnings_data()
{
    QTest::addColumn<int>("theme");
    QTest::newRow("light") << 0;
    QTest::newRow("dark") << 1;
}

void TestStyles::sheetsApplyWithoutWarnings()
{
    QFETCH(int, theme);
    // The list is shared by both rows. Without this, a message from the light theme would also
    // fail the dark one.
    g_styleWarnings.clear();
    const QString sheet = CommonStyleManager::getStyleSheet(theme);

    // Declared before the menu and the progress dialog, which are its children but live on the
    // stack. They are destroyed first and so detach themselves before the window deletes its
    // remaining children.
    QScopedPointer<QWidget> window(buildEverything());
    window->setStyleSheet(sheet);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.data()));
    // Grabbing renders the window with its children, so the sheet's rules are really used for
    // drawing and not just stored.
    QVERIFY(!window->grab().isNull());

    QMenu menu(window.data());
    menu.addAction(QStringLiteral("Copy"))->setCheckable(true);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Disabled"))->setEnabled(false);
    // Uses popup and not exec, which would block until somebody closes the menu. As a child of the
    // window the menu inherits its sheet.
    menu.popup(window->mapToGlobal(QPoint(50, 50)));
    QVERIFY(!menu.grab().isNull());
    menu.close();

    FramelessMessageBox box;
    // The box has no parent to inherit from, so it gets the sheet directly. The progress dialog
    // below receives it through the window.
    box.setStyleSheet(sheet);
    box.setIcon(4);
    box.setEncryptionMode(false);
    box.setText(QStringLiteral("Text"));
    box.show();
    QVERIFY(!box.grab().isNull());
    box.hide();

    FramelessProgressDialog progress(window.data());
    progress.setValue(30);
    progress.show();
    QVERIFY(!progress.grab().isNull());
    progress.hide();

    // The application-wide form too, which parses the sheet on its own path.
    qApp->setStyleSheet(sheet);
    QVERIFY(!window->grab().isNull());
    // Removes the application-wide sheet again, so that later tests start with unstyled widgets.
    qApp->setStyleSheet(QString());

    // Judged once at the end, so the output lists the messages from the window, menu, dialogs and
    // application sheet together.
    QVERIFY2(g_styleWarnings.isEmpty(), qPrintable(g_styleWarnings.join(QLatin1Char('\n'))));
}

void TestStyles::referencedResourcesExist_data()
{
    // Reuses the theme rows, so a theme added there is also checked for its resources.
    sheetsApplyWithoutWarnings_data();
}

void TestStyles::referencedResourcesExist()
{
    QFETCH(int, theme);
    const QString sheet = CommonStyleManager::getStyleSheet(theme);
    // Captures what stands between the brackets: "url(:/a/b.svg)" gives ":/a/b.svg". Quotes would
    // be captured as part of the path and fail the check, so the sheets have to write their paths
    // without them.
    static const QRegularExpression url(QStringLiteral("url\\(([^)]+)\\)"));
    int count = 0;
    for (auto it = url.globalMatch(sheet); it.hasNext();) {
        const QString path = it.next().captured(1).trimmed();
        QVERIFY2(QFile::exists(path), qPrintable(path));
        ++count;
    }
    // Without this the test would pass on a sheet in which the pattern matches nothing.
    QVERIFY(count > 0);
    for (const char *icon : {"msg-information", "msg-warning", "msg-critical", "msg-question",
                             "minimize", "maximize", "restore", "close"}) {
        const QString path = QStringLiteral(":/velura/icons/%1.svg").arg(QLatin1String(icon));
        QVERIFY2(QFile::exists(path), qPrintable(path));
        // An existing file is not enough. The pixmap is null if the SVG cannot be rendered, for
        // example because Qt's SVG support is missing at run time.
        QVERIFY2(!QIcon(path).pixmap(24, 24).isNull(), qPrintable(path));
    }
}

void TestStyles::translationsLoad_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("zh_CN") << QStringLiteral("zh_CN") << QStringLiteral("确定")
                           << QStringLiteral("取消");
    QTest::newRow("en_GB") << QStringLiteral("en_GB") << QStringLiteral("OK")
                           << QStringLiteral("Cancel");
}

void TestStyles::translationsLoad()
{
    QFETCH(QString, code);
    QFETCH(QString, ok);
    QFETCH(QString, cancel);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/translations/Resource/translations/%1_velura.qm").arg(code)));
    // The translator is asked directly and never installed, so the other tests keep the source
    // texts. It returns an empty string for a text it does not have, so the en_GB row fails on a
    // missing "OK" although the translation equals the source.
    QCOMPARE(translator.translate("FramelessMessageBox", "OK"), ok);
    QCOMPARE(translator.translate("FramelessMessageBox", "Cancel"), cancel);
    QCOMPARE(translator.translate("FramelessProgressDialog", "Cancel"), cancel);
    QVERIFY(!translator.translate("FramelessBar", "Close").isEmpty());
}

void TestStyles::catalogueHasNoOpenEntries_data()
{
    QTest::addColumn<QString>("file");
    // VELURA_TS_DIR has to be a string literal defined by the build, since it is joined with the
    // file name at compile time.
    QTest::newRow("zh_CN") << QStringLiteral(VELURA_TS_DIR "/zh_CN_velura.ts");
    QTest::newRow("en_GB") << QStringLiteral(VELURA_TS_DIR "/en_GB_velura.ts");
}

void TestStyles::catalogueHasNoOpenEntries()
{
    QFETCH(QString, file);
    QFile ts(file);
    QVERIFY(ts.open(QIODevice::ReadOnly));
    const QByteArray content = ts.readAll();
    // Proves that a real catalogue was read. The two negative checks below would also pass on an
    // empty file.
    QVERIFY(content.contains("<message>"));
    // The source catalogue is searched because it marks open entries, while a lookup in the
    // compiled one would have to know each text.
    QVERIFY(!content.contains("type=\"unfinished\""));
    QVERIFY(!content.contains("<translation></translation>"));
}

void TestStyles::languageSwitchRetranslates()
{
    FramelessMessageBox box;
    box.setEncryptionMode(false);
    // Expects the source text, so no translator may be installed when this test begins.
    QCOMPARE(box.btnOk()->text(), QStringLiteral("OK"));
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/translations/Resource/translations/zh_CN_velura.qm")));
    QCoreApplication::installTranslator(&translator);
    // The language change reaches open windows as a posted event.
    QTRY_COMPARE(box.btnOk()->text(), QStringLiteral("确定"));
    // Needs no waiting: once the OK button has changed, the box has handled the language change.
    QCOMPARE(box.btnCancel()->text(), QStringLiteral("取消"));
    // Created after the switch, so it covers texts set during construction, while the box covers
    // texts replaced later. The button is found by object name, which therefore must stay
    // "btnClose".
    FramelessWindow window;
    QCOMPARE(window.findChild<QToolButton *>(QStringLiteral("btnClose"))->toolTip(),
             QStringLiteral("关闭"));
    // Undoes the switch for whatever runs next, and the box has to return to the source text
    // without being rebuilt.
    QCoreApplication::removeTranslator(&translator);
    QTRY_COMPARE(box.btnOk()->text(), QStringLiteral("OK"));
}

QTEST_MAIN(TestStyles)
#include "tst_styles.moc"
