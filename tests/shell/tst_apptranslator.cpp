/*
 * Switches the program between Chinese and English and compares the texts that come back from its
 * own warning, from the two libraries and from Qt. A test builds an AppTranslator, calls load()
 * with a language index and only then asks for the texts, because a QString fetched earlier keeps
 * its old language. Each test runs in a fresh temporary working directory that init() enters and
 * cleanup() leaves. The remaining tests cover the embedded catalogue files, the language kept by
 * SettingsStore and the rule for which object instance() returns.
 */
#include "comm/communicationinterface.h"
#include "shell/apptranslator.h"
#include "shell/languagetable.h"
#include "shell/settingsstore.h"
#include "shell/settingswarning.h"
#include "velura/framelessbar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class tst_AppTranslator : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cataloguesAreEmbedded_data();
    void cataloguesAreEmbedded();
    void switchingChangesTexts_data();
    void switchingChangesTexts();
    void switchingBackAndForth();
    void storedLanguageAtStart();
    void firstConstructedIsTheInstance();

private:
    static QString corvaneText()
    {
        return CommunicationInterface::errorString(ICommunication::NoError);
    }
    static QString veluraText()
    {
        // Through the class, so the test loads the widget library as the program does.
        return FramelessBar::tr("Minimize");
    }
    // translate() hands back the source text when no installed catalogue has an entry, so "Cancel"
    // stands both for English and for a missing translation.
    static QString qtText() { return QCoreApplication::translate("QPlatformTheme", "Cancel"); }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
};

void tst_AppTranslator::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_previousDir = QDir::currentPath();
    // If a check in init() fails, Qt Test skips the test function, so no test runs in the
    // directory the program was started from.
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void tst_AppTranslator::cleanup()
{
    // Leave the directory before deleting it, since Windows refuses to remove a current directory.
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

void tst_AppTranslator::cataloguesAreEmbedded_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("zh_CN") << "zh_CN";
    QTest::newRow("en_GB") << "en_GB";
}

void tst_AppTranslator::cataloguesAreEmbedded()
{
    QFETCH(QString, code);
    // The leading ":/" of the path names a Qt resource, so QFile::exists() succeeds only for a
    // catalogue built into the binary. For zh_CN and corvane the path ends in zh_CN_corvane.qm.
    for (const char *module : {"TarvikController", "velura", "corvane"}) {
        const QString path = AppTranslator::cataloguePath(code, QString::fromLatin1(module));
        QCOMPARE(path, QStringLiteral(":/translations/Resource/translations/%1_%2.qm")
                           .arg(code, QString::fromLatin1(module)));
        QVERIFY2(QFile::exists(path), qPrintable(path));
    }
}

void tst_AppTranslator::switchingChangesTexts_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("informative");
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("widgets");
    QTest::addColumn<QString>("qt");

    QTest::newRow("Chinese") << 0 << "警告" << "本程序需要管理员权限"
                             << "请右键单击，以管理员身份运行" << "无错误发生。" << "最小化"
                             << "取消";
    QTest::newRow("English") << 1 << "Warning"
                             << "This program requires administrator privileges"
                             << "Please right click to run as administrator"
                             << "No error occurred." << "Minimize" << "Cancel";
}

void tst_AppTranslator::switchingChangesTexts()
{
    QFETCH(int, index);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, informative);
    QFETCH(QString, library);
    QFETCH(QString, widgets);
    QFETCH(QString, qt);

    AppTranslator translator;
    // The spy counts only signals emitted after it is built, so it has to exist before load().
    QSignalSpy spy(&translator, &AppTranslator::languageChanged);
    translator.load(index);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(translator.currentIndex(), index);

    QCOMPARE(SettingsWarning::title(), title);
    QCOMPARE(SettingsWarning::text(), text);
    QCOMPARE(SettingsWarning::informativeText(), informative);
    QCOMPARE(corvaneText(), library);
    QCOMPARE(veluraText(), widgets);
    // With index 0, an untranslated "Cancel" means Qt's catalogue was not found, and the message
    // says so instead of showing a bare mismatch. With index 1 the same text is the right answer.
    if (index == 0 && qtText() == QLatin1String("Cancel"))
        QFAIL("Qt's own Chinese catalogue is not installed (qt6-translations-l10n)");
    QCOMPARE(qtText(), qt);
}

void tst_AppTranslator::switchingBackAndForth()
{
    AppTranslator translator;
    QSignalSpy spy(&translator, &AppTranslator::languageChanged);
    // Going round more than once shows that a language can return after it has been replaced.
    // Three rounds of two loads make the six signals expected at the end.
    for (int round = 0; round < 3; ++round) {
        translator.load(0);
        QCOMPARE(SettingsWarning::title(), QStringLiteral("警告"));
        QCOMPARE(corvaneText(), QStringLiteral("无错误发生。"));
        QCOMPARE(veluraText(), QStringLiteral("最小化"));
        translator.load(1);
        // The English catalogues replace the Chinese ones rather than sitting
        // behind them.
        QCOMPARE(SettingsWarning::title(), QStringLiteral("Warning"));
        QCOMPARE(corvaneText(), QStringLiteral("No error occurred."));
        QCOMPARE(veluraText(), QStringLiteral("Minimize"));
        QCOMPARE(qtText(), QStringLiteral("Cancel"));
    }
    QCOMPARE(spy.count(), 6);
}

void tst_AppTranslator::storedLanguageAtStart()
{
    // Start-up loads the stored language before any window exists.
    {
        // The inner block destroys this store and translator before the second pair is built, so
        // the index 1 read below has to come from what was saved. A fresh directory starts with
        // index 0, Chinese.
        SettingsStore store;
        QCOMPARE(store.language(), 0);
        AppTranslator translator;
        translator.load(store.language());
        QCOMPARE(SettingsWarning::title(), QStringLiteral("警告"));
        store.setLanguage(1);
    }
    SettingsStore store;
    AppTranslator translator;
    translator.load(store.language());
    QCOMPARE(SettingsWarning::title(), QStringLiteral("Warning"));
}

void tst_AppTranslator::firstConstructedIsTheInstance()
{
    auto first = std::make_unique<AppTranslator>();
    AppTranslator second;
    QCOMPARE(AppTranslator::instance(), first.get());
    QVERIFY(AppTranslator::instance() != &second);
    // The role does not pass to the object that is still alive: instance() has to return something
    // that is neither null nor second.
    first.reset();
    QVERIFY(AppTranslator::instance() != nullptr);
    QVERIFY(AppTranslator::instance() != &second);
}

QTEST_GUILESS_MAIN(tst_AppTranslator)
#include "tst_apptranslator.moc"
