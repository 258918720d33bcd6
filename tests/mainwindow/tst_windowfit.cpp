// The window on a 1280 x 720 screen, in both languages: it fits, its status bar is on
// screen, and every control of the side panel is whole and apart from the others
// (the panel scrolls instead of squeezing them together).
#include "app/mainwindow.h"
#include "shell/apptranslator.h"
#include "shell/languagetable.h"
#include "tests/support/appfixture.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QtTest>

namespace {

// The rectangle keeps the widget's full size, so a widget cut off by a parent still reports its
// whole area here. mapTo requires `ancestor` to be a real parent of `w`.
QRect rectIn(QWidget *w, QWidget *ancestor)
{
    return QRect(w->mapTo(ancestor, QPoint(0, 0)), w->size());
}

// Containers are left out on purpose: a group box always overlaps its own children and would be
// reported for it. The casts also accept subclasses, while the class name comparison matches
// exactly "CustomLED" and needs no header for it.
bool isControl(QWidget *w)
{
    return qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w)
        || qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w)
        || QByteArray(w->metaObject()->className()) == "CustomLED";
}

// The part of `w` that its ancestors up to `top` leave visible.
QRect visiblePart(QWidget *w, QWidget *top)
{
    QRect visible = rectIn(w, top);
    // The walk stops before `top`, so the rectangle of `top` itself does not clip. With the panel
    // as `top`, a control scrolled out of the viewport still counts as whole.
    for (QWidget *p = w->parentWidget(); p && p != top; p = p->parentWidget())
        visible &= rectIn(p, top);
    return visible;
}

} // namespace

class TestWindowFit : public QObject
{
    Q_OBJECT

private slots:
    void sidePanelAt1280x720_data();
    void sidePanelAt1280x720();
};

// Each row starts its own AppFixture, so a language left loaded by one row is set again at the
// start of the next.
void TestWindowFit::sidePanelAt1280x720_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("zh_CN") << QStringLiteral("zh_CN");
    QTest::newRow("en_GB") << QStringLiteral("en_GB");
}

void TestWindowFit::sidePanelAt1280x720()
{
    QFETCH(QString, language);
    AppFixture app;
    QVERIFY(app.start());
    // The language is loaded before anything is measured, because text lengths drive the size
    // hints.
    AppTranslator::instance()->load(LanguageTable::index(language));
    QWidget *window = app.window();
    window->resize(1280, 720);
    // A resize can take effect only after events are handled, so the size is polled instead of
    // read once.
    QTRY_COMPARE(window->size(), QSize(1280, 720));
    QVERIFY2(window->minimumSizeHint().height() <= 720,
             qPrintable(QString::number(window->minimumSizeHint().height())));

    auto *status = app.findPage<QStatusBar *>(QStringLiteral("statusBar"));
    QVERIFY(status->isVisible());
    // isVisible() stays true for a bar pushed below the window's bottom edge; the rectangle test
    // catches that case.
    QVERIFY(window->rect().contains(rectIn(status, window)));

    // The monitor dock gives room to the pages when made small.
    auto *monitor = app.findPage<QDockWidget *>(QStringLiteral("monitorDockWidget"));
    QVERIFY2(monitor->minimumSizeHint().height() <= 160,
             qPrintable(QString::number(monitor->minimumSizeHint().height())));

    auto *scroll = app.findPage<QScrollArea *>(QStringLiteral("siderScrollArea"));
    QVERIFY(scroll);
    QWidget *panel = scroll->widget();
    QCOMPARE(panel->objectName(), QStringLiteral("siderWidget"));
    QTRY_VERIFY(panel->isVisible());
    // Pending layout events are handled first, so the geometry read below is settled.
    QCoreApplication::processEvents();

    QList<QWidget *> controls;
    // A spin box contains a line edit of its own, which is a control too. Without this filter the
    // pair would be reported as overlapping.
    auto insideControl = [panel](QWidget *w) {
        for (QWidget *p = w->parentWidget(); p && p != panel; p = p->parentWidget()) {
            if (isControl(p))
                return true;
        }
        return false;
    };
    for (QWidget *w : panel->findChildren<QWidget *>()) {
        if (isControl(w) && w->isVisibleTo(window) && !insideControl(w))
            controls << w;
    }
    // An empty or nearly empty list would let the loops below pass without checking anything.
    QVERIFY(controls.size() > 30);
    // Faults are collected rather than asserted one by one, so a single run names every bad
    // control.
    QStringList faults;
    for (QWidget *w : controls) {
        const QRect whole = rectIn(w, panel);
        if (visiblePart(w, panel) != whole)
            faults << QStringLiteral("%1 clipped").arg(w->objectName());
        // A control with a fixed smaller size is held to that size: a hint of 80 x 24 with a
        // maximum width of 60 asks for 60 x 24.
        const QSize need = w->minimumSizeHint().boundedTo(w->maximumSize());
        if (w->width() < need.width() || w->height() < need.height())
            faults << QStringLiteral("%1 squeezed: %2x%3 < %4x%5")
                          .arg(w->objectName())
                          .arg(w->width())
                          .arg(w->height())
                          .arg(need.width())
                          .arg(need.height());
        if (auto *label = qobject_cast<QLabel *>(w);
            label && label->width() < label->sizeHint().width())
            faults << QStringLiteral("%1 text cut").arg(w->objectName());
    }
    // Starting `j` at i + 1 visits each pair once and never compares a control with itself.
    // Rectangles that merely touch do not intersect.
    for (int i = 0; i < controls.size(); ++i) {
        for (int j = i + 1; j < controls.size(); ++j) {
            if (rectIn(controls[i], panel).intersects(rectIn(controls[j], panel)))
                faults << QStringLiteral("%1 overlaps %2")
                              .arg(controls[i]->objectName(), controls[j]->objectName());
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // Whatever does not fit is reached by scrolling.
    if (panel->height() > scroll->viewport()->height())
        QVERIFY(scroll->verticalScrollBar()->isVisible());

    // The panel keeps its width in the other language.
    const int width = scroll->width();
    const QString other = language == QLatin1String("zh_CN") ? QStringLiteral("en_GB")
                                                             : QStringLiteral("zh_CN");
    AppTranslator::instance()->load(LanguageTable::index(other));
    // New texts change size hints and post layout events; the second pass picks up what was posted
    // during the first.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(scroll->width(), width);
}

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
