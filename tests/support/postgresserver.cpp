#include "postgresserver.h"

#include "freeport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <pwd.h>
#include <unistd.h>

namespace {

bool asRoot()
{
    return geteuid() == 0;
}

bool chownToPostgres(const QString &path)
{
    if (!asRoot())
        return true;
    const passwd *pw = getpwnam("postgres");
    return pw && chown(QFile::encodeName(path).constData(), pw->pw_uid, pw->pw_gid) == 0;
}

QString generatedPassword()
{
    static const char alphabet[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString p;
    for (int i = 0; i < 24; ++i)
        p += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet - 1))]);
    return p;
}

} // namespace

PostgresServer::PostgresServer()
{
    // The newest installed server.
    QDir root(QStringLiteral("/usr/lib/postgresql"));
    const QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &v : versions) {
        if (QFile::exists(root.filePath(v + QStringLiteral("/bin/initdb"))))
            m_binDir = root.filePath(v + QStringLiteral("/bin"));
    }
}

PostgresServer::~PostgresServer()
{
    stop();
}

QString PostgresServer::bin(const QString &name) const
{
    return m_binDir + QLatin1Char('/') + name;
}

bool PostgresServer::run(const QString &program, const QStringList &args, QString *output) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(m_dir->path());
    if (asRoot())
        p.start(QStringLiteral("runuser"),
                QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"),
                            program} +
                    args);
    else
        p.start(program, args);
    const bool finished = p.waitForStarted(10000) && p.waitForFinished(60000);
    if (!finished)
        p.kill(), p.waitForFinished(5000);
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool PostgresServer::start(QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (m_binDir.isEmpty())
        return fail(QStringLiteral("no PostgreSQL server installed (/usr/lib/postgresql/*/bin)"));
    QString out;
    if (!m_initialised) {
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid())
            return fail(QStringLiteral("no temporary folder"));
        // The server's user must pass through the folder to its own parts of it.
        QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ExeGroup |
                                                 QFile::ExeOther);
        const QString server = m_dir->filePath(QStringLiteral("server"));
        QDir().mkpath(server);
        if (!chownToPostgres(server))
            return fail(QStringLiteral("cannot give the folder to the postgres user"));
        // The socket in it trusts whoever reaches it: the server's user alone may.
        QFile::setPermissions(server, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_password = generatedPassword();
        const QString pwfile = server + QStringLiteral("/pw");
        {
            QFile f(pwfile);
            if (!f.open(QIODevice::WriteOnly))
                return fail(QStringLiteral("cannot write the password file"));
            f.write(m_password.toLatin1() + '\n');
        }
        chownToPostgres(pwfile);
        const bool made =
            run(bin(QStringLiteral("initdb")),
                {QStringLiteral("-D"), server + QStringLiteral("/data"), QStringLiteral("-U"),
                 user(), QStringLiteral("--pwfile"), pwfile, QStringLiteral("--auth-local=trust"),
                 QStringLiteral("--auth-host=scram-sha-256"), QStringLiteral("--no-sync"),
                 QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C")},
                &out);
        QFile::remove(pwfile);
        if (!made)
            return fail(QStringLiteral("initdb failed: ") + out);
        QFile pass(passFile());
        if (!pass.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("cannot write the pgpass file"));
        m_port = freeTcpPort();
        pass.write(QStringLiteral("127.0.0.1:%1:*:%2:%3\n")
                       .arg(m_port)
                       .arg(user(), m_password)
                       .toLatin1());
        pass.close();
        pass.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    const QString server = m_dir->filePath(QStringLiteral("server"));
    if (!run(bin(QStringLiteral("pg_ctl")),
             {QStringLiteral("-D"), server + QStringLiteral("/data"), QStringLiteral("-l"),
              server + QStringLiteral("/log"), QStringLiteral("-w"), QStringLiteral("-t"),
              QStringLiteral("30"), QStringLiteral("-o"),
              QStringLiteral("-k %1 -h 127.0.0.1 -p %2").arg(server).arg(m_port),
              QStringLiteral("start")},
             &out))
        return fail(QStringLiteral("pg_ctl start failed: ") + out + logText());
    QFile pidFile(server + QStringLiteral("/data/postmaster.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("no postmaster.pid"));
    m_pid = pidFile.readLine().trimmed().toLongLong();
    if (m_pid <= 0)
        return fail(QStringLiteral("no PID in postmaster.pid"));
    if (!m_initialised) {
        bool ok = false;
        psql(QStringLiteral("CREATE DATABASE history"), &ok);
        if (!ok)
            return fail(QStringLiteral("cannot create the database"));
        m_initialised = true;
    }
    return true;
}

bool PostgresServer::isRunning() const
{
    return m_pid > 0 && (kill(pid_t(m_pid), 0) == 0 || errno == EPERM);
}

bool PostgresServer::stop()
{
    if (m_pid <= 0)
        return true;
    kill(pid_t(m_pid), SIGINT);
    QDeadlineTimer deadline(30000);
    while (isRunning() && !deadline.hasExpired())
        QThread::msleep(20);
    if (isRunning()) {
        kill(pid_t(m_pid), SIGKILL);
        QDeadlineTimer killed(5000);
        while (isRunning() && !killed.hasExpired())
            QThread::msleep(10);
    }
    const bool stopped = !isRunning();
    m_pid = 0;
    return stopped;
}

QString PostgresServer::url() const
{
    return QStringLiteral("postgresql://%1@127.0.0.1:%2/%3")
        .arg(user())
        .arg(m_port)
        .arg(database());
}

QString PostgresServer::passFile() const
{
    return m_dir ? m_dir->filePath(QStringLiteral("pgpass")) : QString();
}

QString PostgresServer::psql(const QString &sql, bool *ok) const
{
    QString out;
    const bool done =
        run(bin(QStringLiteral("psql")),
            {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"),
             QStringLiteral("-t"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
             QStringLiteral("-h"), m_dir->filePath(QStringLiteral("server")), QStringLiteral("-p"),
             QString::number(m_port), QStringLiteral("-U"), user(), QStringLiteral("-d"),
             m_initialised ? database() : QStringLiteral("postgres"), QStringLiteral("-c"), sql},
            &out);
    if (ok)
        *ok = done;
    return out.trimmed();
}

QString PostgresServer::logText() const
{
    QFile f(m_dir->filePath(QStringLiteral("server/log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}
