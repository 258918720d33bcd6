/*
 * Runs ProductDatabase against a real SQLite file and checks table creation, free SQL through
 * query() and the run counters kept per product ID. The file's path is relative, so init() moves
 * into a fresh temporary directory before a test builds its first object. Objects of the class
 * work on Qt's default connection and share it, which is why closing one closes the other.
 * cleanup() closes that connection before the directory is removed.
 */
#include "shell/productdatabase.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class tst_ProductDatabase : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstStartCreatesTables();
    void secondStartKeepsRows();
    void productModelNames();
    void failedQueryLeavesRowsAlone();
    void boundValues();
    void runCounts_data();
    void runCounts();
    void runCountsKeptApart();
    void refusedRunCounts();
    void unusableFolder();
    void closeAndInstance();

private:
    static QStringList tableNames();

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
};

void tst_ProductDatabase::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void tst_ProductDatabase::cleanup()
{
    // The false fetches the connection without opening it. It has to be closed first, because
    // Windows does not delete a file that is still open.
    QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false).close();
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

QStringList tst_ProductDatabase::tableNames()
{
    // Asks the default connection and not a ProductDatabase, so it sees what is really in the
    // file. The list is sorted because the order of tables() is not something to rely on.
    QStringList names =
        QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false).tables();
    names.sort();
    return names;
}

void tst_ProductDatabase::firstStartCreatesTables()
{
    // Neither folder nor file exists yet; building the object has to make both.
    QVERIFY(!QDir(QStringLiteral("database")).exists());
    ProductDatabase db;
    QVERIFY(db.isOpen());
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("database/database.db"))));
    QCOMPARE(ProductDatabase::filePath(), QStringLiteral("./database/database.db"));
    QCOMPARE(QSqlDatabase::database().driverName(), QStringLiteral("QSQLITE"));
    QCOMPARE(tableNames(), (QStringList{QStringLiteral("productInfo"),
                                        QStringLiteral("productModel"),
                                        QStringLiteral("productRunData")}));

    QList<QVariantMap> rows;
    // autoReturnZero is left out, so the 1 read back below is the column's default. The eight
    // columns given here and that one make the nine keys.
    QVERIFY(db.query(QStringLiteral("INSERT INTO \"productInfo\" (\"id\", \"name\", "
                                    "\"openMaxPosition\", \"openMaxSpeed\", \"openMaxForce\", "
                                    "\"closeMaxPosition\", \"closeMaxSpeed\", \"closeMaxForce\") "
                                    "VALUES (1, 'T', 1, 2, 3, 4, 5, 6)"),
                     rows));
    // A statement without a result set succeeds and adds no rows.
    QVERIFY(rows.isEmpty());
    QVERIFY(db.query(QStringLiteral("SELECT * FROM \"productInfo\""), rows));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value(QStringLiteral("autoReturnZero")).toInt(), 1);
    QCOMPARE(rows.first().keys().size(), 9);
}

void tst_ProductDatabase::secondStartKeepsRows()
{
    {
        ProductDatabase db;
        QList<QVariantMap> rows;
        QVERIFY(db.query(QStringLiteral("INSERT INTO \"productModel\" VALUES (1, 'A')"), rows));
        QVERIFY(db.addRunCount(QStringLiteral("P1"), 3));
        db.close();
        QVERIFY(!db.isOpen());
    }
    // Opening again must leave the existing tables as they are: the model row and the count of 3
    // are still there.
    ProductDatabase db;
    QList<QVariantMap> rows;
    QVERIFY(db.query(QStringLiteral("SELECT * FROM \"productModel\""), rows));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(db.runCount(QStringLiteral("P1")), 3);
}

