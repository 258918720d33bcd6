// The behaviour the pages rely on: lamps, inputs that let the wheel scroll the page,
// double-click fields, tab containers, the house table model and docks.

#include "velura/customcombobox.h"
#include "velura/customdocktitlebar.h"
#include "velura/customdockwidget.h"
#include "velura/customdoubleclicklineedit.h"
#include "velura/customdoublespinbox.h"
#include "velura/customled.h"
#include "velura/customslider.h"
#include "velura/customspinbox.h"
#include "velura/customstatusbar.h"
#include "velura/customtablemodel.h"
#include "velura/customtableview.h"
#include "velura/customtabwidget.h"
#include "velura/customtagwidget.h"
#include "velura/customtoolbar.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

#include <functional>

using WidgetFactory = std::function<QWidget *(QWidget *parent)>;
// Lets a QVariant hold the std::function, which QTest::addColumn and QFETCH need to carry a
// factory from the data table to the test.
Q_DECLARE_METATYPE(WidgetFactory)

namespace {

// Reads the value through the Qt base classes, so one test body can compare different inputs. A
// new kind of widget in the rows needs a branch here: the fallback is an invalid QVariant, and two
// of those compare equal.
QVariant currentValue(QWidget *w)
{
    if (auto *spin = qobject_cast<QSpinBox *>(w))
        return spin->value();
    if (auto *dspin = qobject_cast<QDoubleSpinBox *>(w))
        return dspin->value();
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentIndex();
    if (auto *slider = qobject_cast<QSlider *>(w))
        return slider->value();
    return QVariant();
}

} // namespace

// Exercises the widgets the way a page uses them, with real mouse and wheel events or through
// their public calls, and reads the outcome from values, signals and rendered pixels. Behaviour
// shared by several classes is written once and driven by rows: a factory supplies each input for
// the wheel test, and a flag chooses between the tab and the tag container. Tests that depend on
// visibility or input first wait until their window is exposed.
class TestWidgets : public QObject
{
    Q_OBJECT

private slots:
    void ledStatus_data();
    void ledStatus();
    void ledDrawsStatusColour();
    void wheelScrollsPageNotValue_data();
    void wheelScrollsPageNotValue();
    void doubleClickOnlyWhenClickable_data();
    void doubleClickOnlyWhenClickable();
    void tabContainer_data();
    void tabContainer();
    void tabMoveKeepsPagesInOrder_data();
    void tabMoveKeepsPagesInOrder();
    void tableModelCentresByDefault();
    void tableViewHouseLook();
    void dockTitleAndThemeColour();
};

void TestWidgets::ledStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("shown");
    QTest::newRow("off") << 0 << 0;
    QTest::newRow("active") << 1 << 1;
    QTest::newRow("intermediate") << 2 << 2;
    QTest::newRow("alarm") << 3 << 3;
    // Codes outside 0 to 3 have to end up as off, above the range as well as below it.
    QTest::newRow("unknown code") << 7 << 0;
    QTest::newRow("negative") << -1 << 0;
}

void TestWidgets::ledStatus()
{
    QFETCH(int, status);
    QFETCH(int, shown);
    CustomLED led;
    // Starts from the alarm state, so a row expecting 0 proves that the lamp was switched off. On
    // a fresh lamp an ignored code would look the same.
    led.setLEDStatusStyle(3);
    led.setLEDStatusStyle(status);
    QCOMPARE(led.ledStatus(), shown);
    led.clear();
    QCOMPARE(led.ledStatus(), 0);
    // Clearing has to reset the colour along with the number.
    QCOMPARE(led.statusColor(), led.offColor());
}

void TestWidgets::ledDrawsStatusColour()
{
    CustomLED led;
    led.setFixedSize(16, 16);
    QList<QRgb> centres;
    for (int status = 0; status <= 3; ++status) {
        led.setLEDStatusStyle(status);
        const QImage image = led.grab().toImage();
        // Sampled slightly off the middle and relative to the image size, because a grabbed image
        // is larger than the widget on a scaled display. Unscaled, the 16 by 16 lamp is read at
        // 10, 10.
        centres.append(image.pixel(image.width() / 2 + 2, image.height() / 2 + 2));
    }
    // Four distinct colours, each close to the colour of its state.
    for (int i = 0; i < centres.size(); ++i)
        for (int j = i + 1; j < centres.size(); ++j)
            QVERIFY2(centres.at(i) != centres.at(j), qPrintable(QStringLiteral("%1 vs %2")
                                                                 .arg(i).arg(j)));
    // The colours were appended in status order, so index 3 is the alarm and index 1 the active
    // state. Requiring a distance of 60 between red and green fixes the hue but leaves the exact
    // shade free.
    const QColor alarm(centres.at(3));
    QVERIFY(alarm.red() > alarm.green() + 60);
    const QColor active(centres.at(1));
    QVERIFY(active.green() > active.red() + 60);
}

