#include "tarvikctl.h"

#include "cliformat.h"
#include "comm/connectparam.h"
#include "comm/linestatistics.h"
#include "command.h"
#include "commandcontext.h"
#include "commandtable.h"
#include "devicelink.h"
#include "model/deviceidlist.h"
#include "registertext.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QHostInfo>
#include <QRegularExpression>

#include <cstdio>

namespace {

const char kConnectionHelp[] =
    "Connection (all device commands):\n"
    "  --rtu DEVICE         serial line, e.g. /dev/ttyUSB0\n"
    "    --baud N           baud rate (default 115200)\n"
    "    --parity N|E|O     parity (default N)\n"
    "    --data-bits N      7 or 8 (default 8)\n"
    "    --stop-bits N      1 or 2 (default 1)\n"
    "    --echo auto|remove|off  the adapter's echo of what it sends: auto recognises\n"
    "                       and removes it, remove always expects it, off takes the\n"
    "                       bytes as they come (default auto)\n"
    "  --tcp HOST[:PORT]    Modbus TCP (default port 502)\n"
    "  --rot HOST:PORT      Modbus RTU frames over TCP\n"
    "  --id N               device id 1..247 (default 1)\n"
    "  --timeout MS         response timeout (default 1000; for scan: per probe)\n"
    "  --retries N          send a request again after silence or a damaged reply,\n"
    "                       0..3 (default 0); a command's write is sent once\n"
    "  --json               machine-readable output on stdout, with a \"line\" object\n"
    "                       counting the requests sent and how they fared\n"
    "  --stats              print those line statistics on stderr at the end\n"
    "  --history-db URL     where writes are recorded: postgresql://USER@HOST[:PORT]/DB\n"
    "                       or a SQLite file (see tarvikctl history --help)\n"
    "  --read-only          refuse every write before it is sent (recorded as refused);\n"
    "                       so does TARVIKCTL_READ_ONLY=1 in the environment\n";

const char kExitCodes[] =
    "Exit codes:\n"
    "    0  success\n"
    "    2  usage error: bad command line, or a file that cannot be read or written\n"
    "    3  connection failure: the line or host cannot be opened, or no device answers\n"
    "    4  device error: an exception reply or a malformed answer\n"
    "    5  verification mismatch: read back differs from what was written, or diff\n"
    "       found differences\n"
    "    6  transfer failure: the firmware transfer did not complete\n"
    "    7  refused: the station is read-only (--read-only, TARVIKCTL_READ_ONLY=1);\n"
    "       nothing was written\n"
    "  130  interrupted: Ctrl-C left devices of a batch out and none of those that ran\n"
    "       failed (a failed device's own code wins)\n";

// Negative numbers are passed through the parser under this mark (see parse()).
const QString kNegativeMark = QStringLiteral("\x01");

const QStringList kConnectionOptions = {"rtu", "baud", "parity", "data-bits", "stop-bits",
                                        "echo", "tcp", "rot", "id", "timeout", "retries", "json",
                                        "stats", "help", "version", "history-db",
                                        "read-only"};

// A numeric IPv4 address for a host name, since the protocol layer takes only those.
QString numericHost(const QString &host)
{
    QHostAddress address;
    if (address.setAddress(host))
        return host;
    const QHostInfo info = QHostInfo::fromName(host);
    for (const QHostAddress &a : info.addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            return a.toString();
    return QString();
}

} // namespace

Tarvikctl::Tarvikctl()
    : m_parser(std::make_unique<QCommandLineParser>()),
      m_context(std::make_unique<CommandContext>(*m_parser))
{
}

Tarvikctl::~Tarvikctl() = default;

QStringList Tarvikctl::commands()
{
    QStringList out;
    for (const Command *c : CommandTable::all())
        out << c->name();
    return out;
}

QString Tarvikctl::helpText(const QString &command) const
{
    QString text;
    if (const Command *c = CommandTable::find(command)) {
        // batch and flash take their lines from the targets file and --port.
        const QString prefix = c->needsConnection() ? QStringLiteral("[connection] ")
                                                    : QString();
        text = QStringLiteral("Usage: tarvikctl %1%2\n\n%3\n")
                   .arg(prefix, c->usage(), c->summary());
        if (c->needsConnection())
            text += QLatin1String(kConnectionHelp) + QLatin1Char('\n');
        else
            text += QStringLiteral("  --json          machine-readable output on stdout\n"
                                   "  --stats         line statistics on stderr at the end\n\n");
        return text + QLatin1String(kExitCodes);
    }
    text = QStringLiteral("Usage: tarvikctl [connection] COMMAND [ARGS]\n\n"
                          "Commissioning and service of Tarvik grippers without a window.\n\n"
                          "Commands:\n");
    for (const Command *c : CommandTable::all())
        text += QStringLiteral("  %1\n").arg(c->usage());
    text += QStringLiteral("\n'tarvikctl COMMAND --help' describes one command;"
                           " 'tarvikctl --version' prints the version.\n\n");
    return text + QLatin1String(kConnectionHelp) + QLatin1Char('\n') + QLatin1String(kExitCodes);
}

int Tarvikctl::run(const QStringList &args)
{
    CommandContext &ctx = *m_context;
    QString error;
    // Known before parsing, so that a command line the parser refuses still answers
    // in JSON when JSON was asked for.
    ctx.setJson(args.contains(QStringLiteral("--json")) || args.contains(QStringLiteral("-json")));
    const bool parsed = parse(args, &error);
    if (m_parser->isSet("help")) {
        // Help for a command that does not exist is no help: the name is the mistake.
        QString named = m_parser->positionalArguments().value(0);
        if (named.startsWith(kNegativeMark))
            named.remove(0, kNegativeMark.size());
        if (!named.isEmpty() && !CommandTable::find(named))
            return ctx.fail(ExitUsage, QStringLiteral("unknown command '%1' (see tarvikctl "
                                                      "--help)").arg(named));
        if (ctx.json())
            ctx.printJson(QJsonObject{{"ok", true}, {"help", helpText(ctx.command())}});
        else if (!ctx.captured())
            std::fputs(qPrintable(helpText(ctx.command())), stdout);
        return 0;
    }
    if (m_parser->isSet("version")) {
        const QString version = QCoreApplication::applicationVersion();
        if (ctx.json())
            ctx.printJson(QJsonObject{{"ok", true}, {"version", version}});
        else if (!ctx.captured())
            std::printf("tarvikctl %s\n", qPrintable(version));
        return 0;
    }
    if (!parsed)
        return ctx.fail(ExitUsage, error + QStringLiteral(" (see tarvikctl --help)"));
    ctx.setLineReport(true);
    const int code = m_command->run(ctx);
    ctx.setLineReport(false);
    if (m_parser->isSet("stats") && !ctx.captured()) {
        const QStringList lines = CliFormat::lineText(DeviceLink::statistics()->snapshot());
        std::fprintf(stderr, "%s\n", qPrintable(lines.join(QLatin1Char('\n'))));
    }
    return code;
}

Tarvikctl::Outcome Tarvikctl::runCaptured(const QStringList &args, HistoryStore *history,
                                          const QString &writesRefused)
{
    Tarvikctl tool;
    tool.m_context->setCaptured(true);
    if (history)
        tool.m_context->shareHistory(history, writesRefused);
    Outcome out;
    out.exitCode = tool.run(args);
    out.result = tool.m_context->result();
    out.warnings = tool.m_context->warnings();
    return out;
}

bool Tarvikctl::check(const QStringList &args, QString *error, LinkSettings *link)
{
    Tarvikctl tool;
    if (!tool.parse(args, error))
        return false;
    if (link)
        *link = tool.m_context->link();
    return true;
}

bool Tarvikctl::parse(const QStringList &args, QString *error)
{
    QCommandLineParser &p = *m_parser;
    CommandContext &ctx = *m_context;
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    p.addOptions({
        {{"h", "help"}, "help"},
        {"rtu", "", "DEVICE"},
        {"baud", "", "N"},
        {"parity", "", "P"},
        {"data-bits", "", "N"},
        {"stop-bits", "", "N"},
        {"echo", "", "MODE"},
        {"tcp", "", "HOST"},
        {"rot", "", "HOST"},
        {"id", "", "N"},
        {"timeout", "", "MS"},
        {"retries", "", "N"},
        {"json", ""},
        {"stats", ""},
        {"version", ""},
        {"history-db", "", "URL"},
        {"read-only", ""},
    });
    // Options that several commands share are added once.
    QStringList known = {"h", "help", "rtu", "baud", "parity", "data-bits", "stop-bits",
                         "echo", "tcp", "rot", "id", "timeout", "retries", "json", "stats",
                         "version", "history-db", "read-only"};
    for (const Command *c : CommandTable::all()) {
        for (const QCommandLineOption &o : c->options()) {
            if (known.contains(o.names().first()))
                continue;
            known << o.names();
            p.addOption(o);
        }
    }
    // Negative numbers are values, not options: they are passed through the parser
    // under a mark that no option starts with and restored afterwards.
    static const QRegularExpression negative(QStringLiteral("^-(\\d|0[xX])"));
    const QString &mark = kNegativeMark;
    QStringList marked{QStringLiteral("tarvikctl")};
    for (const QString &a : args)
        marked << (negative.match(a).hasMatch() ? mark + a : a);
    if (!p.parse(marked)) {
        *error = p.errorText();
        return false;
    }
    QStringList positional;
    for (const QString &a : p.positionalArguments())
        positional << (a.startsWith(mark) ? a.mid(mark.size()) : a);
    ctx.setJson(p.isSet("json"));
    if (positional.isEmpty()) {
        *error = QStringLiteral("no command given");
        return false;
    }
    const QString name = positional.takeFirst();
    ctx.setPositional(positional);
    m_command = CommandTable::find(name);
    if (!m_command) {
        *error = QStringLiteral("unknown command '%1'").arg(name);
        return false;
    }
    ctx.setCommand(name);
    const QStringList accepted = m_command->acceptedOptions(positional);
    for (const QString &option : p.optionNames()) {
        const QString longName = option == QLatin1String("h") ? QStringLiteral("help") : option;
        const bool common = m_command->needsConnection()
                                ? kConnectionOptions.contains(longName)
                                : (longName == QLatin1String("json")
                                   || longName == QLatin1String("stats")
                                   || longName == QLatin1String("help")
                                   || longName == QLatin1String("version")
                                   || longName == QLatin1String("history-db")
                                   || longName == QLatin1String("read-only"));
        if (!common && !accepted.contains(longName)) {
            *error = QStringLiteral("option --%1 does not apply to %2").arg(option, name);
            return false;
        }
    }
    if (p.isSet("help"))
        return true;
    if (!m_command->checkArguments(positional, error))
        return false;
    if (!m_command->needsConnection())
        return true;
    if (m_command->connectionOptional() && !p.isSet("rtu") && !p.isSet("tcp")
        && !p.isSet("rot")) {
        for (const char *name : {"baud", "parity", "data-bits", "stop-bits", "echo", "id",
                                 "timeout", "retries"}) {
            if (p.isSet(name) && !m_command->acceptedOptions(positional).contains(name)) {
                *error = QStringLiteral("--%1 needs --rtu, --tcp or --rot")
                             .arg(QLatin1String(name));
                return false;
            }
        }
        return true;
    }
    return parseConnection(error);
}

bool Tarvikctl::parseConnection(QString *error)
{
    QCommandLineParser &p = *m_parser;
    LinkSettings &link = m_context->link();
    const int given = int(p.isSet("rtu")) + int(p.isSet("tcp")) + int(p.isSet("rot"));
    if (given != 1) {
        *error = given == 0 ? QStringLiteral("give one of --rtu, --tcp or --rot")
                            : QStringLiteral("give only one of --rtu, --tcp or --rot");
        return false;
    }
    const auto number = [&](const char *name, int min, int max, int *out) {
        if (!p.isSet(name))
            return true;
        const std::optional<int> v = RegisterText::parseNumber(p.value(name), min, max);
        if (!v) {
            *error = QStringLiteral("--%1 expects a number from %2 to %3")
                         .arg(QLatin1String(name)).arg(min).arg(max);
            return false;
        }
        *out = *v;
        return true;
    };
    if (!number("id", DeviceIdList::FirstId, DeviceIdList::LastId, &link.id)
        || !number("timeout", 1, 600000, &link.timeoutMs)
        || !number("retries", 0, ConnectParam::MaxRetries, &link.retries))
        return false;
    link.timeoutGiven = p.isSet("timeout");

    if (p.isSet("rtu")) {
        link.kind = LinkSettings::Rtu;
        link.device = p.value("rtu");
        if (link.device.isEmpty()) {
            *error = QStringLiteral("--rtu expects a device");
            return false;
        }
        if (!number("baud", 50, 4000000, &link.baudRate)
            || !number("data-bits", 7, 8, &link.dataBits)
            || !number("stop-bits", 1, 2, &link.stopBits))
            return false;
        if (p.isSet("parity")) {
            const QString parity = p.value("parity").toUpper();
            if (parity != "N" && parity != "E" && parity != "O") {
                *error = QStringLiteral("--parity expects N, E or O");
                return false;
            }
            link.parity = parity.at(0).toLatin1();
        }
        if (p.isSet("echo")) {
            const QString echo = p.value("echo").toLower();
            if (echo == QLatin1String("auto"))
                link.echo = RTUConnectParam::EchoAuto;
            else if (echo == QLatin1String("remove"))
                link.echo = RTUConnectParam::EchoRemove;
            else if (echo == QLatin1String("off"))
                link.echo = RTUConnectParam::EchoOff;
            else {
                *error = QStringLiteral("--echo expects auto, remove or off");
                return false;
            }
        }
        return true;
    }
    for (const char *name : {"baud", "parity", "data-bits", "stop-bits", "echo"}) {
        if (p.isSet(name)) {
            *error = QStringLiteral("--%1 applies to --rtu only").arg(QLatin1String(name));
            return false;
        }
    }
    const bool tcp = p.isSet("tcp");
    link.kind = tcp ? LinkSettings::Tcp : LinkSettings::Rot;
    const QString text = p.value(tcp ? "tcp" : "rot");
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    QString host = colon >= 0 ? text.left(colon) : text;
    if (colon >= 0) {
        const std::optional<int> port = RegisterText::parseNumber(text.mid(colon + 1), 1, 65535);
        if (!port) {
            *error = QStringLiteral("bad port in '%1'").arg(text);
            return false;
        }
        link.port = *port;
    } else if (!tcp) {
        *error = QStringLiteral("--rot expects HOST:PORT");
        return false;
    }
    link.host = numericHost(host);
    if (host.isEmpty() || link.host.isEmpty()) {
        *error = QStringLiteral("unknown host '%1'").arg(host);
        return false;
    }
    return true;
}
