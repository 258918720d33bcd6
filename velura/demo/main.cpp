// velura-demo: every component of the library on one window, in either theme.
//
//   velura-demo [--theme light|dark] [--screenshots DIR]
//
// With --screenshots the gallery, the message boxes, the password prompt and the
// progress dialog are rendered into PNG files in DIR and the program exits; this
// works on the offscreen platform too.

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
#include "velura/customlineedit.h"
#include "velura/custompushbutton.h"
#include "velura/customradiobutton.h"
#include "velura/customslider.h"
#include "velura/customspinbox.h"
#include "velura/customstatusbar.h"
#include "velura/customtablemodel.h"
#include "velura/customtableview.h"
#include "velura/customtabwidget.h"
#include "velura/customtagwidget.h"
#include "velura/customtextedit.h"
#include "velura/customtoolbar.h"
#include "velura/customtoolbutton.h"
#include "velura/framelessbar.h"
#include "velura/framelessmessagebox.h"
#include "velura/framelessprogressdialog.h"
#include "velura/framelesswindow.h"
#include "velura/passwordstore.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QTranslator>
#include <QVBoxLayout>

namespace {

// Paints the window icon in code, so the demo needs no image file for it. A QPixmap needs a
// running QApplication, so this may only be called after main() has created one.
QIcon appIcon()
{
    QPixmap pixmap(32, 32);
    // A new pixmap starts with undefined content; without the fill, the area outside the rounded
    // square could show garbage.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x1f, 0x6f, 0xd1));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
    p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The three points form a V that is symmetrical about x = 16, the middle of the 32-pixel
    // pixmap.
    p.drawPolyline(QPolygonF({QPointF(9, 10), QPointF(16, 23), QPointF(23, 10)}));
    return QIcon(pixmap);
}

// The demo's main window. The constructor assembles the tool bar, the tagged pages, two docks and
// the status bar, with one build function for each page. The members are public because the
// screenshot run in main() switches pages through them.
class Gallery : public FramelessWindow
{
public:
    // Takes 0 for light or 1 for dark, and hands it to applyTheme() once the widgets exist.
    explicit Gallery(int theme)
    {
        setWindowTitle(QStringLiteral("Velura Gallery"));
        setWindowIcon(appIcon());

        auto *toolBar = new CustomToolBar(QStringLiteral("ToolBar"), this);
        toolBar->setObjectName(QStringLiteral("toolBar"));
        toolBar->setUseThemeColor(true);
        toolBar->setMovable(false);
        toolBar->setIconSize(QSize(24, 24));
        addToolBar(Qt::TopToolBarArea, toolBar);

        tags = new CustomTagWidget(this);
        // The screenshot run picks pages by number, 0 for Inputs, 1 for Table and 2 for
        // Indicators, so changing this order means changing the indexes there too.
        tags->addTab(buildInputs(), QStringLiteral("Inputs"));
        tags->addTab(buildTable(), QStringLiteral("Table"));
        tags->addTab(buildIndicators(), QStringLiteral("Indicators"));
        tags->setMovable(true);
        // The extra widget exists to hold a layout with margins, which keeps the tabs a few pixels
        // away from the window's edges.
        auto *central = new QWidget(this);
        auto *centralLayout = new QVBoxLayout(central);
        centralLayout->setContentsMargins(8, 6, 8, 4);
        centralLayout->addWidget(tags);
        setCentralWidget(central);

        monitor = new CustomDockWidget(QStringLiteral("Monitor"), this);
        monitor->setObjectName(QStringLiteral("monitorDockWidget"));
        monitor->setWindowTitleFont(QFont(font().family(), 11));
        auto *monitorBody = new QWidget(monitor);
        auto *monitorLayout = new QHBoxLayout(monitorBody);
        auto *bar = new QProgressBar(monitorBody);
        bar->setValue(64);
        monitorLayout->addWidget(new CustomLabel(QStringLiteral("Load"), monitorBody));
        monitorLayout->addWidget(bar);
        monitor->setWidget(monitorBody);
        console = new CustomDockWidget(QStringLiteral("Console"), this);
        console->setObjectName(QStringLiteral("consoleDockWidget"));
        auto *consoleText = new CustomTextEdit(console);
        consoleText->setPlainText(QStringLiteral("[10:02:11] TX 01 17 04 00 00 24 ...\n"
                                                 "[10:02:11] RX 01 17 48 00 00 ..."));
        console->setWidget(consoleText);
        addDockWidget(Qt::BottomDockWidgetArea, monitor);
        addDockWidget(Qt::BottomDockWidgetArea, console);
        // Both docks share the bottom area as tabs. The dock added second ends up in front, so
        // Monitor has to be raised afterwards to be the one seen at start.
        tabifyDockWidget(monitor, console);
        monitor->raise();

        // These actions belong to the docks and follow their visibility, so closing a dock by
        // other means also unchecks its button.
        toolBar->addAction(monitor->toggleViewAction());
        toolBar->addAction(console->toggleViewAction());
        // An empty widget that expands sideways takes up the free width and pushes Theme and About
        // to the far end of the tool bar.
        auto *spacer = new QWidget(toolBar);
        spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        toolBar->addWidget(spacer);
        QAction *themeAction = toolBar->addAction(QStringLiteral("Theme"));
        // With themes numbered 0 and 1, the subtraction flips between them: 1 - 0 gives 1 and 1 -
        // 1 gives 0. A third theme would need another rule here.
        connect(themeAction, &QAction::triggered, this, [this] { applyTheme(1 - currentTheme); });
        QAction *about = toolBar->addAction(QStringLiteral("About"));
        about->setToolTip(QStringLiteral("Shows a message box"));
        connect(about, &QAction::triggered, this, [this] { showBox(1); });

        auto *status = new CustomStatusBar(this);
        status->setSizeGripEnabled(false);
        status->addPermanentWidget(new CustomLabel(QStringLiteral("Version: 1.0.0 "), status));
        setStatusBar(status);
        status->showMessage(QStringLiteral("Connected to 127.0.0.1:1502"));

        // Applied after the children have been created, so a single pass styles the whole tree; it
        // also records the theme that the Theme action flips.
        applyTheme(theme);
        resize(1120, 760);
    }

