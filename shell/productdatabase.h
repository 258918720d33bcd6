#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// Owner of the product database "./database/database.db" (relative to the current
// directory in place, otherwise inside the folder the program's data location names;
// see shell/datalocation.h), opened on Qt's default SQL connection with SQLite.
// Holds the product data tables and the per-product run counters. GUI thread only.
class ProductDatabase
{
public:
    static constexpr const char *DirectoryName = "./database";
    static constexpr const char *FileName = "database.db";

    // The first database object constructed; one is created on first use.
    static ProductDatabase *instance();

    // Creates the folder when missing, opens the file and makes sure the tables
    // exist. A folder or file that cannot be created leaves the connection
    // closed; every later query then fails.
    ProductDatabase();
    ~ProductDatabase();

    ProductDatabase(const ProductDatabase &) = delete;
    ProductDatabase &operator=(const ProductDatabase &) = delete;

    static QString folderPath();
    static QString filePath();
    bool isOpen() const;

    // Runs a fixed statement. On success appends one map (column name to value)
    // per result row and returns true; on failure leaves `rows` unchanged.
    bool query(const QString &sql, QList<QVariantMap> &rows);
    // The same with values bound, in order, to the statement's "?" placeholders.
    // Every value that comes from outside the program goes in this way.
    bool query(const QString &sql, const QVariantList &values, QList<QVariantMap> &rows);

    // Run counters, one per product ID. An empty ID names no product and is refused.
    // Adds `moves` (not negative) to the product's counter, creating it at 0 first.
    bool addRunCount(const QString &productId, qint64 moves);
    // The product's counter; 0 when it has none. -1 when the database cannot be read.
    qint64 runCount(const QString &productId);
    // Sets the product's counter back to 0.
    bool clearRunCount(const QString &productId);

    // Closes the default connection if it is open.
    void close();

private:
    bool createTables();
};
