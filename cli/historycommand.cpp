#include "historycommand.h"

#include "commandcontext.h"
#include "shell/historycsv.h"
#include "shell/historystore.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTimeZone>

#include <cstdio>

QString HistoryCommand::usage() const
{
    return QStringLiteral("history [--device PRODUCT_ID] [--register NAME] [--since T] "
                          "[--until T] [--user NAME] [--outcome LIST] [--limit N] "
                          "[--json|--csv]");
}

QString HistoryCommand::summary() const
{
    return QStringLiteral(
        "Lists the recorded writes, newest first: when, the device (product ID, line\n"
        "and id), the register, the value before, written and read back, the outcome,\n"
        "and who wrote it from where. From the plant's database when --history-db\n"
        "names a PostgreSQL server that answers (with this station's records that still\n"
        "wait for it), from this station's file otherwise.\n"
        "  --device PRODUCT_ID   one device\n"
        "  --register NAME       one register, by name or address (0x0500)\n"
        "  --since T, --until T  from T on, before T: 2027-01-03, 2027-01-03T08:00\n"
        "                        (local time; Z or +01:00 for others), or back from\n"
        "                        now: 30m, 12h, 7d\n"
        "  --user NAME           written by that operating-system user\n"
        "  --outcome LIST        verified,differs,failed,refused (any of them)\n"
        "  --limit N             at most N records (default 1000; 0 for all)\n"
        "  --csv                 CSV for spreadsheets (UTF-8 with byte-order mark)\n"
        "  --history-db URL      postgresql://USER@HOST[:PORT]/DB or a SQLite file;\n"
        "                        the password from ~/.pgpass, PGPASSFILE or\n"
        "                        PGPASSWORD (default: TARVIK_HISTORY_DB, else the\n"
        "                        station's file)\n");
}

QList<QCommandLineOption> HistoryCommand::options() const
{
    return {{"device", "", "PRODUCT_ID"}, {"register", "", "NAME"},
            {"since", "", "T"},           {"until", "", "T"},
            {"user", "", "NAME"},         {"outcome", "", "LIST"},
            {"limit", "", "N"},           {"csv", ""}};
}

QDateTime HistoryCommand::parseTime(const QString &text, const QDateTime &now)
{
    const QString t = text.trimmed();
    static const QRegularExpression back(QStringLiteral("^(\\d{1,6})([smhd])$"));
    const QRegularExpressionMatch m = back.match(t);
    if (m.hasMatch()) {
        const qint64 n = m.captured(1).toLongLong();
        const qint64 unit = m.captured(2) == QLatin1String("s")   ? 1
                            : m.captured(2) == QLatin1String("m") ? 60
                            : m.captured(2) == QLatin1String("h") ? 3600
                                                                  : 86400;
        return now.toUTC().addSecs(-n * unit);
    }
    static const QRegularExpression iso(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}(T\\d{2}:\\d{2}(:\\d{2}(\\.\\d{1,3})?)?"
                       "(Z|[+-]\\d{2}:\\d{2})?)?$"));
    if (!iso.match(t).hasMatch())
        return {};
    QDateTime d;
    if (t.size() == 10)
        d = QDateTime(QDate::fromString(t, Qt::ISODate), QTime(0, 0), Qt::LocalTime);
    else
        d = QDateTime::fromString(t, Qt::ISODateWithMs);
    return d.isValid() ? d.toUTC() : QDateTime();
}

