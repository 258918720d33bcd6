// Every text the window shows is whole at 1280 x 720, in English and in Chinese: the
// labels, buttons, check boxes, combo box entries, group box titles, tab titles and
// table headers of each page and dock are at least as wide as their text.
#include "app/mainwindow.h"
#include "shell/apptranslator.h"
#include "shell/languagetable.h"
#include "tests/support/appfixture.h"
#include "velura/customtabwidget.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

namespace {

// Makes page the shown one of every stack, tab widget and dock it sits in.
void reveal(QWidget *page)
{
    for (QWidget *w = page; w && w->parentWidget(); w = w->parentWidget()) {
        if (auto *dock = qobject_cast<QDockWidget *>(w))
            dock->raise();
        auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
        if (!stack)
            continue;
        stack->setCurrentWidget(w);
        for (QWidget *p = stack->parentWidget(); p; p = p->parentWidget()) {
            if (auto *tabs = qobject_cast<QTabWidget *>(p)) {
                tabs->setCurrentWidget(w);
                break;
            }
            if (auto *tabs = qobject_cast<CustomTabWidget *>(p)) {
                tabs->setCurrentWidget(w);
                break;
            }
        }
    }
}

bool shown(QWidget *w, QWidget *top)
{
    return w->isVisibleTo(top) && w->width() > 0;
}

int advance(const QWidget *w, const QString &text)
{
    // Mnemonics are not drawn.
    QString plain = text;
    plain.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return w->fontMetrics().horizontalAdvance(plain);
}

// "objectName: text (needs N, has M)" for every text of the page that is cut.
QStringList cutTexts(QWidget *top)
{
    QStringList cut;
    auto report = [&cut](const QWidget *w, const QString &text, int need, int have) {
        if (need > have)
            cut << QStringLiteral("%1 \"%2\" needs %3, has %4")
                       .arg(w->objectName(), text)
                       .arg(need)
                       .arg(have);
    };
    for (QWidget *w : top->findChildren<QWidget *>()) {
        if (!shown(w, top))
            continue;
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText
                || Qt::mightBeRichText(label->text()) || label->text().contains('\n'))
                continue;
            report(label, label->text(), advance(label, label->text()),
                   label->contentsRect().width() - 2 * label->margin());
        } else if (auto *check = qobject_cast<QCheckBox *>(w)) {
            const int indicator = check->style()->pixelMetric(QStyle::PM_IndicatorWidth,
                                                              nullptr, check)
                                  + check->style()->pixelMetric(
                                      QStyle::PM_CheckBoxLabelSpacing, nullptr, check);
            if (!check->text().isEmpty())
                report(check, check->text(), advance(check, check->text()) + indicator,
                       check->width());
        } else if (auto *radio = qobject_cast<QRadioButton *>(w)) {
            const int indicator = radio->style()->pixelMetric(
                                      QStyle::PM_ExclusiveIndicatorWidth, nullptr, radio)
                                  + radio->style()->pixelMetric(
                                      QStyle::PM_RadioButtonLabelSpacing, nullptr, radio);
            if (!radio->text().isEmpty())
                report(radio, radio->text(), advance(radio, radio->text()) + indicator,
                       radio->width());
        } else if (auto *button = qobject_cast<QPushButton *>(w)) {
            if (button->text().isEmpty())
                continue;
            const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            report(button, button->text(), advance(button, button->text()) + icon,
                   button->contentsRect().width());
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            if (combo->isEditable())
                continue;
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = false;
            const QRect field = combo->style()->subControlRect(
                QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
            for (int i = 0; i < combo->count(); ++i)
                report(combo, combo->itemText(i), advance(combo, combo->itemText(i)),
                       field.width());
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            if (!group->title().isEmpty())
                report(group, group->title(), advance(group, group->title()), group->width());
        } else if (auto *bar = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < bar->count(); ++i) {
                if (bar->isTabVisible(i))
                    report(bar, bar->tabText(i), advance(bar, bar->tabText(i)),
                           bar->tabRect(i).width());
            }
        } else if (auto *header = qobject_cast<QHeaderView *>(w)) {
            if (header->orientation() != Qt::Horizontal || !header->model())
                continue;
            for (int i = 0; i < header->count(); ++i) {
                if (header->isSectionHidden(i))
                    continue;
                const QString text =
                    header->model()->headerData(i, Qt::Horizontal).toString();
                if (text.isEmpty() || text.contains('\n'))
                    continue;
                const int margins =
                    2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
                report(header, text, advance(header, text) + margins, header->sectionSize(i));
            }
        }
    }
    return cut;
}

} // namespace

class TestTextFit : public QObject
{
    Q_OBJECT

private slots:
    void wholeTexts_data();
    void wholeTexts();
};

void TestTextFit::wholeTexts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("page");
    const QStringList pages{"siderWidget",      "tabConnect",       "tabMotion",
                            "tabMultiPos",      "tabAdvanced",      "tabBaseControl",
                            "tabDigitalIO",     "tabMotorBase",     "tabAlarmSettings",
                            "tabPIDGain",       "tabCurvePlan",     "tabZeroFunc",
                            "tabCommuni",       "tabSystem",        "tabAbout",
                            "monitorDockWidget", "consoleDockWidget", "trafficView",
                            "recorderPanel"};
    for (const char *language : {"en_GB", "zh_CN"}) {
        for (const QString &page : pages)
            QTest::addRow("%s %s", language, qPrintable(page)) << QString(language) << page;
    }
}

void TestTextFit::wholeTexts()
{
    QFETCH(QString, language);
    QFETCH(QString, page);
    AppFixture app;
    QVERIFY(app.start());
    // Shown first in the other language: widgets sized for its texts must follow the
    // switch.
    AppTranslator::instance()->load(LanguageTable::index(
        language == QLatin1String("en_GB") ? QStringLiteral("zh_CN") : QStringLiteral("en_GB")));
    QCoreApplication::processEvents();
    AppTranslator::instance()->load(LanguageTable::index(language));
    QWidget *window = app.window();
    window->resize(1280, 720);
    QTRY_COMPARE(window->size(), QSize(1280, 720));
    // The page itself, not a placeholder of the same name (the settings page keeps
    // plain widgets for the regions shown elsewhere).
    QWidget *shownPage = nullptr;
    for (QWidget *w : reinterpret_cast<QWidget *>(app.window())->findChildren<QWidget *>(page)) {
        if (!shownPage || qstrcmp(w->metaObject()->className(), "QWidget") != 0)
            shownPage = w;
    }
    QVERIFY(shownPage);
    reveal(shownPage);
    QTRY_VERIFY(shownPage->isVisible());
    // Layouts settle after the language switch and the page change.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    const QStringList cut = cutTexts(shownPage);
    AppTranslator::instance()->load(LanguageTable::index(QStringLiteral("en_GB")));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("\n"))));
}

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
