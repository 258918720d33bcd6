#include "historydatabaseurl.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Options passed on to the driver. Their values are checked against a narrow pattern
// because the driver joins options into one connection string: a value with a blank or
// a quote could add options of its own.
bool allowedOption(const QString &key, const QString &value)
{
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,4}$"));
    static const QRegularExpression word(QStringLiteral("^[a-z-]{1,16}$"));
    if (key == QLatin1String("connect_timeout"))
        return number.match(value).hasMatch();
    if (key == QLatin1String("sslmode"))
        return word.match(value).hasMatch();
    return false;
}

} // namespace

HistoryDatabaseUrl HistoryDatabaseUrl::parse(const QString &text)
{
    HistoryDatabaseUrl u;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return u;
    const bool postgres = trimmed.startsWith(QLatin1String("postgresql://")) ||
                          trimmed.startsWith(QLatin1String("postgres://"));
    if (!postgres) {
        u.m_kind = Kind::SQLite;
        u.m_path = trimmed.startsWith(QLatin1String("sqlite:")) ? trimmed.mid(7) : trimmed;
        if (u.m_path.isEmpty()) {
            u.m_kind = Kind::None;
            u.m_error = QStringLiteral("no file named after sqlite:");
        }
        return u;
    }

    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        u.m_error =
            QStringLiteral("not a usable PostgreSQL URL (postgresql://USER@HOST[:PORT]/DB)");
        return u;
    }
    u.m_host = url.host();
    u.m_user = url.userName();
    u.m_password = url.password();
    u.m_port = url.port(5432);
    if (u.m_port < 1 || u.m_port > 65535) {
        u.m_error = QStringLiteral("the port is out of range");
        return u;
    }
    u.m_database = url.path().mid(1);
    if (u.m_database.isEmpty() || u.m_database.contains(QLatin1Char('/'))) {
        u.m_error = QStringLiteral("the URL names no database (postgresql://USER@HOST/DB)");
        return u;
    }
    QStringList options;
    bool timeoutGiven = false;
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    for (const auto &item : items) {
        if (!allowedOption(item.first, item.second)) {
            u.m_error = QStringLiteral("unsupported option \"%1\" (connect_timeout and sslmode "
                                       "are passed on)")
                            .arg(item.first);
            return u;
        }
        timeoutGiven = timeoutGiven || item.first == QLatin1String("connect_timeout");
        options << item.first + QLatin1Char('=') + item.second;
    }
    // An unreachable server must not hold the program for the system's TCP timeout.
    if (!timeoutGiven)
        options << QStringLiteral("connect_timeout=3");
    u.m_options = options.join(QLatin1Char(';'));
    u.m_kind = Kind::PostgreSQL;
    return u;
}

QString HistoryDatabaseUrl::redacted() const
{
    if (m_kind == Kind::SQLite)
        return m_path;
    if (m_kind != Kind::PostgreSQL)
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    url.setUserName(m_user);
    if (!m_password.isEmpty())
        url.setPassword(QStringLiteral("***"));
    url.setHost(m_host);
    url.setPort(m_port);
    url.setPath(QLatin1Char('/') + m_database);
    return url.toString();
}