void tst_ProductDatabase::productModelNames()
{
    ProductDatabase db;
    QList<QVariantMap> rows;
    // The NULL name has to come back as a null QVariant, which turns into an empty string when
    // read as text.
    QVERIFY(db.query(QStringLiteral("INSERT INTO \"productModel\" VALUES (1, 'A'), (2, 'B'), "
                                    "(3, NULL)"),
                     rows));
    QVERIFY(db.query(QStringLiteral("SELECT * FROM \"productModel\""), rows));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).value(QStringLiteral("id")).toInt(), 1);
    QCOMPARE(rows.at(0).value(QStringLiteral("name")).toString(), QStringLiteral("A"));
    QCOMPARE(rows.at(1).value(QStringLiteral("name")).toString(), QStringLiteral("B"));
    QVERIFY(rows.at(2).value(QStringLiteral("name")).isNull());
    QCOMPARE(rows.at(2).value(QStringLiteral("name")).toString(), QString());

    // Results are appended to what the list already holds.
    QVERIFY(db.query(QStringLiteral("SELECT \"name\" FROM \"productModel\" WHERE \"id\" = 2"),
                     rows));
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.last().value(QStringLiteral("name")).toString(), QStringLiteral("B"));
}

void tst_ProductDatabase::failedQueryLeavesRowsAlone()
{
    ProductDatabase db;
    // The row put in beforehand shows that a failing query neither clears the list nor adds to it.
    // One statement names a missing table, the other cannot be parsed.
    QList<QVariantMap> rows{QVariantMap{{QStringLiteral("keep"), 1}}};
    QVERIFY(!db.query(QStringLiteral("SELECT * FROM \"noSuchTable\""), rows));
    QVERIFY(!db.query(QStringLiteral("this is not SQL"), rows));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value(QStringLiteral("keep")).toInt(), 1);
}

void tst_ProductDatabase::boundValues()
{
    ProductDatabase db;
    QList<QVariantMap> rows;
    // The text contains a quote and a complete statement. Bound to a placeholder it is stored as a
    // plain value, so it reads back unchanged and the table is still there.
    const QString hostile = QStringLiteral("x'); DROP TABLE \"productModel\"; --");
    // The values are bound to the question marks in order, 7 to the first and the text to the
    // second.
    QVERIFY(db.query(QStringLiteral("INSERT INTO \"productModel\" VALUES (?, ?)"),
                     {7, hostile}, rows));
    QVERIFY(db.query(QStringLiteral("SELECT \"name\" FROM \"productModel\" WHERE \"id\" = ?"),
                     {7}, rows));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value(QStringLiteral("name")).toString(), hostile);
    QVERIFY(tableNames().contains(QStringLiteral("productModel")));
}

void tst_ProductDatabase::runCounts_data()
{
    // Quotes and SQL inside an ID would break a statement put together from strings, so each of
    // these has to work as an ordinary key.
    QTest::addColumn<QString>("productId");
    QTest::newRow("hexadecimal ID") << "0A1B2C3D4E5F";
    QTest::newRow("quote") << "AB'CD";
    QTest::newRow("double quote") << "AB\"CD";
    QTest::newRow("statement in the ID") << "x'; DELETE FROM \"productRunData\"; --";
    QTest::newRow("non-ASCII") << "产品-1";
}

void tst_ProductDatabase::runCounts()
{
    QFETCH(QString, productId);
    ProductDatabase db;
    // A product without a counter reads as 0, not as an error.
    QCOMPARE(db.runCount(productId), 0);
    QVERIFY(db.addRunCount(productId, 5));
    QCOMPARE(db.runCount(productId), 5);
    // Adds to the stored value instead of replacing it: 5 + 7 = 12. Adding 0 is accepted and
    // changes nothing.
    QVERIFY(db.addRunCount(productId, 7));
    QCOMPARE(db.runCount(productId), 12);
    QVERIFY(db.addRunCount(productId, 0));
    QCOMPARE(db.runCount(productId), 12);
    QVERIFY(db.clearRunCount(productId));
    QCOMPARE(db.runCount(productId), 0);
    // Counting starts again from 0 after clearing, so this gives 1 and not 13.
    QVERIFY(db.addRunCount(productId, 1));
    QCOMPARE(db.runCount(productId), 1);

    QList<QVariantMap> rows;
    QVERIFY(db.query(QStringLiteral("SELECT * FROM \"productRunData\""), rows));
    // All these calls worked on one row; a further addition updates the counter and does not
    // insert a second one.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value(QStringLiteral("uuid")).toString(), productId);
}

