#pragma once

#include <QString>

// Where the write history goes, as given by a setting or `--history-db`:
//   postgresql://USER@HOST[:PORT]/DATABASE[?sslmode=MODE&connect_timeout=S]
//   (postgres:// too) names a plant PostgreSQL server; anything else is the path of a
//   SQLite file (an optional "sqlite:" in front).
// A password may stand in the URL (USER:PASSWORD@) but is better given the way
// PostgreSQL's own tools take it: ~/.pgpass, PGPASSFILE or PGPASSWORD, which the
// driver reads itself when the URL holds none. The password is kept only to open the
// connection; redacted() is the form for every message and log line.
class HistoryDatabaseUrl
{
public:
    enum class Kind { None, SQLite, PostgreSQL };

    // An empty text gives Kind::None. A PostgreSQL URL that cannot be used (no host,
    // no database, a port out of range, an option we do not pass on) gives None and
    // the reason in error().
    static HistoryDatabaseUrl parse(const QString &text);

    Kind kind() const { return m_kind; }
    bool isValid() const { return m_kind != Kind::None; }
    QString error() const { return m_error; }

    QString sqlitePath() const { return m_path; }
    QString userName() const { return m_user; }
    QString password() const { return m_password; }
    QString hostName() const { return m_host; }
    int port() const { return m_port; }
    QString databaseName() const { return m_database; }
    // libpq options for QSqlDatabase::setConnectOptions (connect_timeout and sslmode).
    QString connectOptions() const { return m_options; }

    // The URL with any password replaced by "***": safe to show and to log.
    QString redacted() const;

private:
    Kind m_kind = Kind::None;
    QString m_error;
    QString m_path;
    QString m_user;
    QString m_password;
    QString m_host;
    int m_port = 5432;
    QString m_database;
    QString m_options;
};
