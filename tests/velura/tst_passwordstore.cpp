// The administrator password record: key derivation against independently computed
// PBKDF2-HMAC-SHA256 values, what lands in the settings file, and how damaged or
// hostile records are treated.

#include "velura/passwordstore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Checks the password store from the bare key derivation up to the file it writes. Each data
// function fills a table, and the function of the same name runs once per row. The tests that name
// a settings file use different names in one shared temporary directory, and the stores work on
// settings objects that live on the test's own stack. What was stored is judged by reading it
// back, through QSettings or as raw bytes, and by what verify answers.
class TestPasswordStore : public QObject
{
    Q_OBJECT

private slots:
    void derivesKnownKeys_data();
    void derivesKnownKeys();
    void storesOnlySaltedHash();
    void verifiesEntries_data();
    void verifiesEntries();
    void rejectsDamagedRecords_data();
    void rejectsDamagedRecords();
    void refusesEmptyOrUnwritable();
    void defaultsToApplicationSettingsNotWorkingDirectory();

private:
    // Lives as long as the test object, so a file written in one row is still there in the next. A
    // new test needs a file name of its own here, or it would start with another test's record.
    QTemporaryDir m_dir;
};

void TestPasswordStore::derivesKnownKeys_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<QByteArray>("expectedHex");

    // Reference values from Python's hashlib.pbkdf2_hmac.
    QTest::newRow("one round") << QByteArray("password") << QByteArray("salt") << 1
        << QByteArray("120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    // In PBKDF2 the second round is XORed onto the first, so this row catches a loop that runs
    // once too few or once too many, which a single round cannot show.
    QTest::newRow("two rounds") << QByteArray("password") << QByteArray("salt") << 2
        << QByteArray("ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
    QTest::newRow("4096 rounds") << QByteArray("password") << QByteArray("salt") << 4096
        << QByteArray("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    // The 80 hex digits ask for 40 bytes, but one SHA-256 block gives only 32. The derivation has
    // to compute a second block and keep its first 8 bytes.
    QTest::newRow("two blocks")
        << QByteArray("passwordPASSWORDpassword")
        << QByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt") << 4096
        << QByteArray("348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c"
                      "7dac47e9");
    // The explicit lengths 9 and 5 keep the zero bytes in the data. Built from the literals alone,
    // the arrays would end at "pass" and "sa". The 32 hex digits ask for 16 bytes, half a block.
    QTest::newRow("embedded zero bytes") << QByteArray("pass\0word", 9)
        << QByteArray("sa\0lt", 5) << 4096 << QByteArray("89b69d0516f829893c696226650a8687");
    // The eight letters become ten bytes in UTF-8, because ä and ö take two each. The round count
    // equals the lowest one that storesOnlySaltedHash accepts in a stored record.
    QTest::newRow("utf-8, production rounds") << QStringLiteral("pässwörd").toUtf8()
        << QByteArray("salt") << 100000
        << QByteArray("bd241dd6ca84c7603873d8170d6bd07f415f2d9ae5c4bf3897a20d8939882bbb");
}

void TestPasswordStore::derivesKnownKeys()
{
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QFETCH(QByteArray, expectedHex);
    // Two hex digits stand for one byte, so a row chooses its key length through the expected
    // value alone: 64 digits ask for 32 bytes.
    const int length = static_cast<int>(expectedHex.size() / 2);
    QCOMPARE(PasswordStore::pbkdf2Sha256(password, salt, iterations, length).toHex(),
             expectedHex);
}

void TestPasswordStore::storesOnlySaltedHash()
{
    const QString path = m_dir.filePath(QStringLiteral("hash.ini"));
    const QString secret = QStringLiteral("Gr1pper-Admin");
    QString firstRecord;
    {
        // The inner scope destroys the store and then the settings, which writes pending changes
        // to disk before the file is opened below.
        QSettings settings(path, QSettings::IniFormat);
        PasswordStore store(&settings);
        QVERIFY(!store.hasPassword());
        QVERIFY(store.setPassword(secret));
        QVERIFY(store.hasPassword());
        firstRecord = settings.value(PasswordStore::settingsKey()).toString();
    }

    // The raw bytes are searched instead of the parsed values, so the password would be found
    // under whatever key it had been written.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QVERIFY(content.contains("[AppSettings]"));
    QVERIFY(content.contains("AdminPasswordHash="));
    QVERIFY(!content.contains(secret.toUtf8()));
    QVERIFY(!content.contains(secret.toUtf8().toBase64()));

    // A record has the form scheme$iterations$salt$key, with salt and key in Base64. The Base64
    // alphabet has no '$', so the split gives exactly four parts.
    const QStringList parts = firstRecord.split(QLatin1Char('$'));
    QCOMPARE(parts.size(), 4);
    QCOMPARE(parts.at(0), QStringLiteral("pbkdf2-sha256"));
    // Only a lower bound is checked, so the round count can be raised without changing this test.
    QVERIFY(parts.at(1).toInt() >= 100000);
    QCOMPARE(QByteArray::fromBase64(parts.at(2).toLatin1()).size(), PasswordStore::SaltLength);
    QCOMPARE(QByteArray::fromBase64(parts.at(3).toLatin1()).size(), PasswordStore::KeyLength);

    // The same password stored again gets a fresh salt, so equal passwords do not
    // give equal records.
    QSettings other(m_dir.filePath(QStringLiteral("hash2.ini")), QSettings::IniFormat);
    PasswordStore second(&other);
    QVERIFY(second.setPassword(secret));
    QVERIFY(other.value(PasswordStore::settingsKey()).toString() != firstRecord);
}

void TestPasswordStore::verifiesEntries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("correct") << QStringLiteral("Gr1pper-Admin") << true;
    QTest::newRow("wrong") << QStringLiteral("gr1pper-admin") << false;
    QTest::newRow("prefix") << QStringLiteral("Gr1pper") << false;
    // One trailing space must be enough to fail, so the entry may not be trimmed before it is
    // checked.
    QTest::newRow("longer") << QStringLiteral("Gr1pper-Admin ") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestPasswordStore::verifiesEntries()
{
    QFETCH(QString, entry);
    QFETCH(bool, accepted);
    QSettings settings(m_dir.filePath(QStringLiteral("verify.ini")), QSettings::IniFormat);
    PasswordStore store(&settings);
    // Only the first row finds no record and sets the password. Later rows check against the
    // record that is already in verify.ini.
    if (!store.hasPassword())
        QVERIFY(store.setPassword(QStringLiteral("Gr1pper-Admin")));
    QCOMPARE(store.verify(entry), accepted);
}

void TestPasswordStore::rejectsDamagedRecords_data()
{
    QTest::addColumn<QString>("record");
    // Well-formed Base64 for 32 and 16 bytes, so that in the rows below the fault lies in the one
    // field the row is named after.
    const QString key = QString::fromLatin1(QByteArray(32, 'k').toBase64());
    const QString salt = QString::fromLatin1(QByteArray(16, 's').toBase64());
    QTest::newRow("clear text") << QStringLiteral("admin");
    QTest::newRow("unknown scheme") << QStringLiteral("md5$1$%1$%2").arg(salt, key);
    QTest::newRow("iterations not a number") << QStringLiteral("pbkdf2-sha256$x$%1$%2")
                                                     .arg(salt, key);
    QTest::newRow("zero iterations") << QStringLiteral("pbkdf2-sha256$0$%1$%2").arg(salt, key);
    QTest::newRow("absurd iterations") << QStringLiteral("pbkdf2-sha256$2000000000$%1$%2")
                                               .arg(salt, key);
    // Qt's default Base64 decoding skips invalid characters, so "***" would decode to an empty
    // salt without any error.
    QTest::newRow("bad base64") << QStringLiteral("pbkdf2-sha256$1000$***$%1").arg(key);
    // The trailing '$' still gives four parts, the last one empty. Counting parts does not catch
    // this row, and an empty key must not be matched by an equally empty derived one.
    QTest::newRow("missing key") << QStringLiteral("pbkdf2-sha256$1000$%1$").arg(salt);
}

void TestPasswordStore::rejectsDamagedRecords()
{
    QFETCH(QString, record);
    QSettings settings(m_dir.filePath(QStringLiteral("damaged.ini")), QSettings::IniFormat);
    settings.setValue(PasswordStore::settingsKey(), record);
    PasswordStore store(&settings);
    // A damaged record must neither let anybody in nor count as "no password yet",
    // which would let anybody choose a new one.
    QVERIFY(store.hasPassword());
    // The absurd iteration count is refused rather than computed; computing it
    // would run into the test's timeout.
    QVERIFY(!store.verify(QStringLiteral("admin")));
    // Entering the stored text itself must fail too. With the clear text row this rules out a
    // plain comparison of entry and record.
    QVERIFY(!store.verify(record));
}

void TestPasswordStore::refusesEmptyOrUnwritable()
{
    QSettings settings(m_dir.filePath(QStringLiteral("empty.ini")), QSettings::IniFormat);
    PasswordStore store(&settings);
    QVERIFY(!store.setPassword(QString()));
    // A refused password must leave no trace, or the store would claim to have a password that
    // nobody can enter.
    QVERIFY(!store.hasPassword());

    // A settings file that cannot be created: below a regular file.
    QFile blocker(m_dir.filePath(QStringLiteral("not-a-dir")));
    // Opening for writing creates the file. No directory can exist below a regular file, so the
    // write fails whatever rights the user running the test has.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QSettings unwritable(m_dir.filePath(QStringLiteral("not-a-dir/Settings.ini")),
                         QSettings::IniFormat);
    PasswordStore failing(&unwritable);
    QVERIFY(!failing.setPassword(QStringLiteral("secret")));
}

void TestPasswordStore::defaultsToApplicationSettingsNotWorkingDirectory()
{
    // The library does not know any program's settings file: a store without settings
    // keeps the record in the application's per-user settings, never in a file that
    // happens to lie in the working directory.
    QTemporaryDir cwd;
    QTemporaryDir userConfig;
    // Has to come before the store is created, because setPath does not affect QSettings objects
    // that already exist. It keeps the test out of the real user's configuration.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, userConfig.path());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(cwd.path()));
    QString fileName;
    {
        PasswordStore store;
        fileName = store.settings()->fileName();
        QVERIFY(store.setPassword(QStringLiteral("secret-per-user")));
    }
    // Leaves the temporary directory before it is inspected, and before it is deleted at the end
    // of the function.
    QVERIFY(QDir::setCurrent(previous));
    QVERIFY2(fileName.startsWith(userConfig.path()), qPrintable(fileName));
    QVERIFY(QDir(cwd.path()).isEmpty());
    QSettings settings(fileName, QSettings::IniFormat);
    // The key is spelled out here instead of taken from settingsKey(), so a renamed key, which
    // would orphan existing records, fails the test.
    QVERIFY(settings.value(QStringLiteral("AppSettings/AdminPasswordHash"))
                .toString().startsWith(QStringLiteral("pbkdf2-sha256$")));
}

// No widgets are involved, so a plain QCoreApplication is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestPasswordStore)
#include "tst_passwordstore.moc"
