#include "productdatabase.h"

#include "datalocation.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

ProductDatabase *s_instance = nullptr;

QSqlDatabase connection()
{
    return QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
}

const char *const CreateStatements[] = {
    "CREATE TABLE IF NOT EXISTS \"productInfo\" ( \"id\" integer NOT NULL, \"name\" text NOT "
    "NULL, \"openMaxPosition\" integer NOT NULL, \"openMaxSpeed\" integer NOT NULL, "
    "\"openMaxForce\" integer NOT NULL, \"closeMaxPosition\" integer NOT NULL, "
    "\"closeMaxSpeed\" integer NOT NULL, \"closeMaxForce\" integer NOT NULL, "
    "\"autoReturnZero\" integer NOT NULL DEFAULT 1, PRIMARY KEY ( \"id\" ) );",
    "CREATE TABLE IF NOT EXISTS \"productModel\" ( \"id\" integer NOT NULL, \"name\" text, "
    "PRIMARY KEY ( \"id\" ) );",
    "CREATE TABLE IF NOT EXISTS \"productRunData\" (\"uuid\" text NOT NULL UNIQUE,"
    "\"runCount\" INTEGER NOT NULL DEFAULT 0)",
};

} // namespace

ProductDatabase *ProductDatabase::instance()
{
    if (!s_instance)
        new ProductDatabase(); // registers itself as the instance
    return s_instance;
}

ProductDatabase::ProductDatabase()
{
    if (!s_instance)
        s_instance = this;

    const QString folder = folderPath();
    QDir dir(folder);
    if (!dir.exists()) {
        dir.mkpath(QStringLiteral("."));
        qInfo("mkpath:%s", folder.toLocal8Bit().constData());
    }

    const QString name = QLatin1String(QSqlDatabase::defaultConnection);
    QSqlDatabase db = QSqlDatabase::contains(name)
                          ? QSqlDatabase::database(name, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    // In place the path is relative: reopen so that it is resolved against today's
    // current directory rather than the one of an earlier opening.
    if (db.isOpen())
        db.close();
    db.setDatabaseName(filePath());
    if (db.open())
        createTables();
}

ProductDatabase::~ProductDatabase()
{
    if (s_instance == this)
        s_instance = nullptr;
}

QString ProductDatabase::folderPath()
{
    return DataLocation::current().filePath(QString::fromLatin1(DirectoryName));
}

QString ProductDatabase::filePath()
{
    return folderPath() + QLatin1Char('/') + QString::fromLatin1(FileName);
}

bool ProductDatabase::isOpen() const
{
    return connection().isOpen();
}

bool ProductDatabase::createTables()
{
    QSqlDatabase db = connection();
    // One transaction: a new database file is then synced to disk once, not once per
    // table, which is most of the time the program spends on it at start-up.
    db.transaction();
    for (const char *statement : CreateStatements) {
        QSqlQuery query(db);
        if (!query.exec(QString::fromLatin1(statement))) {
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

bool ProductDatabase::query(const QString &sql, QList<QVariantMap> &rows)
{
    return query(sql, {}, rows);
}

bool ProductDatabase::query(const QString &sql, const QVariantList &values,
                            QList<QVariantMap> &rows)
{
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return false;
    QSqlQuery query(db);
    if (!query.prepare(sql))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        return false;

    // Collected apart so that a failure part-way leaves the caller's list as it was.
    QList<QVariantMap> result;
    while (query.next()) {
        const QSqlRecord record = query.record();
        QVariantMap row;
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), record.value(i));
        result.append(row);
    }
    if (query.lastError().isValid())
        return false;
    rows.append(result);
    return true;
}

bool ProductDatabase::addRunCount(const QString &productId, qint64 moves)
{
    if (productId.isEmpty() || moves < 0)
        return false;
    QList<QVariantMap> rows;
    return query(QStringLiteral("INSERT INTO \"productRunData\" (\"uuid\", \"runCount\") "
                                "VALUES (?, ?) ON CONFLICT (\"uuid\") DO UPDATE SET "
                                "\"runCount\" = \"runCount\" + excluded.\"runCount\""),
                 {productId, moves}, rows);
}

qint64 ProductDatabase::runCount(const QString &productId)
{
    if (productId.isEmpty())
        return 0;
    QList<QVariantMap> rows;
    if (!query(QStringLiteral("SELECT \"runCount\" FROM \"productRunData\" WHERE \"uuid\" = ?"),
               {productId}, rows))
        return -1;
    return rows.isEmpty() ? 0 : rows.first().value(QStringLiteral("runCount")).toLongLong();
}

bool ProductDatabase::clearRunCount(const QString &productId)
{
    if (productId.isEmpty())
        return false;
    QList<QVariantMap> rows;
    return query(QStringLiteral("UPDATE \"productRunData\" SET \"runCount\" = 0 "
                                "WHERE \"uuid\" = ?"),
                 {productId}, rows);
}

void ProductDatabase::close()
{
    QSqlDatabase db = connection();
    if (db.isOpen())
        db.close();
}