    // Sets the sheet on the window itself, from where Qt passes it down to child widgets,
    // including dialogs created with this window as parent. The number is kept because the Theme
    // action works out the next theme from it.
    void applyTheme(int theme)
    {
        currentTheme = theme;
        setStyleSheet(CommonStyleManager::getStyleSheet(theme));
    }

    // Opens a sample message box and waits until it is closed. The box lives on the stack and the
    // result of exec() is dropped, so no answer has any effect. The callers here pass icon numbers
    // from 1 to 4.
    void showBox(int icon)
    {
        FramelessMessageBox box(this);
        box.setIcon(icon);
        box.setWindowTitle(QStringLiteral("Tip"));
        box.setText(QStringLiteral("Clear the current product run count"));
        box.setInformativeText(QStringLiteral("Are you sure to clear now?"));
        box.exec();
    }

    // Plain pointers without ownership: Qt's parent-child tree deletes these widgets together with
    // the window.
    CustomTagWidget *tags = nullptr;
    CustomDockWidget *monitor = nullptr;
    CustomDockWidget *console = nullptr;
    // Set by buildInputs(), so it is null until that page has been built.
    CustomTabWidget *innerTabs = nullptr;
    int currentTheme = 0;

private:
    // Builds the first page: buttons at the top left, inner tabs below them and editors on the
    // right. The page is created without a parent, since adding it to the tab container reparents
    // it; the other two build functions rely on the same thing.
    QWidget *buildInputs()
    {
        auto *page = new QWidget;
        auto *grid = new QGridLayout(page);
        grid->setContentsMargins(10, 10, 10, 10);
        grid->setSpacing(12);

        auto *buttons = new CustomGroupBox(QStringLiteral("Buttons"), page);
        auto *bl = new QGridLayout(buttons);
        bl->addWidget(new CustomPushButton(QStringLiteral("Refresh"), buttons), 0, 0);
        auto *disabled = new CustomPushButton(QStringLiteral("Set"), buttons);
        disabled->setEnabled(false);
        bl->addWidget(disabled, 0, 1);
        auto *tool = new CustomToolButton(buttons);
        tool->setText(QStringLiteral("Tool"));
        tool->setToolTip(QStringLiteral("A tool button"));
        bl->addWidget(tool, 0, 2);
        // The four check boxes show checked, unchecked, partial and disabled side by side, so a
        // change to the theme can be judged in each state at once.
        auto *c1 = new CustomCheckBox(QStringLiteral("Checked"), buttons);
        c1->setChecked(true);
        auto *c2 = new CustomCheckBox(QStringLiteral("Unchecked"), buttons);
        auto *c3 = new CustomCheckBox(QStringLiteral("Partly"), buttons);
        c3->setTristate(true);
        c3->setCheckState(Qt::PartiallyChecked);
        auto *c4 = new CustomCheckBox(QStringLiteral("Disabled"), buttons);
        c4->setChecked(true);
        c4->setEnabled(false);
        bl->addWidget(c1, 1, 0);
        bl->addWidget(c2, 1, 1);
        bl->addWidget(c3, 1, 2);
        bl->addWidget(c4, 1, 3);
        // Radio buttons with the same parent exclude one another, so choosing Relative clears
        // Absolute without a button group.
        auto *r1 = new CustomRadioButton(QStringLiteral("Absolute"), buttons);
        r1->setChecked(true);
        auto *r2 = new CustomRadioButton(QStringLiteral("Relative"), buttons);
        auto *r3 = new CustomRadioButton(QStringLiteral("Disabled"), buttons);
        r3->setEnabled(false);
        bl->addWidget(r1, 2, 0);
        bl->addWidget(r2, 2, 1);
        bl->addWidget(r3, 2, 2);
        grid->addWidget(buttons, 0, 0);

        auto *editors = new CustomGroupBox(QStringLiteral("Editors"), page);
        auto *form = new QFormLayout(editors);
        form->addRow(QStringLiteral("Line edit"),
                     new CustomLineEdit(QStringLiteral("Tarvik-G40"), editors));
        auto *readOnly = new CustomLineEdit(QStringLiteral("read-only"), editors);
        readOnly->setReadOnly(true);
        form->addRow(QStringLiteral("Read-only"), readOnly);
        auto *dcl = new CustomDoubleClickLineEdit(editors);
        dcl->setText(QStringLiteral("1200 (double-click)"));
        dcl->setReadOnly(true);
        form->addRow(QStringLiteral("Double-click"), dcl);
        auto *spin = new CustomSpinBox(editors);
        // The range has to come before the value: a spin box starts with a maximum of 99, which
        // would cut 500 down to 99.
        spin->setRange(0, 65535);
        spin->setValue(500);
        spin->setSuffix(QStringLiteral(" ms"));
        form->addRow(QStringLiteral("Spin box"), spin);
        auto *dspin = new CustomDoubleSpinBox(editors);
        dspin->setValue(12.5);
        form->addRow(QStringLiteral("Double spin"), dspin);
        auto *dspinDisabled = new CustomDoubleSpinBox(editors);
        dspinDisabled->setEnabled(false);
        form->addRow(QStringLiteral("Disabled"), dspinDisabled);
        auto *combo = new CustomComboBox(editors);
        combo->addItems({QStringLiteral("9600"), QStringLiteral("19200"),
                         QStringLiteral("115200")});
        form->addRow(QStringLiteral("Combo box"), combo);
        auto *editable = new CustomComboBox(editors);
        editable->setEditable(true);
        editable->addItems({QStringLiteral("G40-A"), QStringLiteral("G40-B")});
        form->addRow(QStringLiteral("Editable"), editable);
        auto *slider = new CustomSlider(Qt::Horizontal, editors);
        slider->setValue(40);
        form->addRow(QStringLiteral("Slider"), slider);
        auto *progress = new QProgressBar(editors);
        progress->setValue(72);
        form->addRow(QStringLiteral("Progress"), progress);
        // Starts at row 0, column 1 and spans two rows, so the editors stand beside both the
        // buttons and the inner tabs.
        grid->addWidget(editors, 0, 1, 2, 1);

        innerTabs = new CustomTabWidget(page);
        auto *text = new CustomTextEdit(innerTabs);
        text->setPlainText(QStringLiteral("A text edit inside a tab container."));
        innerTabs->addTab(text, QStringLiteral("Motion"));
        innerTabs->addTab(new QWidget, QStringLiteral("Multi Pos"));
        innerTabs->addTab(new QWidget, QStringLiteral("Disabled"));
        // Index 2 is the third tab, so this has to follow the addTab() calls; before them there is
        // no such tab to disable. The container disables the page along with the tab.
        innerTabs->setTabEnabled(2, false);
        innerTabs->setMovable(true);
        grid->addWidget(innerTabs, 1, 0);
        // Equal stretch factors share the extra width evenly between the two columns.
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        return page;
    }

