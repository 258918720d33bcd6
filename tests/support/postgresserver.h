#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

// A real PostgreSQL server of its own for a test: a cluster made by initdb in a
// temporary folder, listening on a free port of 127.0.0.1 and on a socket in that
// folder, run as the `postgres` system user when the test runs as root (the server
// refuses root). Its user has a password generated for this cluster, given to clients
// through a PGPASSFILE in the same folder. The socket, in a folder only the server's
// user may enter, trusts that user (psql creates the database through it). Stopped by
// the postmaster's PID, at the latest when the object goes.
class PostgresServer
{
public:
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer &) = delete;
    PostgresServer &operator=(const PostgresServer &) = delete;

    // Makes the cluster and its database and starts the server; false with a reason.
    bool start(QString *error);
    // Stops it (fast shutdown: SIGINT to the postmaster) and waits, bounded, for the
    // process to be gone; the cluster stays for start() again.
    bool stop();
    bool isRunning() const;

    int port() const { return m_port; }
    QString user() const { return QStringLiteral("tarvik"); }
    QString database() const { return QStringLiteral("history"); }
    QString password() const { return m_password; }
    // postgresql://tarvik@127.0.0.1:PORT/history, no password in it.
    QString url() const;
    // The pgpass file with the password; tests put it in PGPASSFILE.
    QString passFile() const;
    // Runs one statement with psql over the socket; its output (unaligned, no header).
    QString psql(const QString &sql, bool *ok = nullptr) const;
    QString logText() const;

private:
    bool run(const QString &program, const QStringList &args, QString *output) const;
    QString bin(const QString &name) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_binDir;
    QString m_password;
    int m_port = 0;
    qint64 m_pid = 0;
    bool m_initialised = false;
};