int HistoryCommand::run(CommandContext &ctx) const
{
    HistoryFilter filter;
    filter.productId = ctx.value(QStringLiteral("device"));
    filter.registerName = ctx.value(QStringLiteral("register"));
    filter.user = ctx.value(QStringLiteral("user"));
    filter.limit = 1000;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const char *name : {"since", "until"}) {
        if (!ctx.isSet(QLatin1String(name)))
            continue;
        const QDateTime t = parseTime(ctx.value(QLatin1String(name)), now);
        if (!t.isValid())
            return ctx.fail(ExitUsage, QStringLiteral("--%1 expects a date and time such as "
                                                      "2027-01-03T08:00, or 30m, 12h, 7d")
                                           .arg(QLatin1String(name)));
        (qstrcmp(name, "since") == 0 ? filter.since : filter.until) = t;
    }
    if (ctx.isSet(QStringLiteral("outcome"))) {
        for (const QString &o : ctx.value(QStringLiteral("outcome")).split(QLatin1Char(','))) {
            if (!WriteRecord::outcomeFromName(o.trimmed(), nullptr))
                return ctx.fail(ExitUsage, QStringLiteral("--outcome expects verified, "
                                                          "differs, failed or refused"));
            filter.outcomes << o.trimmed();
        }
    }
    if (ctx.isSet(QStringLiteral("limit"))) {
        bool ok = false;
        filter.limit = ctx.value(QStringLiteral("limit")).toInt(&ok);
        if (!ok || filter.limit < 0)
            return ctx.fail(ExitUsage, QStringLiteral("--limit expects a number, 0 for all"));
    }
    if (ctx.json() && ctx.isSet(QStringLiteral("csv")))
        return ctx.fail(ExitUsage, QStringLiteral("give --json or --csv, not both"));

    int rc = 0;
    HistoryStore *store = ctx.history(&rc);
    if (!store)
        return rc;
    const HistoryStore::QueryResult result = store->query(filter);
    if (!result.ok)
        return ctx.fail(ExitUsage,
                        QStringLiteral("cannot read the history: %1").arg(result.error));
    const QString source = result.source == HistoryStore::Source::Plant
                               ? QStringLiteral("plant")
                               : QStringLiteral("station");
    if (store->remoteConfigured() && result.source != HistoryStore::Source::Plant)
        ctx.warn(QStringLiteral("%1 does not answer: this station's records only")
                     .arg(store->remoteDisplay()));
    if (ctx.isSet(QStringLiteral("csv"))) {
        const QByteArray bytes = HistoryCsv::toBytes(result.records);
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
        return ExitSuccess;
    }
    if (ctx.json()) {
        QJsonArray rows;
        const QStringList header = HistoryCsv::header();
        for (const WriteRecord &r : result.records) {
            QJsonObject o{{"id", r.id.toString(QUuid::WithoutBraces)},
                          {"time_utc", r.timeUtc.toString(Qt::ISODateWithMs)},
                          {"program", r.program},
                          {"version", r.programVersion},
                          {"host", r.host},
                          {"user", r.osUser},
                          {"role", r.role},
                          {"path", r.path},
                          {"line", r.line},
                          {"device_id", r.deviceId},
                          {"product_id", r.productId},
                          {"serial", r.serial},
                          {"model", r.model},
                          {"firmware", r.firmware},
                          {"register", r.registerName},
                          {"address", r.address},
                          {"outcome", WriteRecord::outcomeName(r.outcome)},
                          {"detail", r.detail}};
            auto words = [](const QVector<quint16> &w, bool unknownWhenEmpty) {
                if (w.isEmpty() && unknownWhenEmpty)
                    return QJsonValue(QJsonValue::Null);
                QJsonArray a;
                for (quint16 x : w)
                    a.append(int(x));
                return QJsonValue(a);
            };
            o.insert("before", words(r.before, true));
            o.insert("written", words(r.written, false));
            o.insert("read_back", words(r.readBack, true));
            rows.append(o);
        }
        ctx.printJson(QJsonObject{{"ok", true},
                                  {"command", ctx.command()},
                                  {"source", source},
                                  {"count", rows.size()},
                                  {"records", rows}});
        return ExitSuccess;
    }
    auto words = [](const QVector<quint16> &w) {
        return w.isEmpty() ? QStringLiteral("unknown") : WriteRecord::wordsText(w);
    };
    for (const WriteRecord &r : result.records) {
        QString who = r.osUser + QLatin1Char('@') + r.host;
        if (!r.role.isEmpty())
            who += QStringLiteral(" (%1)").arg(r.role);
        QString line = QStringLiteral("%1  %2  %3 id %4  %5 (0x%6)  %7 -> %8, read %9  %10")
                           .arg(r.timeUtc.toString(Qt::ISODateWithMs), r.productId, r.line)
                           .arg(r.deviceId)
                           .arg(r.registerName)
                           .arg(r.address, 4, 16, QLatin1Char('0'))
                           .arg(words(r.before), WriteRecord::wordsText(r.written),
                                words(r.readBack), WriteRecord::outcomeName(r.outcome));
        if (!r.detail.isEmpty())
            line += QStringLiteral(": ") + r.detail;
        line += QStringLiteral("  %1, %2 %3, %4").arg(who, r.program, r.programVersion, r.path);
        ctx.print(line);
    }
    ctx.print(
        QStringLiteral("%1 record(s) from the %2 history").arg(result.records.size()).arg(source));
    return ExitSuccess;
}