    // Builds the second page, a table of 16 rows and 6 columns filled with sample numbers.
    QWidget *buildTable()
    {
        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        auto *view = new CustomTableView(page);
        // A view does not own the model set on it; making the view its parent ties the model's
        // lifetime to the view's.
        auto *model = new CustomTableModel(16, 6, view);
        model->setHorizontalHeaderLabels({QStringLiteral("Mode"), QStringLiteral("Position"),
                                          QStringLiteral("Speed"), QStringLiteral("Force"),
                                          QStringLiteral("Delay"), QStringLiteral("Note")});
        // Each cell shows (row + 1) * (column + 3), so the first row runs from 3 to 8 and the last
        // cell holds 16 * 8 = 128. The model takes ownership of the items.
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 6; ++c)
                model->setItem(r, c, new QStandardItem(QString::number((r + 1) * (c + 3))));
        view->setModel(model);
        view->initUI();
        // Selecting needs the model to be set already. Index 2 marks the third row, so the
        // selection colours can be seen without a click.
        view->selectRow(2);
        layout->addWidget(view);
        return page;
    }

    // Builds the third page: a row of lamps, one for each status, above a row of buttons that open
    // the dialogs.
    QWidget *buildIndicators()
    {
        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        auto *container = new CustomContainer(page);
        auto *leds = new QHBoxLayout(container);
        const QStringList names = {QStringLiteral("Off"), QStringLiteral("Active"),
                                   QStringLiteral("Intermediate"), QStringLiteral("Alarm")};
        // The position in the list doubles as the status code, 0 for Off up to 3 for Alarm, so the
        // names must stay in the order of CustomLED::LEDStatus.
        for (int i = 0; i < names.size(); ++i) {
            auto *led = new CustomLED(container);
            led->setFixedSize(16, 16);
            led->setLEDStatusStyle(i);
            leds->addWidget(led);
            leds->addWidget(new CustomLabel(names.at(i), container));
            leds->addSpacing(16);
        }
        leds->addStretch(1);
        layout->addWidget(container);

        // Has no parent yet; addLayout() below takes it over, and the buttons already have the
        // page as their parent.
        auto *row = new QHBoxLayout;
        const QStringList boxes = {QStringLiteral("Information"), QStringLiteral("Warning"),
                                   QStringLiteral("Critical"), QStringLiteral("Question")};
        for (int i = 0; i < boxes.size(); ++i) {
            auto *b = new CustomPushButton(boxes.at(i), page);
            // The index is captured by value because the loop is long finished when a button is
            // clicked. Adding 1 turns positions 0 to 3 into icon numbers 1 to 4, so Question opens
            // icon 4.
            connect(b, &QPushButton::clicked, this, [this, i] { showBox(i + 1); });
            row->addWidget(b);
        }
        auto *progress = new CustomPushButton(QStringLiteral("Progress"), page);
        // Dialog and timer live on the stack of this handler, and exec() runs an event loop in
        // which the timer can fire. The timer is declared last and so destroyed first, which means
        // no tick can reach a dialog that is gone.
        connect(progress, &QPushButton::clicked, this, [this] {
            FramelessProgressDialog dialog(this);
            dialog.setWindowTitle(QStringLiteral("Program Exit"));
            dialog.setLabelText(QStringLiteral("Working..."));
            QTimer timer;
            connect(&timer, &QTimer::timeout, &dialog,
                    [&dialog] { dialog.setValue(dialog.value() + 5); });
            // A tick every 100 ms adds 5, so the value rises by 100 in 20 ticks, about two
            // seconds.
            timer.start(100);
            dialog.exec();
        });
        row->addWidget(progress);
        row->addStretch(1);
        layout->addLayout(row);
        layout->addStretch(1);
        return page;
    }
};

