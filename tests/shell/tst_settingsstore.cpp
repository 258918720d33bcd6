#include "shell/languagetable.h"
#include "shell/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <unistd.h>

class tst_SettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstStartWritesDefaults();
    void storedLanguageCode_data();
    void storedLanguageCode();
    void settersPersist();
    void valuesThatAreNotNumbers();
    void serialisedVariantsAreDropped();
    void languageTable();
    void firstConstructedIsTheInstance();
    void writability_data();
    void writability();

private:
    static QString readFile(const QString &path);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
};

void tst_SettingsStore::init()
{
    // Each case starts in an empty working directory, as a fresh installation.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void tst_SettingsStore::cleanup()
{
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

QString tst_SettingsStore::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

void tst_SettingsStore::firstStartWritesDefaults()
{
    SettingsStore store;
    QVERIFY(!QFile::exists(QStringLiteral("Settings.ini")));

    // What start-up and the main window read first.
    QCOMPARE(store.language(), 0);
    QCOMPARE(store.bootAnimationFlag(), true);
    QCOMPARE(store.theme(), 0);

    // Written at once, without waiting for an event loop or for the store to go.
    const QString text = readFile(QStringLiteral("Settings.ini"));
    QVERIFY2(text.contains(QStringLiteral("[AppSettings]")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Language=zh_CN")));
    QVERIFY(text.contains(QStringLiteral("BootAnimationFlag=1")));
    QVERIFY(text.contains(QStringLiteral("[AppWindow]")));
    QVERIFY(text.contains(QStringLiteral("Theme=0")));
    QVERIFY(!text.contains(QStringLiteral("RuntimeMode")));

    QCOMPARE(store.runtimeMode(), 0);
    QVERIFY(readFile(QStringLiteral("Settings.ini")).contains(QStringLiteral("RuntimeMode=0")));
}

void tst_SettingsStore::storedLanguageCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("index");

    QTest::newRow("English") << "en_GB" << 1;
    QTest::newRow("Chinese") << "zh_CN" << 0;
    QTest::newRow("other case") << "EN_GB" << 0;
    QTest::newRow("lower case") << "en_gb" << 0;
    QTest::newRow("unknown") << "fr_FR" << 0;
    QTest::newRow("empty") << "" << 0;
}

void tst_SettingsStore::storedLanguageCode()
{
    QFETCH(QString, code);
    QFETCH(int, index);
    {
        QSettings file(QStringLiteral("Settings.ini"), QSettings::IniFormat);
        file.setValue(QStringLiteral("AppSettings/Language"), code);
    }
    SettingsStore store;
    QCOMPARE(store.language(), index);
    // An unknown code is read as the default but left as it is in the file.
    QSettings file(QStringLiteral("Settings.ini"), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("AppSettings/Language")).toString(), code);
}

void tst_SettingsStore::settersPersist()
{
    {
        SettingsStore store;
        store.setLanguage(1);
        store.setBootAnimationFlag(false);
        store.setTheme(5);
        QCOMPARE(store.bootAnimationFlag(), false);

        // A second store on the same file sees the changes while the first still lives.
        SettingsStore other;
        QCOMPARE(other.language(), 1);
        QCOMPARE(other.bootAnimationFlag(), false);
        QCOMPARE(other.theme(), 5);
    }
    QSettings file(QStringLiteral("Settings.ini"), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("AppSettings/Language")).toString(),
             QStringLiteral("en_GB"));
    QCOMPARE(file.value(QStringLiteral("AppSettings/BootAnimationFlag")).toString(),
             QStringLiteral("0"));
    QCOMPARE(file.value(QStringLiteral("AppWindow/Theme")).toString(), QStringLiteral("5"));

    SettingsStore store;
    store.setLanguage(0);
    store.setBootAnimationFlag(true);
    QCOMPARE(store.language(), 0);
    QCOMPARE(store.bootAnimationFlag(), true);
}

void tst_SettingsStore::valuesThatAreNotNumbers()
{
    {
        QSettings file(QStringLiteral("Settings.ini"), QSettings::IniFormat);
        file.setValue(QStringLiteral("AppSettings/BootAnimationFlag"), QStringLiteral("yes"));
        file.setValue(QStringLiteral("AppSettings/RuntimeMode"), QStringLiteral("2"));
        file.setValue(QStringLiteral("AppWindow/Theme"), QStringLiteral("dark"));
    }
    SettingsStore store;
    QCOMPARE(store.bootAnimationFlag(), false);
    QCOMPARE(store.runtimeMode(), 2);
    QCOMPARE(store.theme(), 0);
}

// A value in Qt's serialised-variant form that claims a list of two billion entries: the
// store opens with the defaults for it instead of trying to reserve that list, and keeps
// every other line.
void tst_SettingsStore::serialisedVariantsAreDropped()
{
    {
        QFile file(QStringLiteral("Settings.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[AppSettings]\nLanguage=en_GB\n"
                   "BootAnimationFlag=@Variant(\\0\\0\\0\\t(\\0\\0\\0\\x7f\\0\\0\\0\\x3)\n"
                   "[AppWindow]\nTheme=1\nDockState=@ByteArray(abc)\n");
    }
    SettingsStore store;
    QCOMPARE(store.bootAnimationFlag(), true); // the default
    QCOMPARE(LanguageTable::code(store.language()), QStringLiteral("en_GB"));
    QCOMPARE(store.theme(), 1);
    const QString text = readFile(QStringLiteral("Settings.ini"));
    QVERIFY(!text.contains(QStringLiteral("@Variant(")));
    QVERIFY(text.contains(QStringLiteral("@ByteArray(abc)")));
}

void tst_SettingsStore::languageTable()
{
    QCOMPARE(LanguageTable::count(), 2);
    QCOMPARE(LanguageTable::code(0), QStringLiteral("zh_CN"));
    QCOMPARE(LanguageTable::code(1), QStringLiteral("en_GB"));
    QCOMPARE(LanguageTable::displayName(0), QStringLiteral("中文"));
    QCOMPARE(LanguageTable::displayName(1), QStringLiteral("English"));
    // An index outside the table never names a catalogue that does not exist.
    QCOMPARE(LanguageTable::code(7), QStringLiteral("zh_CN"));
    QCOMPARE(LanguageTable::code(-1), QStringLiteral("zh_CN"));

    SettingsStore store;
    store.setLanguage(7);
    QCOMPARE(store.language(), 0);
    QSettings file(QStringLiteral("Settings.ini"), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("AppSettings/Language")).toString(),
             QStringLiteral("zh_CN"));
}

void tst_SettingsStore::firstConstructedIsTheInstance()
{
    auto first = std::make_unique<SettingsStore>();
    SettingsStore second;
    QCOMPARE(SettingsStore::instance(), first.get());
    QVERIFY(SettingsStore::instance()->settings() != second.settings());
    QCOMPARE(QFileInfo(first->settings()->fileName()).fileName(), QStringLiteral("Settings.ini"));
    QCOMPARE(QFileInfo(first->settings()->fileName()).absolutePath(),
             QFileInfo(m_dir->path()).canonicalFilePath());
    QCOMPARE(first->settings()->format(), QSettings::IniFormat);
    first.reset();
    // A destroyed first store is not handed out; a new one takes its place.
    SettingsStore *created = SettingsStore::instance();
    QVERIFY(created != nullptr);
    QVERIFY(created != &second);
    QCOMPARE(SettingsStore::instance(), created);
}

void tst_SettingsStore::writability_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<bool>("writable");

    QTest::newRow("empty folder") << "fresh" << true;
    QTest::newRow("existing file") << "existing" << true;
    QTest::newRow("under a regular file") << "under-file" << false;
    QTest::newRow("folder without write permission") << "read-only" << false;
    QTest::newRow("file without write permission") << "read-only-file" << false;
}