void tst_ProductDatabase::runCountsKeptApart()
{
    ProductDatabase db;
    QVERIFY(db.addRunCount(QStringLiteral("A'1"), 10));
    QVERIFY(db.addRunCount(QStringLiteral("A'2"), 20));
    // Differs from the first ID only in the case of the letter, so IDs have to be compared with
    // case. Clearing the first leaves this one at 30.
    QVERIFY(db.addRunCount(QStringLiteral("a'1"), 30));
    QVERIFY(db.clearRunCount(QStringLiteral("A'1")));
    QCOMPARE(db.runCount(QStringLiteral("A'1")), 0);
    QCOMPARE(db.runCount(QStringLiteral("A'2")), 20);
    QCOMPARE(db.runCount(QStringLiteral("a'1")), 30);
    // Clearing a product without a counter is no error and creates nothing.
    QVERIFY(db.clearRunCount(QStringLiteral("unknown")));
    QCOMPARE(db.runCount(QStringLiteral("unknown")), 0);
    // Large counts are kept exactly.
    QVERIFY(db.addRunCount(QStringLiteral("big"), 2147483647));
    QVERIFY(db.addRunCount(QStringLiteral("big"), 1));
    QCOMPARE(db.runCount(QStringLiteral("big")), Q_INT64_C(2147483648));
}

void tst_ProductDatabase::refusedRunCounts()
{
    ProductDatabase db;
    // An empty ID and a negative count are refused with false. The table stays empty, so a refused
    // call leaves no row with a zero behind.
    QVERIFY(!db.addRunCount(QString(), 1));
    QVERIFY(!db.clearRunCount(QString()));
    QVERIFY(!db.addRunCount(QStringLiteral("P"), -1));
    QCOMPARE(db.runCount(QStringLiteral("P")), 0);
    QList<QVariantMap> rows;
    QVERIFY(db.query(QStringLiteral("SELECT * FROM \"productRunData\""), rows));
    QVERIFY(rows.isEmpty());
}

void tst_ProductDatabase::unusableFolder()
{
    // "database" is a regular file here, so neither folder nor file can be made.
    QFile blocker(QStringLiteral("database"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ProductDatabase db;
    QVERIFY(!db.isOpen());
    QList<QVariantMap> rows;
    QVERIFY(!db.query(QStringLiteral("SELECT * FROM \"productModel\""), rows));
    QVERIFY(rows.isEmpty());
    QVERIFY(!db.addRunCount(QStringLiteral("P"), 1));
    // -1 says that the count could not be read, which keeps it apart from the 0 of a product that
    // has not run yet.
    QCOMPARE(db.runCount(QStringLiteral("P")), -1);
    QVERIFY(!db.clearRunCount(QStringLiteral("P")));
}

void tst_ProductDatabase::closeAndInstance()
{
    auto first = std::make_unique<ProductDatabase>();
    ProductDatabase second;
    QCOMPARE(ProductDatabase::instance(), first.get());
    QVERIFY(first->isOpen());
    first->close();
    // Closed through the first object, the connection is closed for the second as well.
    QVERIFY(!second.isOpen());
    first->close(); // closing twice is harmless
    first.reset();
    QVERIFY(ProductDatabase::instance() != &second);
    // With the first object gone, instance() returns another one that is not second, and the
    // database is open again although it had been closed before.
    QVERIFY(ProductDatabase::instance()->isOpen());
}

QTEST_GUILESS_MAIN(tst_ProductDatabase)
#include "tst_productdatabase.moc"
