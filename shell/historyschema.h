#pragma once

#include <QSqlDatabase>
#include <QString>

// The history's tables in one database, SQLite or PostgreSQL, created and brought up
// to date by the program itself. `history_schema` holds the version the tables are
// at; each step from one version to the next runs in one transaction, so a database
// is never left half migrated, and several programs starting at once on one server
// migrate it once (an advisory lock on PostgreSQL, a write lock on SQLite).
class HistorySchema
{
public:
    enum class Dialect { SQLite, PostgreSQL };

    // The version this program brings a database to.
    static constexpr int CurrentVersion = 1;

    // Creates or migrates; false with the reason in *error when it cannot. A database
    // at a later version (a newer program migrated it) is used as it is: versions only
    // ever add tables, columns and indexes.
    static bool ensure(QSqlDatabase &db, Dialect dialect, QString *error);
    // The version the database is at; 0 when it has no history tables, -1 on failure.
    static int version(QSqlDatabase &db);
    // Runs one statement of the program's own (never one with outside values in it);
    // false with the database's words in *error (when given).
    static bool run(QSqlDatabase &db, const QString &sql, QString *error = nullptr);
};
