// Switches the language of the running window zh_CN -> en_GB -> zh_CN and reads every
// text of every page, tab, dock and dialog: English must hold no Chinese, and Chinese
// must not keep a text that English showed in the same place (names that stay English,
// such as Modbus, units, register addresses and model names, excepted).
#include "app/config/configmanagerdialog.h"
#include "app/config/configmanagerwidget.h"
#include "app/config/importprogressdialog.h"
#include "app/mainwindow.h"
#include "app/pages/multiposteachdialog.h"
#include "app/pages/productmodeldialog.h"
#include "app/pages/valuedialog.h"
#include "comm/failurecause.h"
#include "shell/apptranslator.h"
#include "shell/languagetable.h"
#include "tests/support/appfixture.h"
#include "velura/customtabwidget.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QChartView>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

using TextMap = QMap<QString, QString>;

QString pathOf(const QObject *object, const QObject *root)
{
    QStringList names;
    for (const QObject *o = object; o && o != root->parent(); o = o->parent())
        names.prepend(o->objectName().isEmpty() ? QLatin1String(o->metaObject()->className())
                                                : o->objectName());
    return names.join('/');
}

void collectWidget(QWidget *w, const QString &key, TextMap &texts)
{
    auto put = [&](const QString &what, const QString &text) {
        if (!text.trimmed().isEmpty())
            texts.insert(key + QLatin1Char(':') + what, text);
    };
    put(QStringLiteral("toolTip"), w->toolTip());
    if (w->isWindow() || qobject_cast<QDockWidget *>(w))
        put(QStringLiteral("title"), w->windowTitle());
    if (auto *l = qobject_cast<QLabel *>(w))
        put(QStringLiteral("text"), l->text());
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        put(QStringLiteral("text"), b->text());
    if (auto *g = qobject_cast<QGroupBox *>(w))
        put(QStringLiteral("title"), g->title());
    if (auto *e = qobject_cast<QLineEdit *>(w))
        put(QStringLiteral("placeholder"), e->placeholderText());
    if (auto *s = qobject_cast<QSpinBox *>(w))
        put(QStringLiteral("suffix"), s->suffix());
    if (auto *s = qobject_cast<QDoubleSpinBox *>(w))
        put(QStringLiteral("suffix"), s->suffix());
    if (auto *t = qobject_cast<QTabBar *>(w)) {
        for (int i = 0; i < t->count(); ++i)
            put(QStringLiteral("tab%1").arg(i), t->tabText(i));
    }
    if (auto *c = qobject_cast<QComboBox *>(w)) {
        for (int i = 0; i < c->count(); ++i)
            put(QStringLiteral("item%1").arg(i), c->itemText(i));
    }
    if (auto *v = qobject_cast<QAbstractItemView *>(w); v && v->model()) {
        QAbstractItemModel *m = v->model();
        for (int i = 0; i < m->columnCount(); ++i)
            put(QStringLiteral("column%1").arg(i), m->headerData(i, Qt::Horizontal).toString());
    }
    if (auto *c = qobject_cast<QChartView *>(w); c && c->chart()) {
        const auto axes = c->chart()->axes();
        for (int i = 0; i < axes.size(); ++i)
            put(QStringLiteral("axis%1").arg(i), axes[i]->titleText());
        put(QStringLiteral("chartTitle"), c->chart()->title());
    }
}

void collect(QWidget *root, TextMap &texts)
{
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *w : widgets)
        collectWidget(w, pathOf(w, root), texts);
    for (QAction *a : root->findChildren<QAction *>()) {
        if (!a->text().isEmpty())
            texts.insert(pathOf(a, root) + QStringLiteral(":action"), a->text());
    }
}

bool hasChinese(const QString &text)
{
    static const QRegularExpression cjk(QStringLiteral("[\\x{3000}-\\x{303F}\\x{4E00}-\\x{9FFF}"
                                                       "\\x{FF00}-\\x{FFEF}]"));
    return cjk.match(text).hasMatch();
}

// What is left of a text once the names that stay English in every language are gone.
QString withoutFixedNames(QString text)
{
    static const QRegularExpression fixed(QStringLiteral(
        "<[^>]*>|0x[0-9A-Fa-f]+|\\b(Modbus|RTU|TCP|ROT|IP|ID|CRC|YMODEM|MD5|PID|I/O|SPI|"
        "USB|CAN|ABZ|DCL|QCL|WVL|COM\\d*|Tarvik\\w*|[Kk][pid]|ms|mm|Hz|bps|rpm|r/s|mA|mV|"
        "cfg|bin|md5|Beta|DI\\d*|DO\\d*|IO\\d*|N|E|O|A|V|s|ttyS?\\w*|English)\\b"));
    return text.remove(fixed);
}

bool looksEnglish(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{3,}"));
    return word.match(withoutFixedNames(text)).hasMatch();
}

} // namespace

