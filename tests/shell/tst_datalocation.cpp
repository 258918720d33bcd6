#include "shell/datalocation.h"
#include "shell/messagehandler.h"
#include "shell/productdatabase.h"
#include "shell/settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

// Where Settings.ini, database/ and log/ go: the choice from given facts (so that a
// read-only folder can be stood in for even as root, who may write everywhere), the
// facts read from real folders, and the program's own choice in the build tree.
class tst_DataLocation : public QObject
{
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
    void relativeOverrideIsMadeAbsolute();
    void writableFolder();
    void factsOfRealFolders();
    void environment();
    void buildTreeRunsInPlace();
};

void tst_DataLocation::choice_data()
{
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("override");
    QTest::addColumn<QString>("folder"); // empty: in place
    QTest::addColumn<QString>("logRoot");

    const QString mine = QStringLiteral("/home/ann/.local/share/TarvikController");
    QTest::newRow("build tree") << true << false << QString() << QString()
                                << QStringLiteral("/src/build/app");
    QTest::newRow("read-only folder") << false << false << QString() << mine << mine;
    // root can write into /usr/bin: still an installation, not the program's folder.
    QTest::newRow("installed, writable") << true << true << QString() << mine << mine;
    QTest::newRow("installed, read-only") << false << true << QString() << mine << mine;
    QTest::newRow("override in place") << true << false << QStringLiteral("/srv/tarvik/")
                                       << QStringLiteral("/srv/tarvik")
                                       << QStringLiteral("/srv/tarvik");
    QTest::newRow("override installed") << false << true << QStringLiteral("/srv/t")
                                        << QStringLiteral("/srv/t") << QStringLiteral("/srv/t");
}

void tst_DataLocation::choice()
{
    QFETCH(bool, writable);
    QFETCH(bool, installed);
    QFETCH(QString, override);
    QFETCH(QString, folder);
    QFETCH(QString, logRoot);

    DataLocation::Facts facts;
    facts.programFolder = QStringLiteral("/src/build/app");
    facts.programFolderWritable = writable;
    facts.installed = installed;
    facts.homeOverride = override;
    facts.userDataFolder = QStringLiteral("/home/ann/.local/share");
    const DataLocation location = DataLocation::choose(facts);

    QCOMPARE(location.inUserFolder(), !folder.isEmpty());
    QCOMPARE(location.folder(), folder);
    QCOMPARE(location.logRoot(), logRoot);
    if (folder.isEmpty()) {
        // In place the names stay relative, so they follow the working directory.
        QCOMPARE(location.filePath(QStringLiteral("Settings.ini")),
                 QStringLiteral("Settings.ini"));
        QCOMPARE(location.filePath(QStringLiteral("./database")),
                 QStringLiteral("./database"));
    } else {
        QCOMPARE(location.filePath(QStringLiteral("Settings.ini")),
                 folder + QStringLiteral("/Settings.ini"));
        QCOMPARE(location.filePath(QStringLiteral("./database")),
                 folder + QStringLiteral("/database"));
    }
}

void tst_DataLocation::relativeOverrideIsMadeAbsolute()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    DataLocation::Facts facts;
    facts.programFolderWritable = true;
    facts.homeOverride = QStringLiteral("sub/../files");
    const DataLocation location = DataLocation::choose(facts);
    QDir::setCurrent(previous);
    // Fixed when chosen: a later change of the working directory moves nothing.
    QCOMPARE(location.folder(), QDir(dir.path()).canonicalPath() + QStringLiteral("/files"));
}

void tst_DataLocation::writableFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(DataLocation::isWritableFolder(dir.path()));
    // The try leaves nothing behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());

    QVERIFY(!DataLocation::isWritableFolder(dir.filePath(QStringLiteral("missing"))));
    QFile file(dir.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(!DataLocation::isWritableFolder(file.fileName()));
    // A folder nobody can create files in, root included.
    QVERIFY(QFileInfo(QStringLiteral("/proc/self")).isDir());
    QVERIFY(!DataLocation::isWritableFolder(QStringLiteral("/proc/self")));
}

void tst_DataLocation::factsOfRealFolders()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString tree = dir.filePath(QStringLiteral("build/app"));
    const QString bin = dir.filePath(QStringLiteral("usr/bin"));
    QVERIFY(QDir().mkpath(tree));
    QVERIFY(QDir().mkpath(bin));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("usr/lib/tarvik-controller"))));

    const DataLocation::Facts built = DataLocation::facts(tree);
    QCOMPARE(built.programFolder, tree);
    QVERIFY(built.programFolderWritable);
    QVERIFY(!built.installed);

    const DataLocation::Facts installed = DataLocation::facts(bin);
    QVERIFY(installed.installed);
    QVERIFY(!installed.programFolderWritable);
    // Not even tried: an installation's folder gets nothing written, by root neither.
    QCOMPARE(QDir(bin).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

void tst_DataLocation::environment()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    const bool hadData = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
    qputenv("TARVIK_HOME", QByteArrayLiteral("/srv/tarvik"));
    const DataLocation::Facts facts = DataLocation::facts(dir.path());
    qunsetenv("TARVIK_HOME");
    const DataLocation::Facts unset = DataLocation::facts(dir.path());
    if (hadData)
        qputenv("XDG_DATA_HOME", oldData);
    else
        qunsetenv("XDG_DATA_HOME");

    QCOMPARE(facts.homeOverride, QStringLiteral("/srv/tarvik"));
    QCOMPARE(facts.userDataFolder, dir.path());
    QCOMPARE(unset.homeOverride, QString());
}

void tst_DataLocation::buildTreeRunsInPlace()
{
    // The test program lies in the build tree, and every user of the paths asks the
    // same choice: in place, as before.
    const DataLocation location = DataLocation::current();
    QVERIFY(!location.inUserFolder());
    QCOMPARE(location.logRoot(), QCoreApplication::applicationDirPath());
    QCOMPARE(SettingsStore::defaultPath(), QStringLiteral("Settings.ini"));
    QCOMPARE(ProductDatabase::filePath(), QStringLiteral("./database/database.db"));
    MessageLog::setLogRoot(QString());
    QCOMPARE(MessageLog::logRoot(), QCoreApplication::applicationDirPath());
}

QTEST_GUILESS_MAIN(tst_DataLocation)
#include "tst_datalocation.moc"