void tst_SettingsStore::writability()
{
    QFETCH(QString, place);
    QFETCH(bool, writable);

    const bool privileged = ::geteuid() == 0;
    QString path = QDir::current().filePath(QStringLiteral("Settings.ini"));
    if (place == QLatin1String("existing")) {
        QSettings(path, QSettings::IniFormat).setValue(QStringLiteral("AppWindow/Theme"), 1);
    } else if (place == QLatin1String("under-file")) {
        QFile blocker(QStringLiteral("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        path = QDir::current().filePath(QStringLiteral("blocker/Settings.ini"));
    } else if (place == QLatin1String("read-only")) {
        if (privileged)
            QSKIP("Permission bits do not stop an administrator account");
        QVERIFY(QDir().mkdir(QStringLiteral("locked")));
        QVERIFY(QFile::setPermissions(QStringLiteral("locked"),
                                      QFile::ReadOwner | QFile::ExeOwner));
        path = QDir::current().filePath(QStringLiteral("locked/Settings.ini"));
    } else if (place == QLatin1String("read-only-file")) {
        if (privileged)
            QSKIP("Permission bits do not stop an administrator account");
        QSettings(path, QSettings::IniFormat).setValue(QStringLiteral("AppWindow/Theme"), 1);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    }

    {
        SettingsStore store(path);
        QCOMPARE(store.isWritable(), writable);
        // Reads still work; a store that cannot save still hands out defaults.
        QCOMPARE(store.language(), 0);
        store.setTheme(1);
        QCOMPARE(store.theme(), 1);
    }
    // The check leaves nothing behind but the settings file itself.
    const QDir folder(QFileInfo(path).absolutePath());
    const QStringList leftovers =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : leftovers)
        QVERIFY2(name == QLatin1String("Settings.ini") || name == QLatin1String("blocker"),
                 qPrintable(name));

    QFile::setPermissions(QStringLiteral("locked"), QFile::ReadOwner | QFile::WriteOwner
                                                        | QFile::ExeOwner);
}

QTEST_GUILESS_MAIN(tst_SettingsStore)
#include "tst_settingsstore.moc"