void TestWidgets::wheelScrollsPageNotValue_data()
{
    QTest::addColumn<WidgetFactory>("factory");
    // The rows hold factories instead of widgets, because each input has to be created inside the
    // page that the test builds for it.
    QTest::newRow("spin box") << WidgetFactory([](QWidget *p) {
        auto *w = new CustomSpinBox(p);
        w->setRange(0, 100);
        // Starts in the middle of the range, so a wheel step in either direction could change the
        // value. At a limit, one direction would go unnoticed.
        w->setValue(50);
        return w;
    });
    QTest::newRow("double spin box") << WidgetFactory([](QWidget *p) {
        auto *w = new CustomDoubleSpinBox(p);
        w->setRange(0, 100);
        w->setValue(50);
        return w;
    });
    QTest::newRow("combo box") << WidgetFactory([](QWidget *p) {
        auto *w = new CustomComboBox(p);
        w->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        // The middle one of three entries, for the same reason: index 0 could not move up and
        // index 2 could not move down.
        w->setCurrentIndex(1);
        return w;
    });
    QTest::newRow("editable combo box") << WidgetFactory([](QWidget *p) {
        auto *w = new CustomComboBox(p);
        // An editable combo box contains a line edit, so it gets a row of its own besides the
        // plain one.
        w->setEditable(true);
        w->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        w->setCurrentIndex(1);
        return w;
    });
    QTest::newRow("slider") << WidgetFactory([](QWidget *p) {
        auto *w = new CustomSlider(Qt::Horizontal, p);
        w->setRange(0, 100);
        w->setValue(50);
        return w;
    });
}