class TestLanguageSwitch : public QObject
{
    Q_OBJECT

private slots:
    void everyTextFollowsTheLanguage();
    void systemErrorsFollowTheLanguage_data();
    void systemErrorsFollowTheLanguage();

private:
    TextMap snapshot(AppFixture &app, const QString &language);
};

// Shows every tab of every page once (pages build and lay out their texts on demand),
// then reads the window and the dialogs the program opens.
TextMap TestLanguageSwitch::snapshot(AppFixture &app, const QString &language)
{
    AppTranslator::instance()->load(LanguageTable::index(language));
    QCoreApplication::processEvents();
    QWidget *window = app.window();
    // Tabs whose pages hold further tabs are visited before those (pages build
    // themselves when first shown).
    for (int round = 0; round < 2; ++round) {
        for (CustomTabWidget *tabs : window->findChildren<CustomTabWidget *>()) {
            const int current = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                QCoreApplication::processEvents();
            }
            tabs->setCurrentIndex(current);
        }
    }
    QCoreApplication::processEvents();
    TextMap texts;
    collect(window, texts);

    std::vector<std::unique_ptr<QWidget>> dialogs;
    dialogs.emplace_back(std::make_unique<ValueDialog>(window));
    dialogs.emplace_back(std::make_unique<MultiPosTeachDialog>(window));
    dialogs.emplace_back(std::make_unique<ProductModelDialog>(window));
    dialogs.emplace_back(std::make_unique<ConfigManagerDialog>(window));
    for (const auto &dialog : dialogs) {
        dialog->setObjectName(QLatin1String(dialog->metaObject()->className()));
        collect(dialog.get(), texts);
    }
    // The import progress dialog is built once with its panel and kept.
    auto *panel = window->findChild<ConfigManagerWidget *>();
    if (!panel)
        qWarning("no configuration panel");
    else
        collect(panel->progressDialog(), texts);
    return texts;
}

void TestLanguageSwitch::everyTextFollowsTheLanguage()
{
    AppFixture app;
    QVERIFY(app.start());
    app.window()->resize(1366, 768);

    const TextMap chineseFirst = snapshot(app, QStringLiteral("zh_CN"));
    const TextMap english = snapshot(app, QStringLiteral("en_GB"));
    QStringList faults;
    for (auto it = english.cbegin(); it != english.cend(); ++it) {
        // The language list names each language in its own script.
        if (it.key().contains(QLatin1String("cBoxLanguage")))
            continue;
        if (hasChinese(it.value()))
            faults << QStringLiteral("Chinese in English: %1 = %2").arg(it.key(), it.value());
    }
    const TextMap chinese = snapshot(app, QStringLiteral("zh_CN"));
    for (auto it = chinese.cbegin(); it != chinese.cend(); ++it) {
        if (english.value(it.key()) == it.value() && looksEnglish(it.value()))
            faults << QStringLiteral("English in Chinese: %1 = %2").arg(it.key(), it.value());
    }
    // Back in the first language, the window reads as it did at first.
    for (auto it = chineseFirst.cbegin(); it != chineseFirst.cend(); ++it) {
        if (chinese.contains(it.key()) && chinese.value(it.key()) != it.value()
            && !it.key().contains(QLatin1String("statusBar")))
            faults << QStringLiteral("Changed after switching back: %1 = %2 / %3")
                          .arg(it.key(), it.value(), chinese.value(it.key()));
    }
    QVERIFY2(english.size() > 300, qPrintable(QString::number(english.size())));
    // The program's message handler writes to its log; the list goes to the terminal.
    for (const QString &fault : faults)
        std::fprintf(stderr, "%s\n", qPrintable(fault));
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 texts in the wrong language")
                                              .arg(faults.size())));
}

void TestLanguageSwitch::systemErrorsFollowTheLanguage_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("refused") << int(ECONNREFUSED);
    QTest::newRow("reset") << int(ECONNRESET);
    QTest::newRow("host unreachable") << int(EHOSTUNREACH);
    QTest::newRow("network unreachable") << int(ENETUNREACH);
    QTest::newRow("input/output") << int(EIO);
}

// The operating system words its errors in the C library's language; a Chinese window
// shows the known causes in Chinese only.
void TestLanguageSwitch::systemErrorsFollowTheLanguage()
{
    QFETCH(int, code);
    FailureCause cause = FailureCause::fromErrno(code, 1000);
    QCOMPARE(cause.kind, FailureCause::SystemError);
    // What an English C library says, whatever this machine's locale.
    cause.systemText = QStringLiteral("Connection refused by the system");
    AppTranslator::instance()->load(LanguageTable::index(QStringLiteral("zh_CN")));
    const QString chinese = cause.reasonText();
    AppTranslator::instance()->load(LanguageTable::index(QStringLiteral("en_GB")));
    const QString english = cause.reasonText();
    QVERIFY2(!chinese.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))),
             qPrintable(chinese));
    QVERIFY2(!english.isEmpty() && english != chinese, qPrintable(english));
}

QTEST_MAIN(TestLanguageSwitch)
#include "tst_languageswitch.moc"