// Renders the widget with its children into dir/name.png, replacing a file of that name. Returns
// false when the image can't be written, which the caller counts as a failure.
bool save(QWidget *widget, const QString &dir, const QString &name)
{
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    return widget->grab().save(path);
}

} // namespace

// Parses the options, loads a translation, shows the gallery and then either runs as a normal
// program or renders its pictures and quits. In the screenshot run the exit code tells a script
// whether every picture was written.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption themeOption(QStringLiteral("theme"), QStringLiteral("light or dark"),
                                   QStringLiteral("theme"), QStringLiteral("light"));
    QCommandLineOption shotsOption(QStringLiteral("screenshots"),
                                   QStringLiteral("Render PNG files into DIR and exit."),
                                   QStringLiteral("dir"));
    QCommandLineOption languageOption(QStringLiteral("language"),
                                      QStringLiteral("zh_CN or en_GB"),
                                      QStringLiteral("code"), QStringLiteral("en_GB"));
    parser.addOptions({themeOption, shotsOption, languageOption});
    // Ends the program by itself for --help and for options it doesn't know, so the code below
    // sees valid options only.
    parser.process(app);

    // Installing does not hand over ownership, so the translator has to live as long as the event
    // loop runs. It is installed before the gallery is built so that texts translated during
    // construction already use it. If the file for the language can't be loaded, the built-in
    // texts stay.
    QTranslator translator;
    if (translator.load(QStringLiteral(":/translations/Resource/translations/%1_velura.qm")
                            .arg(parser.value(languageOption))))
        app.installTranslator(&translator);

    // Any value other than dark, misspelt ones included, gives the light theme.
    const int theme = parser.value(themeOption) == QLatin1String("dark") ? 1 : 0;
    Gallery gallery(theme);
    gallery.show();

    if (!parser.isSet(shotsOption))
        return app.exec();

    // Screenshot mode: everything runs from timers so the windows are laid out and
    // polished before they are grabbed.
    const QString dir = parser.value(shotsOption);
    // Puts the theme into the file names, so runs in both themes can share a directory:
    // gallery-light.png and gallery-dark.png.
    const QString suffix = theme ? QStringLiteral("-dark") : QStringLiteral("-light");
    // Creates missing parent directories too and accepts one that exists. The result needs no
    // check, since a missing directory makes the saves fail and they are counted.
    QDir().mkpath(dir);
    // The password store works on a settings file in a temporary directory, so the demo leaves the
    // user's own settings alone. The directory is declared before the settings and the store, so
    // it is removed only after both are destroyed.
    QTemporaryDir storeDir;
    QSettings settings(storeDir.filePath(QStringLiteral("demo.ini")), QSettings::IniFormat);
    PasswordStore store(&settings);
    int failures = 0;

    // The delay gives the event loop started below time to lay out and paint the window. Capturing
    // by reference works because main() stays inside app.exec() while this runs, so its locals are
    // still alive. Each save that fails adds 1 to the count.
    QTimer::singleShot(300, &gallery, [&] {
        failures += !save(&gallery, dir, QStringLiteral("gallery") + suffix);
        gallery.tags->setCurrentIndex(1);
        // Handles the pending layout and paint events of the page just switched to; without this
        // the grab could catch a half-finished page.
        QCoreApplication::processEvents();
        failures += !save(&gallery, dir, QStringLiteral("table") + suffix);
        gallery.tags->setCurrentIndex(2);
        QCoreApplication::processEvents();
        failures += !save(&gallery, dir, QStringLiteral("indicators") + suffix);
        // Returns to the first page, so the dialogs that follow appear over the same view as at
        // the start.
        gallery.tags->setCurrentIndex(0);

        // One picture for each icon number. Only number 3 sets a main text, so the others show the
        // layout with the informative text alone.
        for (int icon = 1; icon <= 4; ++icon) {
            FramelessMessageBox box(&gallery);
            box.setIcon(icon);
            box.setWindowTitle(QStringLiteral("Sign Out"));
            box.setText(icon == 3 ? QStringLiteral("Password Error") : QString());
            box.setInformativeText(
                QStringLiteral("Current cycle mode has a cycle number of "
                               "<u style=\"color: rgb(255,0,0)\">0</u>. Please set it to a "
                               "<u style=\"color: rgb(0,255,0)\">positive integer</u>."));
            // Shown with show() rather than exec(), which would wait for a user and stall the run.
            // The box goes out of scope after each picture.
            box.show();
            QCoreApplication::processEvents();
            failures += !save(&box, dir, QStringLiteral("messagebox%1").arg(icon) + suffix);
        }
        {
            FramelessMessageBox box(&gallery);
            box.setPasswordStore(&store);
            // The store's settings file is new and holds no password yet, so this picture has to
            // be taken before the next block sets one.
            box.setEncryptionMode(true);
            box.setIcon(1);
            box.setWindowTitle(QStringLiteral("Sign In"));
            box.setInformativeText(QStringLiteral("Please enter the password."));
            box.show();
            QCoreApplication::processEvents();
            failures += !save(&box, dir, QStringLiteral("password-setup") + suffix);
        }
        {
            // Gives the store a password first, so this prompt is shown with one already set,
            // unlike the picture before.
            store.setPassword(QStringLiteral("demo-only"));
            FramelessMessageBox box(&gallery);
            box.setPasswordStore(&store);
            box.setEncryptionMode(true);
            box.setIcon(2);
            box.setWindowTitle(QStringLiteral("Warning"));
            box.setText(QStringLiteral("Product software calibration"));
            box.setInformativeText(QStringLiteral("Are you sure to calibrate now?"));
            box.show();
            QCoreApplication::processEvents();
            failures += !save(&box, dir, QStringLiteral("password-check") + suffix);
        }
        {
            FramelessProgressDialog dialog(&gallery);
            dialog.setWindowTitle(QStringLiteral("Program Exit"));
            dialog.setLabelText(QStringLiteral("Progressing using 2 thread(s)..."));
            // A value part of the way along, so the picture shows both the filled and the empty
            // stretch of the bar.
            dialog.setValue(40);
            dialog.show();
            QCoreApplication::processEvents();
            failures += !save(&dialog, dir, QStringLiteral("progress") + suffix);
        }
        {
            QMenu menu(&gallery);
            menu.addAction(QStringLiteral("Copy"));
            QAction *checked = menu.addAction(QStringLiteral("Auto scroll"));
            checked->setCheckable(true);
            checked->setChecked(true);
            menu.addSeparator();
            menu.addAction(QStringLiteral("Disabled"))->setEnabled(false);
            // popup() returns at once, where exec() would block until an entry is chosen. It
            // expects screen coordinates, hence the mapping from a point inside the gallery.
            menu.popup(gallery.mapToGlobal(QPoint(200, 200)));
            QCoreApplication::processEvents();
            failures += !save(&menu, dir, QStringLiteral("menu") + suffix);
        }
        // Ends the event loop below and becomes the program's exit code: 0 if all the pictures
        // were saved, 1 if at least one was not.
        app.exit(failures == 0 ? 0 : 1);
    });
    // Nothing has been rendered up to this point; the timer set above can fire only once this loop
    // runs.
    return app.exec();
}