void TestWidgets::wheelScrollsPageNotValue()
{
    QFETCH(WidgetFactory, factory);
    QScrollArea area;
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    QWidget *input = factory(page);
    layout->addWidget(input);
    // Makes the page far taller than the 200 pixel area. Without it there would be nothing to
    // scroll at the end.
    layout->addSpacing(2000);
    // Called after the layout is filled, because the scroll area takes its size for the page from
    // it. The area also takes ownership of the page.
    area.setWidget(page);
    area.resize(300, 200);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // Asks for the focus because an input that ignores the wheel only while unfocused would still
    // change its value under the user's cursor.
    input->setFocus();

    const QVariant before = currentValue(input);
    const QPointF pos(input->width() / 2.0, input->height() / 2.0);
    // One notch down, one up, one down. The odd number matters: a spin box that reacted would go
    // 50, 49, 50, 49 and differ from the start, while one step each way would cancel out.
    for (int delta : {-120, 120, -120}) {
        QWheelEvent wheel(pos, input->mapToGlobal(pos), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(input, &wheel);
        // Ignored, so that delivery goes on to the scroll area around the input.
        QVERIFY(!wheel.isAccepted());
    }
    QCOMPARE(currentValue(input), before);

    // What the ignored event reaches next scrolls the page.
    const int scrollBefore = area.verticalScrollBar()->value();
    // A separate event sent straight to the viewport. A negative delta scrolls down, which raises
    // the scroll bar's value.
    QWheelEvent wheel(QPointF(10, 10), area.viewport()->mapToGlobal(QPointF(10, 10)),
                      QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(area.viewport(), &wheel);
    QVERIFY(area.verticalScrollBar()->value() > scrollBefore);
}

void TestWidgets::doubleClickOnlyWhenClickable_data()
{
    QTest::addColumn<bool>("clickable");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("emitted");
    QTest::newRow("clickable") << true << false << 1;
    // Read-only has no influence. Only the clickable flag decides whether the signal is sent.
    QTest::newRow("clickable read-only") << true << true << 1;
    QTest::newRow("blocked") << false << false << 0;
    QTest::newRow("blocked read-only") << false << true << 0;
}

void TestWidgets::doubleClickOnlyWhenClickable()
{
    QFETCH(bool, clickable);
    QFETCH(bool, readOnly);
    QFETCH(int, emitted);
    CustomDoubleClickLineEdit edit;
    // A new field is clickable until told otherwise, which has to be read before the row's value
    // is set.
    QVERIFY(edit.isClickable());
    edit.setText(QStringLiteral("1200"));
    edit.setReadOnly(readOnly);
    edit.setClickable(clickable);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QSignalSpy spy(&edit, &CustomDoubleClickLineEdit::doubleClickSignal);
    QTest::mouseDClick(&edit, Qt::LeftButton);
    // A double click also contains ordinary presses and releases, so a count of exactly 1 shows
    // that these do not emit as well.
    QCOMPARE(spy.count(), emitted);
    // A single click never opens the editor.
    QTest::mouseClick(&edit, Qt::LeftButton);
    QCOMPARE(spy.count(), emitted);
}

void TestWidgets::tabContainer_data()
{
    QTest::addColumn<bool>("tag");
    QTest::newRow("tab widget") << false;
    QTest::newRow("tag widget") << true;
}

void TestWidgets::tabContainer()
{
    QFETCH(bool, tag);
    // The tag widget derives from the tab widget, so both run through the same checks and are
    // deleted through the base pointer.
    CustomTabWidget *tabs = tag ? new CustomTagWidget : new CustomTabWidget;
    QScopedPointer<CustomTabWidget> owner(tabs);
    // Connected before the first page is added, so that the change from no tab to tab 0 is
    // counted.
    QSignalSpy changed(tabs, &CustomTabWidget::currentChanged);

    auto *connect = new QLabel(QStringLiteral("connect"));
    auto *control = new QLabel(QStringLiteral("control"));
    auto *settings = new QLabel(QStringLiteral("settings"));
    QCOMPARE(tabs->addTab(connect, QString()), 0);
    QCOMPARE(tabs->addTab(control, QString()), 1);
    QCOMPARE(tabs->addTab(settings, QString()), 2);
    // Adding a page twice does not create a second tab for it.
    QCOMPARE(tabs->addTab(control, QStringLiteral("again")), 1);
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(tabs->currentWidget(), static_cast<QWidget *>(connect));
    // Only the first page becomes current by being added. The later ones and the repeated one must
    // not emit again.
    QCOMPARE(changed.count(), 1);

    // The way generated form code names the tabs.
    tabs->setTabText(tabs->indexOf(connect), QStringLiteral("Connect"));
    tabs->setTabText(tabs->indexOf(control), QStringLiteral("Control"));
    tabs->setTabText(tabs->indexOf(settings), QStringLiteral("Settings"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Control"));
    QCOMPARE(tabs->indexOf(nullptr), -1);

    tabs->setCurrentWidget(settings);
    QCOMPARE(tabs->currentIndex(), 2);
    QCOMPARE(tabs->currentWidget(), static_cast<QWidget *>(settings));
    QCOMPARE(changed.last().at(0).toInt(), 2);
    tabs->setCurrentIndex(1);
    QCOMPARE(tabs->currentWidget(), static_cast<QWidget *>(control));

    // Removing a tab keeps the page alive and the remaining tabs matched to their
    // pages.
    QPointer<QLabel> removed(control);
    // Removes the current tab, the harder case, because another one has to take its place.
    // Settings moves from index 2 to index 1 and must bring its page and text along.
    tabs->removeTab(1);
    QVERIFY(removed);
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->widget(1), static_cast<QWidget *>(settings));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Settings"));
    QCOMPARE(tabs->indexOf(control), -1);
    // Does not prescribe which tab becomes current, only that the index and the visible page
    // agree.
    QCOMPARE(tabs->currentWidget(), tabs->widget(tabs->currentIndex()));
    // A removed page is no longer the container's to delete, so the test does it.
    delete control;

    // An index beyond the last tab is ignored and leaves the two remaining tabs alone.
    tabs->removeTab(5);
    QCOMPARE(tabs->count(), 2);
    tabs->setFont(QFont(QStringLiteral("Noto Sans"), 12));
    // The font set on the container has to reach its bar, which draws the tab texts.
    QCOMPARE(tabs->tabBar()->font().pointSize(), 12);
    QCOMPARE(tabs->tabBar()->objectName(),
             tag ? QStringLiteral("veluraTagBar") : QStringLiteral("veluraTabBar"));
}

void TestWidgets::tabMoveKeepsPagesInOrder_data()
{
    tabContainer_data();
}

void TestWidgets::tabMoveKeepsPagesInOrder()
{
    QFETCH(bool, tag);
    CustomTabWidget *tabs = tag ? new CustomTagWidget : new CustomTabWidget;
    QScopedPointer<CustomTabWidget> owner(tabs);
    tabs->setMovable(true);
    QVERIFY(tabs->isMovable());
    QList<QWidget *> pages;
    for (const char *name : {"Motion", "Multi Pos", "Base Control"}) {
        pages.append(new QLabel(QLatin1String(name)));
        tabs->addTab(pages.last(), QLatin1String(name));
    }
    tabs->setCurrentIndex(0);
    tabs->resize(400, 300);
    tabs->show();
    QVERIFY(QTest::qWaitForWindowExposed(tabs));

    // Moves the tab on the bar itself, as dragging does, so the container learns of it only
    // through the bar. Motion, Multi Pos, Base Control becomes Multi Pos, Base Control, Motion.
    tabs->tabBar()->moveTab(0, 2);
    QCOMPARE(tabs->tabText(2), QStringLiteral("Motion"));
    QCOMPARE(tabs->widget(2), pages.at(0));
    QCOMPARE(tabs->widget(0), pages.at(1));
    QCOMPARE(tabs->indexOf(pages.at(0)), 2);
    // The current tab moves along with its page, from 0 to 2, so the user keeps seeing the same
    // page.
    QCOMPARE(tabs->currentIndex(), 2);
    QCOMPARE(tabs->currentWidget(), pages.at(0));
    QVERIFY(pages.at(0)->isVisible());

    // Selecting by number after the move has to use the new order: index 0 is now Multi Pos, the
    // second page created.
    tabs->setCurrentIndex(0);
    QCOMPARE(tabs->currentWidget(), pages.at(1));
    QVERIFY(pages.at(1)->isVisible());
    QVERIFY(!pages.at(0)->isVisible());
}

void TestWidgets::tableModelCentresByDefault()
{
    CustomTableModel model(2, 2);
    // This item has no alignment of its own and gets the model's default. The next one sets its
    // own, which must win over the default. The model owns both items.
    model.setItem(0, 0, new QStandardItem(QStringLiteral("a")));
    auto *left = new QStandardItem(QStringLiteral("b"));
    left->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    model.setItem(0, 1, left);
    QCOMPARE(model.data(model.index(0, 0), Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignCenter));
    QCOMPARE(model.data(model.index(0, 1), Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignLeft | Qt::AlignVCenter));
    QCOMPARE(model.headerData(0, Qt::Vertical, Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignCenter));
    // Roles other than alignment still have to come from the item unchanged.
    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("a"));
}

void TestWidgets::tableViewHouseLook()
{
    CustomTableView view;
    CustomTableModel model(4, 3);
    view.setModel(&model);
    // Called once the model is attached, as buildEverything in the style test does, and the look
    // is checked only after both calls.
    view.initUI();
    QVERIFY(view.alternatingRowColors());
    QCOMPARE(view.selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(view.selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(view.horizontalHeader()->stretchLastSection());
}

void TestWidgets::dockTitleAndThemeColour()
{
    CustomDockWidget dock(QStringLiteral("Monitor"));
    CustomDockTitleBar *bar = dock.dockTitleBar();
    // The dock must really use the custom bar. Otherwise the checks on its label and buttons would
    // concern a widget that nobody sees.
    QCOMPARE(dock.titleBarWidget(), static_cast<QWidget *>(bar));
    QCOMPARE(bar->titleLabel()->text(), QStringLiteral("Monitor"));
    // A title changed after construction has to reach the label as well, not just the one given to
    // the constructor.
    dock.setWindowTitle(QStringLiteral("Console"));
    QCOMPARE(bar->titleLabel()->text(), QStringLiteral("Console"));
    QFont font(QStringLiteral("Noto Sans"), 12);
    dock.setWindowTitleFont(font);
    QCOMPARE(dock.windowTitleFont().pointSize(), 12);

    dock.setFeatures(QDockWidget::DockWidgetClosable);
    // The dock is never shown, so isVisible would be false for both buttons. isVisibleTo tells
    // whether a button would appear along with the dock.
    QVERIFY(bar->closeButton()->isVisibleTo(&dock));
    QVERIFY(!bar->floatButton()->isVisibleTo(&dock));

    dock.setUseThemeColor(true);
    QVERIFY(dock.useThemeColor());
    // The flag set on the dock has to be passed on to its title bar, where it is readable as a
    // property and so can be matched by a style sheet selector.
    QCOMPARE(bar->property("useThemeColor").toBool(), true);

    CustomToolBar toolBar(QStringLiteral("ToolBar"));
    toolBar.setUseThemeColor(true);
    QVERIFY(toolBar.property("useThemeColor").toBool());
    CustomStatusBar status;
    status.setUseThemeColor(true);
    QVERIFY(status.useThemeColor());
}

QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
