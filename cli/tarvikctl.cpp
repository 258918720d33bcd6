#include "tarvikctl.h"

#include "configdocument.h"
#include "connectparam.h"
#include "devicelink.h"
#include "devicescanner.h"
#include "devicestatus.h"
#include "filesaver.h"
#include "interruptguard.h"
#include "progressbar.h"
#include "registermap.h"
#include "registertext.h"
#include "rtuconnectparam.h"
#include "tarvikdatamodel.h"
#include "ymodemfiletransmit.h"

#include <QCommandLineParser>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// How long the closing block may go unanswered after the receiver confirmed the end of
// the file and asked for the next one, and how often an interrupt is looked for.
constexpr int ClosingWaitMs = 3000;
constexpr int InterruptPollMs = 20;

const char kConnectionHelp[] =
    "Connection (all device commands):\n"
    "  --rtu DEVICE         serial line, e.g. /dev/ttyUSB0\n"
    "    --baud N           baud rate (default 115200)\n"
    "    --parity N|E|O     parity (default N)\n"
    "    --data-bits N      7 or 8 (default 8)\n"
    "    --stop-bits N      1 or 2 (default 1)\n"
    "  --tcp HOST[:PORT]    Modbus TCP (default port 502)\n"
    "  --rot HOST:PORT      Modbus RTU frames over TCP\n"
    "  --id N               device id 1..247 (default 1)\n"
    "  --timeout MS         response timeout (default 1000; for scan: per probe)\n"
    "  --retries N          send a request again after silence or a bad CRC, 0..3 "
    "(default 0)\n"
    "  --json               machine-readable output on stdout\n";

const char kExitCodes[] =
    "Exit codes:\n"
    "  0  success\n"
    "  2  usage error: bad command line, or a file that cannot be read or written\n"
    "  3  connection failure: the line or host cannot be opened, or no device answers\n"
    "  4  device error: an exception reply or a malformed answer\n"
    "  5  verification mismatch: read back differs from what was written, or diff found\n"
    "     differences\n"
    "  6  transfer failure: the firmware transfer did not complete\n";

struct CommandInfo
{
    const char *name;
    const char *usage;
    const char *summary;
    QStringList options; // besides the connection options
};

const QList<CommandInfo> &commandTable()
{
    static const QList<CommandInfo> table = {
        {"scan", "scan [--ids A-B] [--all-bauds]",
         "Finds the devices on a bus. Over a serial line: the ids of the range at the\n"
         "line setting given or, with --all-bauds, at each of the device's seven baud\n"
         "rates and four data formats. Over TCP or RTU-over-TCP: the ids of the range.\n"
         "Prints id, line settings, product model, product ID and driver version of each\n"
         "device found. Exits with 3 when none answered.\n"
         "  --ids A-B       ids to probe (default 1-247)\n"
         "  --all-bauds     every rate and data format the device supports\n",
         {"ids", "all-bauds"}},
        {"info", "info",
         "Model, product ID, serial number, driver and hardware versions, and the\n"
         "status and alarm words decoded by name.\n",
         {}},
        {"read", "read ADDR [COUNT] [--raw]",
         "Reads COUNT registers from ADDR (decimal or 0x hex; COUNT defaults to the\n"
         "size of the register at ADDR) and shows them by register name and value.\n"
         "  --raw           plain words only\n",
         {"raw"}},
        {"write", "write ADDR VALUE... [--raw]",
         "Writes the words (decimal, 0x hex or negative for signed registers) from ADDR,\n"
         "reads them back and compares.\n"
         "  --raw           plain words only\n",
         {"raw"}},
        {"export", "export FILE [--regions LIST]",
         "Reads the regions from the device and writes a configuration file.\n"
         "  --regions LIST  comma-separated region numbers, e.g. 0x05,0x07 (default all)\n",
         {"regions"}},
        {"import", "import FILE [--regions LIST] [--dry-run] [--force]",
         "Writes the file's entries to the device, reads them back and verifies.\n"
         "Exits with 5 when no entry can be written.\n"
         "  --regions LIST  only these regions of the file (default all in the file)\n"
         "  --dry-run       write nothing; list the entries that would change\n"
         "  --force         write a file made for another device type\n",
         {"regions", "dry-run", "force"}},
        {"diff", "diff FILE [--regions LIST]",
         "Compares the device with a configuration file by register name and lists the\n"
         "entries that differ. Exits with 5 when there are differences or nothing to\n"
         "compare.\n"
         "  --regions LIST  only these regions of the file\n",
         {"regions"}},
        {"save", "save",
         "Stores the current parameters in the device's power-off storage.\n", {}},
        {"flash", "flash FIRMWARE --port DEVICE [--baud N]",
         "Sends a firmware file to a listening boot loader with YMODEM; shows its MD5\n"
         "first, then the progress and the final status.\n"
         "  --port DEVICE   serial line of the boot loader\n"
         "  --baud N        baud rate (default 115200)\n",
         {"port", "baud"}},
    };
    return table;
}

const CommandInfo *findCommand(const QString &name)
{
    for (const CommandInfo &c : commandTable())
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

const QStringList kConnectionOptions = {"rtu", "baud", "parity", "data-bits", "stop-bits",
                                        "tcp", "rot", "id", "timeout", "retries", "json",
                                        "help"};

bool isFileRegion(int number)
{
    const std::optional<RegionInfo> info = RegisterMap::region(number);
    return info && info->inConfigFiles;
}

QList<int> fileRegions()
{
    QList<int> out;
    for (const RegionInfo &r : RegisterMap::regions())
        if (r.inConfigFiles)
            out << r.number;
    return out;
}

QJsonArray wordArray(const QVector<quint16> &words)
{
    QJsonArray a;
    for (quint16 w : words)
        a.append(int(w));
    return a;
}

QString wordList(const QVector<quint16> &words)
{
    QStringList parts;
    for (quint16 w : words)
        parts << QString::number(w);
    return parts.join(QLatin1Char(' '));
}

// The value of words at addr as their register shows it, or the plain words when no
// register starts there with exactly that many words.
QString valueText(int addr, const QVector<quint16> &words)
{
    const std::optional<RegisterConfig> reg = RegisterMap::registerAt(addr);
    if (reg && reg->address == addr && reg->count == words.size())
        return RegisterText::decoded(*reg, words);
    return wordList(words);
}

QString registerName(int addr)
{
    const std::optional<RegisterConfig> reg = RegisterMap::registerAt(addr);
    return reg && reg->address == addr ? reg->name : QString();
}

// One row per register of a block read from first: whole registers decoded, words of
// a register cut by the block's ends and unnamed words shown plainly.
QVector<quint16> wordsOf(const ConfigWrite &w)
{
    QVector<quint16> words;
    for (int v : w.values)
        words << quint16(v);
    return words;
}

// A planned entry whose words on the device differ from the file's.
struct EntryDifference
{
    ConfigWrite write;
    QVector<quint16> device;
    QVector<quint16> file;

    QString name() const
    {
        const QString n = registerName(write.address);
        return n.isEmpty() ? write.entryKey : n;
    }
    QJsonObject toJson() const
    {
        return QJsonObject{{"name", name()},
                           {"entry", write.entryKey},
                           {"address", write.address},
                           {"device", wordArray(device)},
                           {"file", wordArray(file)},
                           {"device_text", valueText(write.address, device)},
                           {"file_text", valueText(write.address, file)}};
    }
};

// Dry run, import verification and diff all compare the entries an import writes.
QList<EntryDifference> differingEntries(const ConfigImportPlan &plan,
                                        const TarvikDataModel &image)
{
    QList<EntryDifference> out;
    for (const ConfigWrite &w : plan.writes) {
        const QVector<quint16> file = wordsOf(w);
        const QVector<quint16> device = image.registers(w.address, int(file.size()));
        if (device != file)
            out.append(EntryDifference{w, device, file});
    }
    return out;
}

QJsonArray registerRows(int first, const QVector<quint16> &words, bool raw)
{
    QJsonArray rows;
    const int end = first + int(words.size());
    for (int addr = first; addr < end;) {
        const std::optional<RegisterConfig> reg = RegisterMap::registerAt(addr);
        QJsonObject row;
        row.insert("address", addr);
        int n = 1;
        if (reg) {
            row.insert("name", reg->name);
            if (!raw && reg->address == addr && addr + reg->count <= end) {
                n = reg->count;
                const QVector<quint16> w = words.mid(addr - first, n);
                row.insert("value", RegisterText::decodedJson(*reg, w));
                row.insert("text", RegisterText::decoded(*reg, w));
            } else if (reg->count > 1) {
                row.insert("part", QStringLiteral("word %1 of %2")
                                       .arg(addr - reg->address + 1).arg(reg->count));
            }
        }
        row.insert("words", wordArray(words.mid(addr - first, n)));
        rows.append(row);
        addr += n;
    }
    return rows;
}

void printRows(const QJsonArray &rows)
{
    for (const QJsonValue &v : rows) {
        const QJsonObject row = v.toObject();
        QVector<quint16> words;
        for (const QJsonValue &w : row.value("words").toArray())
            words << quint16(w.toInt());
        QString name = row.value("name").toString();
        if (row.contains("part"))
            name += QStringLiteral(" (%1)").arg(row.value("part").toString());
        QString value;
        if (row.contains("text"))
            value = row.value("text").toString() + QStringLiteral("  [%1]").arg(wordList(words));
        else
            value = RegisterText::word(words.value(0));
        std::printf("%s  %-28s %s\n", qPrintable(RegisterText::address(row["address"].toInt())),
                    qPrintable(name.isEmpty() ? QStringLiteral("-") : name),
                    qPrintable(value));
    }
}

QString bitText(int word, const QStringList &names)
{
    return QStringLiteral("0x%1  %2")
        .arg(QString::number(word, 16).toUpper().rightJustified(4, QLatin1Char('0')),
             names.isEmpty() ? QStringLiteral("(none)") : names.join(QStringLiteral(", ")));
}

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

QStringList Tarvikctl::commands()
{
    QStringList out;
    for (const CommandInfo &c : commandTable())
        out << QLatin1String(c.name);
    return out;
}

QString Tarvikctl::helpText(const QString &command) const
{
    QString text;
    if (const CommandInfo *c = findCommand(command)) {
        text = QStringLiteral("Usage: tarvikctl [connection] %1\n\n%2\n")
                   .arg(QLatin1String(c->usage), QLatin1String(c->summary));
        if (command != QLatin1String("flash"))
            text += QLatin1String(kConnectionHelp) + QLatin1Char('\n');
        else
            text += QStringLiteral("  --json          machine-readable output on stdout\n\n");
        return text + QLatin1String(kExitCodes);
    }
    text = QStringLiteral("Usage: tarvikctl [connection] COMMAND [ARGS]\n\n"
                          "Commissioning and service of Tarvik grippers without a window.\n\n"
                          "Commands:\n");
    for (const CommandInfo &c : commandTable())
        text += QStringLiteral("  %1\n").arg(QLatin1String(c.usage));
    text += QStringLiteral("\n'tarvikctl COMMAND --help' describes one command.\n\n");
    return text + QLatin1String(kConnectionHelp) + QLatin1Char('\n') + QLatin1String(kExitCodes);
}

int Tarvikctl::run(const QStringList &args)
{
    QCommandLineParser parser;
    m_parser = &parser;
    QString error;
    // Known before parsing, so that a command line the parser refuses still answers
    // in JSON when JSON was asked for.
    m_json = args.contains(QStringLiteral("--json")) || args.contains(QStringLiteral("-json"));
    const bool parsed = parse(args, &error);
    if (parser.isSet("help")) {
        if (m_json)
            printJson(QJsonObject{{"ok", true}, {"help", helpText(m_command)}});
        else
            std::fputs(qPrintable(helpText(m_command)), stdout);
        return ExitSuccess;
    }
    if (!parsed)
        return fail(ExitUsage, error + QStringLiteral(" (see tarvikctl --help)"));

    if (m_command == QLatin1String("scan"))
        return scan();
    if (m_command == QLatin1String("info"))
        return info();
    if (m_command == QLatin1String("read"))
        return readRegisters();
    if (m_command == QLatin1String("write"))
        return writeRegisters();
    if (m_command == QLatin1String("export"))
        return exportFile();
    if (m_command == QLatin1String("import"))
        return importFile();
    if (m_command == QLatin1String("diff"))
        return diffFile();
    if (m_command == QLatin1String("save"))
        return save();
    return flash();
}

bool Tarvikctl::parse(const QStringList &args, QString *error)
{
    QCommandLineParser &p = *m_parser;
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    p.addOptions({
        {{"h", "help"}, "help"},
        {"rtu", "", "DEVICE"},
        {"baud", "", "N"},
        {"parity", "", "P"},
        {"data-bits", "", "N"},
        {"stop-bits", "", "N"},
        {"tcp", "", "HOST"},
        {"rot", "", "HOST"},
        {"id", "", "N"},
        {"timeout", "", "MS"},
        {"retries", "", "N"},
        {"json", ""},
        {"ids", "", "A-B"},
        {"all-bauds", ""},
        {"raw", ""},
        {"regions", "", "LIST"},
        {"dry-run", ""},
        {"force", ""},
        {"port", "", "DEVICE"},
    });
    // Negative numbers are values, not options: they are passed through the parser
    // under a mark that no option starts with and restored afterwards.
    static const QRegularExpression negative(QStringLiteral("^-(\\d|0[xX])"));
    static const QString mark = QStringLiteral("\x01");
    QStringList marked{QStringLiteral("tarvikctl")};
    for (const QString &a : args)
        marked << (negative.match(a).hasMatch() ? mark + a : a);
    if (!p.parse(marked)) {
        *error = p.errorText();
        return false;
    }
    m_positional.clear();
    for (const QString &a : p.positionalArguments())
        m_positional << (a.startsWith(mark) ? a.mid(mark.size()) : a);
    m_json = p.isSet("json");
    if (m_positional.isEmpty()) {
        *error = QStringLiteral("no command given");
        return false;
    }
    m_command = m_positional.takeFirst();
    const CommandInfo *c = findCommand(m_command);
    if (!c) {
        *error = QStringLiteral("unknown command '%1'").arg(m_command);
        m_command.clear();
        return false;
    }
    for (const QString &name : p.optionNames()) {
        const QString longName = name == QLatin1String("h") ? QStringLiteral("help") : name;
        const bool common = m_command != QLatin1String("flash")
                                ? kConnectionOptions.contains(longName)
                                : (longName == QLatin1String("json")
                                   || longName == QLatin1String("help"));
        if (!common && !c->options.contains(longName)) {
            *error = QStringLiteral("option --%1 does not apply to %2").arg(name, m_command);
            return false;
        }
    }
    if (p.isSet("help"))
        return true;

    // The number of positional arguments each command takes.
    const int n = int(m_positional.size());
    const auto wants = [&](int min, int max) {
        if (n >= min && n <= max)
            return true;
        *error = n < min ? QStringLiteral("%1 needs more arguments").arg(m_command)
                         : QStringLiteral("unexpected argument '%1'").arg(m_positional.last());
        return false;
    };
    if (m_command == QLatin1String("read") && !wants(1, 2))
        return false;
    if (m_command == QLatin1String("write") && n > 1 + RegisterMap::MaxWriteCount) {
        *error = QStringLiteral("write takes at most %1 values, the most one Modbus write "
                                "request carries (%2 given)")
                     .arg(RegisterMap::MaxWriteCount).arg(n - 1);
        return false;
    }
    if (m_command == QLatin1String("write") && !wants(2, 1 + RegisterMap::MaxWriteCount))
        return false;
    if ((m_command == QLatin1String("export") || m_command == QLatin1String("import")
         || m_command == QLatin1String("diff") || m_command == QLatin1String("flash"))
        && !wants(1, 1))
        return false;
    if ((m_command == QLatin1String("scan") || m_command == QLatin1String("info")
         || m_command == QLatin1String("save"))
        && !wants(0, 0))
        return false;
    if (m_command == QLatin1String("flash"))
        return true;
    return parseConnection(error);
}

bool Tarvikctl::parseConnection(QString *error)
{
    QCommandLineParser &p = *m_parser;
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
    if (!number("id", 1, 247, &m_link.id) || !number("timeout", 1, 600000, &m_link.timeoutMs)
        || !number("retries", 0, ConnectParam::MaxRetries, &m_link.retries))
        return false;
    m_link.timeoutGiven = p.isSet("timeout");

    if (p.isSet("rtu")) {
        m_link.kind = LinkSettings::Rtu;
        m_link.device = p.value("rtu");
        if (m_link.device.isEmpty()) {
            *error = QStringLiteral("--rtu expects a device");
            return false;
        }
        if (!number("baud", 50, 4000000, &m_link.baudRate)
            || !number("data-bits", 7, 8, &m_link.dataBits)
            || !number("stop-bits", 1, 2, &m_link.stopBits))
            return false;
        if (p.isSet("parity")) {
            const QString parity = p.value("parity").toUpper();
            if (parity != "N" && parity != "E" && parity != "O") {
                *error = QStringLiteral("--parity expects N, E or O");
                return false;
            }
            m_link.parity = parity.at(0).toLatin1();
        }
        return true;
    }
    for (const char *name : {"baud", "parity", "data-bits", "stop-bits"}) {
        if (p.isSet(name)) {
            *error = QStringLiteral("--%1 applies to --rtu only").arg(QLatin1String(name));
            return false;
        }
    }
    const bool tcp = p.isSet("tcp");
    m_link.kind = tcp ? LinkSettings::Tcp : LinkSettings::Rot;
    const QString text = p.value(tcp ? "tcp" : "rot");
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    QString host = colon >= 0 ? text.left(colon) : text;
    if (colon >= 0) {
        const std::optional<int> port = RegisterText::parseNumber(text.mid(colon + 1), 1, 65535);
        if (!port) {
            *error = QStringLiteral("bad port in '%1'").arg(text);
            return false;
        }
        m_link.port = *port;
    } else if (!tcp) {
        *error = QStringLiteral("--rot expects HOST:PORT");
        return false;
    }
    m_link.host = numericHost(host);
    if (host.isEmpty() || m_link.host.isEmpty()) {
        *error = QStringLiteral("unknown host '%1'").arg(host);
        return false;
    }
    return true;
}

bool Tarvikctl::parseRegions(const QString &text, QList<int> *regions, QString *error) const
{
    regions->clear();
    if (text.trimmed().compare(QLatin1String("all"), Qt::CaseInsensitive) == 0) {
        *regions = fileRegions();
        return true;
    }
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const std::optional<int> n = RegisterText::parseNumber(part, 0, 0xFF);
        if (!n || !isFileRegion(*n)) {
            *error = QStringLiteral("'%1' is not a region of configuration files "
                                    "(0x01..0x0B without 0x04)").arg(part.trimmed());
            return false;
        }
        if (!regions->contains(*n))
            regions->append(*n);
    }
    if (regions->isEmpty()) {
        *error = QStringLiteral("--regions expects a list such as 0x05,0x07");
        return false;
    }
    std::sort(regions->begin(), regions->end());
    return true;
}

bool Tarvikctl::checkPlan(const ConfigImportPlan &plan, QJsonObject *result) const
{
    QStringList skipped = plan.errors;
    for (const QString &key : plan.notImported)
        skipped << QStringLiteral("Not marked for import: %1").arg(key);
    for (const QString &e : skipped)
        warn(QStringLiteral("skipped: ") + e);
    result->insert("skipped", QJsonArray::fromStringList(skipped));
    return !plan.writes.isEmpty();
}

int Tarvikctl::fail(ExitCode code, const QString &message, QJsonObject extra)
{
    std::fprintf(stderr, "tarvikctl: %s\n", qPrintable(message));
    if (m_json) {
        extra.insert("ok", false);
        extra.insert("error", message);
        extra.insert("exit_code", int(code));
        if (!m_command.isEmpty())
            extra.insert("command", m_command);
        printJson(extra);
    }
    return code;
}

void Tarvikctl::warn(const QString &message) const
{
    std::fprintf(stderr, "tarvikctl: %s\n", qPrintable(message));
}

void Tarvikctl::printJson(const QJsonObject &object) const
{
    std::fputs(QJsonDocument(object).toJson(QJsonDocument::Indented).constData(), stdout);
    std::fflush(stdout);
}

void Tarvikctl::print(const QString &line) const
{
    if (!m_json)
        std::printf("%s\n", qPrintable(line));
}

bool Tarvikctl::openLink(DeviceLink *link, int *exitCode)
{
    if (link->open())
        return true;
    *exitCode = fail(link->failureCode(), link->failure());
    return false;
}

bool Tarvikctl::readRegions(DeviceLink *link, const QList<int> &regions, TarvikDataModel *image)
{
    for (const QPair<int, int> &read : RegisterMap::imageReads(regions)) {
        QVector<quint16> words;
        if (!link->read(read.first, read.second, &words))
            return false;
        image->setRegisters(read.first, int(words.size()), words.constData());
    }
    return true;
}

int Tarvikctl::scan()
{
    int firstId = 1;
    int lastId = 247;
    if (m_parser->isSet("ids")) {
        const QStringList ends = m_parser->value("ids").split(QLatin1Char('-'));
        const std::optional<int> a = RegisterText::parseNumber(ends.value(0), 1, 247);
        const std::optional<int> b = ends.size() == 2
                                         ? RegisterText::parseNumber(ends.value(1), 1, 247)
                                         : a;
        if (!a || !b || *b < *a || ends.size() > 2)
            return fail(ExitUsage, QStringLiteral("--ids expects A-B within 1-247"));
        firstId = *a;
        lastId = *b;
    }
    const bool allBauds = m_parser->isSet("all-bauds");
    if (allBauds && m_link.kind != LinkSettings::Rtu)
        return fail(ExitUsage, QStringLiteral("--all-bauds applies to --rtu only"));

    DeviceScanner scanner(m_link, firstId, lastId);
    scanner.setAllLineSettings(allBauds);
    if (m_link.timeoutGiven)
        scanner.setProbeTimeoutMs(m_link.timeoutMs);
    ProgressBar bar(QStringLiteral("scan"));
    scanner.setProgressHandler([&bar](int done, int total, const LinkSettings &line) {
        bar.update(done, total, line.lineText());
    });
    QList<DeviceScanner::Hit> hits;
    const bool ok = scanner.run(&hits);
    bar.finish();
    if (!ok)
        return fail(scanner.failureCode(), scanner.failure());

    QJsonArray devices;
    for (const DeviceScanner::Hit &h : hits) {
        QJsonObject d;
        d.insert("id", h.id);
        if (h.line.kind == LinkSettings::Rtu) {
            d.insert("baud", h.line.baudRate);
            d.insert("parity", QString(QChar(h.line.parity)));
            d.insert("data_bits", h.line.dataBits);
            d.insert("stop_bits", h.line.stopBits);
        }
        d.insert("line", h.line.lineText());
        d.insert("model", h.model);
        d.insert("product_id", h.productId);
        d.insert("driver_version", h.driverVersion);
        if (!h.error.isEmpty())
            d.insert("error", h.error);
        devices.append(d);
        print(QStringLiteral("id %1  %2  model \"%3\"  product ID %4  driver %5%6")
                  .arg(h.id).arg(h.line.lineText(), h.model, h.productId, h.driverVersion,
                       h.error.isEmpty() ? QString() : QStringLiteral("  (") + h.error + ')'));
    }
    QJsonObject o;
    o.insert("command", m_command);
    o.insert("first_id", firstId);
    o.insert("last_id", lastId);
    o.insert("probe_timeout_ms", scanner.probeTimeoutMs());
    o.insert("devices", devices);
    if (hits.isEmpty()) {
        print(QStringLiteral("0 devices found"));
        return fail(ExitConnection, QStringLiteral("no device answered"), o);
    }
    o.insert("ok", true);
    if (m_json)
        printJson(o);
    print(QStringLiteral("%1 device%2 found").arg(hits.size()).arg(hits.size() == 1 ? "" : "s"));
    return ExitSuccess;
}

int Tarvikctl::info()
{
    DeviceLink link(m_link);
    int rc = 0;
    if (!openLink(&link, &rc))
        return rc;
    const int first = RegisterMap::ProductModel;
    const int count = RegisterMap::HardwareVersion + RegisterMap::HardwareVersionCount - first;
    QVector<quint16> identity;
    QVector<quint16> live;
    if (!link.read(first, count, &identity)
        || !link.read(RegisterMap::StatusBits,
                      RegisterMap::AlarmWordB - RegisterMap::StatusBits + 1, &live))
        return fail(link.failureCode(), link.failure());

    const auto text = [&](int addr) {
        const std::optional<RegisterConfig> reg = RegisterMap::registerAt(addr);
        return reg ? RegisterText::decodedJson(*reg, identity.mid(addr - first, reg->count))
                         .toString()
                   : QString();
    };
    const int status = live.at(0);
    const int alarmA = live.at(RegisterMap::AlarmWordA - RegisterMap::StatusBits);
    const int alarmB = live.at(RegisterMap::AlarmWordB - RegisterMap::StatusBits);
    const QStringList statusNames = DeviceStatus::statusNames(status);
    const QStringList alarmANames = DeviceStatus::alarmANames(alarmA);
    const QStringList alarmBNames = DeviceStatus::alarmBNames(alarmB);

    if (m_json) {
        QJsonObject o;
        o.insert("ok", true);
        o.insert("command", m_command);
        o.insert("id", m_link.id);
        o.insert("model", text(RegisterMap::ProductModel));
        o.insert("product_id", text(RegisterMap::ProductId));
        o.insert("serial_number", text(RegisterMap::ProductSerial));
        o.insert("driver_version", text(RegisterMap::DriverVersion));
        o.insert("hardware_version", text(RegisterMap::HardwareVersion));
        o.insert("status", QJsonObject{{"word", status},
                                       {"bits", QJsonArray::fromStringList(statusNames)}});
        o.insert("alarm_a", QJsonObject{{"word", alarmA},
                                        {"bits", QJsonArray::fromStringList(alarmANames)}});
        o.insert("alarm_b", QJsonObject{{"word", alarmB},
                                        {"bits", QJsonArray::fromStringList(alarmBNames)}});
        printJson(o);
        return ExitSuccess;
    }
    print(QStringLiteral("Device id:         %1").arg(m_link.id));
    print(QStringLiteral("Model:             %1").arg(text(RegisterMap::ProductModel)));
    print(QStringLiteral("Product ID:        %1").arg(text(RegisterMap::ProductId)));
    print(QStringLiteral("Serial number:     %1").arg(text(RegisterMap::ProductSerial)));
    print(QStringLiteral("Driver version:    %1").arg(text(RegisterMap::DriverVersion)));
    print(QStringLiteral("Hardware version:  %1").arg(text(RegisterMap::HardwareVersion)));
    print(QStringLiteral("Status:            %1").arg(bitText(status, statusNames)));
    print(QStringLiteral("Alarm word A:      %1").arg(bitText(alarmA, alarmANames)));
    print(QStringLiteral("Alarm word B:      %1").arg(bitText(alarmB, alarmBNames)));
    return ExitSuccess;
}

int Tarvikctl::readRegisters()
{
    const std::optional<int> addr = RegisterText::parseNumber(m_positional.at(0), 0, 0xFFFF);
    if (!addr)
        return fail(ExitUsage, QStringLiteral("ADDR must be 0..65535 (decimal or 0x hex)"));
    int count = 1;
    if (m_positional.size() > 1) {
        const std::optional<int> c =
            RegisterText::parseNumber(m_positional.at(1), 1, 0x10000 - *addr);
        if (!c)
            return fail(ExitUsage, QStringLiteral("COUNT must be 1..%1").arg(0x10000 - *addr));
        count = *c;
    } else if (const std::optional<RegisterConfig> reg = RegisterMap::registerAt(*addr)) {
        if (reg->address == *addr)
            count = reg->count;
    }
    DeviceLink link(m_link);
    int rc = 0;
    if (!openLink(&link, &rc))
        return rc;
    QVector<quint16> words;
    if (!link.read(*addr, count, &words))
        return fail(link.failureCode(), link.failure());
    const QJsonArray rows = registerRows(*addr, words, m_parser->isSet("raw"));
    if (m_json) {
        printJson(QJsonObject{{"ok", true}, {"command", m_command}, {"id", m_link.id},
                              {"address", *addr}, {"count", count}, {"registers", rows}});
    } else {
        printRows(rows);
    }
    return ExitSuccess;
}

int Tarvikctl::writeRegisters()
{
    const std::optional<int> addr = RegisterText::parseNumber(m_positional.at(0), 0, 0xFFFF);
    if (!addr)
        return fail(ExitUsage, QStringLiteral("ADDR must be 0..65535 (decimal or 0x hex)"));
    QVector<quint16> values;
    for (int i = 1; i < m_positional.size(); ++i) {
        const std::optional<int> v = RegisterText::parseNumber(m_positional.at(i), -32768, 65535);
        if (!v)
            return fail(ExitUsage, QStringLiteral("'%1' is not a register word "
                                                  "(-32768..65535, decimal or 0x hex)")
                                       .arg(m_positional.at(i)));
        values << quint16(*v & 0xFFFF);
    }
    if (*addr + values.size() > 0x10000)
        return fail(ExitUsage, QStringLiteral("the values run past address 65535"));

    DeviceLink link(m_link);
    int rc = 0;
    if (!openLink(&link, &rc))
        return rc;
    if (!link.write(*addr, values))
        return fail(link.failureCode(), link.failure());
    QVector<quint16> back;
    if (!link.read(*addr, int(values.size()), &back))
        return fail(link.failureCode(),
                    QStringLiteral("written, but the read-back failed: ") + link.failure());

    QJsonArray mismatches;
    for (int i = 0; i < values.size(); ++i) {
        if (values.at(i) == back.at(i))
            continue;
        mismatches.append(QJsonObject{{"address", *addr + i}, {"written", int(values.at(i))},
                                      {"read", int(back.at(i))}});
        warn(QStringLiteral("%1 %2: wrote %3, read back %4")
                 .arg(RegisterText::address(*addr + i), registerName(*addr + i))
                 .arg(values.at(i)).arg(back.at(i)));
    }
    const QJsonArray rows = registerRows(*addr, back, m_parser->isSet("raw"));
    QJsonObject result{{"command", m_command}, {"id", m_link.id}, {"address", *addr},
                       {"registers", rows}, {"mismatches", mismatches}};
    if (!m_json)
        printRows(rows);
    if (!mismatches.isEmpty())
        return fail(ExitMismatch,
                    QStringLiteral("read-back differs in %1 of %2 registers")
                        .arg(mismatches.size()).arg(values.size()),
                    result);
    result.insert("ok", true);
    if (m_json)
        printJson(result);
    print(QStringLiteral("verified"));
    return ExitSuccess;
}

int Tarvikctl::exportFile()
{
    QList<int> regions = fileRegions();
    QString error;
    if (m_parser->isSet("regions") && !parseRegions(m_parser->value("regions"), &regions, &error))
        return fail(ExitUsage, error);
    const QString path = m_positional.at(0);
    // A target that cannot take the file is known before the device is read for it.
    if (!FileSaver::canSave(path, &error))
        return fail(ExitUsage, QStringLiteral("%1: %2").arg(path, error));

    DeviceLink link(m_link);
    int rc = 0;
    if (!openLink(&link, &rc))
        return rc;
    TarvikDataModel image;
    ProgressBar bar(QStringLiteral("export"));
    for (int i = 0; i < regions.size(); ++i) {
        bar.update(i, regions.size(), ConfigDocument::regionKey(regions.at(i)));
        if (!readRegions(&link, {regions.at(i)}, &image))
            return fail(link.failureCode(), link.failure());
    }
    bar.finish();
    const ConfigFileResult result =
        ConfigDocument::exportToFile(path, &image, regions, QDateTime::currentDateTime());
    if (!result.success)
        return fail(ExitUsage, QStringLiteral("%1: %2").arg(path, result.message));
    QStringList keys;
    for (int r : regions)
        keys << ConfigDocument::regionKey(r);
    if (m_json)
        printJson(QJsonObject{{"ok", true}, {"command", m_command}, {"file", path},
                              {"regions", QJsonArray::fromStringList(keys)},
                              {"values", result.total}});
    print(QStringLiteral("exported %1 values of regions %2 to %3")
              .arg(result.total).arg(keys.join(QLatin1Char(',')), path));
    return ExitSuccess;
}

int Tarvikctl::importFile()
{
    const QString path = m_positional.at(0);
    QJsonObject document;
    QString error;
    QList<int> present;
    if (!ConfigDocument::readFile(path, &document, &error)
        || !ConfigDocument::regionsPresent(document, &present, &error))
        return fail(ExitUsage, QStringLiteral("%1: %2").arg(path, error));
    QList<int> chosen = present;
    if (m_parser->isSet("regions")) {
        if (!parseRegions(m_parser->value("regions"), &chosen, &error))
            return fail(ExitUsage, error);
        for (int r : chosen)
            if (!present.contains(r))
                warn(QStringLiteral("region %1 is not in the file").arg(
                    ConfigDocument::regionKey(r)));
    }
    const QString foreign = ConfigDocument::foreignDeviceType(document);
    if (!foreign.isEmpty() && !m_parser->isSet("force"))
        return fail(ExitUsage, QStringLiteral("%1: the file is for device type \"%2\", not "
                                              "\"%3\"; nothing was written (--force writes "
                                              "it anyway)")
                                   .arg(path, foreign, ConfigDocument::deviceType()));
    const ConfigImportPlan plan = ConfigDocument::plan(document, chosen);
    QJsonObject result{{"command", m_command}, {"file", path}};
    if (!checkPlan(plan, &result))
        return fail(ExitMismatch,
                    QStringLiteral("%1: nothing to import: the chosen regions hold no entry "
                                   "that can be written").arg(path),
                    result);

    DeviceLink link(m_link);
    int rc = 0;
    if (!openLink(&link, &rc))
        return rc;
    // Regions with writes, read whole for the comparisons.
    QList<int> touched;
    for (const ConfigWrite &w : plan.writes)
        if (!touched.contains(w.address / RegisterMap::RegionSize))
            touched << w.address / RegisterMap::RegionSize;
    TarvikDataModel before;

    if (m_parser->isSet("dry-run")) {
        if (!readRegions(&link, touched, &before))
            return fail(link.failureCode(), link.failure(), result);
        QJsonArray changes;
        for (const EntryDifference &d : differingEntries(plan, before)) {
            changes.append(d.toJson());
            print(QStringLiteral("would write %1 %2: %3 -> %4")
                      .arg(d.write.entryKey, d.name(), valueText(d.write.address, d.device),
                           valueText(d.write.address, d.file)));
        }
        print(QStringLiteral("%1 of %2 entries would change (nothing written)")
                  .arg(changes.size()).arg(plan.writes.size()));
        result.insert("ok", true);
        result.insert("dry_run", true);
        result.insert("changes", changes);
        if (m_json)
            printJson(result);
        return ExitSuccess;
    }

    ProgressBar bar(QStringLiteral("import"));
    QJsonArray written;
    int values = 0;
    for (int i = 0; i < plan.writes.size(); ++i) {
        const ConfigWrite &w = plan.writes.at(i);
        bar.update(i, plan.writes.size(), w.regionKey + QLatin1Char('/') + w.entryKey);
        const QVector<quint16> words = wordsOf(w);
        // One write-multiple per entry, as the program imports.
        if (!link.write(w.address, words, true)) {
            bar.finish();
            result.insert("written", written);
            result.insert("values_written", values);
            result.insert("failed_entry", w.entryKey);
            print(QStringLiteral("written before the failure: %1 entries, %2 values")
                      .arg(written.size()).arg(values));
            for (const QJsonValue &e : written)
                print(QStringLiteral("  %1").arg(e.toString()));
            return fail(link.failureCode(),
                        QStringLiteral("import stopped at entry %1 (%2): %3")
                            .arg(w.entryKey, registerName(w.address), link.failure()),
                        result);
        }
        written.append(w.entryKey);
        values += int(words.size());
    }
    bar.finish();
    result.insert("written", written);
    result.insert("values_written", values);

    TarvikDataModel after;
    if (!readRegions(&link, touched, &after))
        return fail(link.failureCode(),
                    QStringLiteral("written, but the read-back failed: ") + link.failure(),
                    result);
    QJsonArray mismatches;
    for (const EntryDifference &d : differingEntries(plan, after)) {
        mismatches.append(d.toJson());
        warn(QStringLiteral("%1 %2: file %3, device %4")
                 .arg(d.write.entryKey, d.name(), valueText(d.write.address, d.file),
                      valueText(d.write.address, d.device)));
    }
    result.insert("mismatches", mismatches);
    if (!mismatches.isEmpty()) {
        print(QStringLiteral("imported %1 entries (%2 values)").arg(written.size()).arg(values));
        return fail(ExitMismatch,
                    QStringLiteral("%1 of %2 entries differ on read-back")
                        .arg(mismatches.size()).arg(written.size()),
                    result);
    }
    result.insert("ok", true);
    if (m_json)
        printJson(result);
    print(QStringLiteral("imported %1 entries (%2 values); verified")
              .arg(written.size()).arg(values));
    return ExitSuccess;
}

int Tarvikctl::diffFile()
{
    const QString path = m_positional.at(0);
    QJsonObject document;
    QString error;
    QList<int> present;
    if (!ConfigDocument::readFile(path, &document, &error)
        || !ConfigDocument::regionsPresent(document, &present, &error))
        return fail(ExitUsage, QStringLiteral("%1: %2").arg(path, error));
    QList<int> chosen = present;
    if (m_parser->isSet("regions") && !parseRegions(m_parser->value("regions"), &chosen, &error))
        return fail(ExitUsage, error);
    // The entries an import would write are the ones compared.
    const ConfigImportPlan plan = ConfigDocument::plan(document, chosen);
    QJsonObject result{{"command", m_command}, {"file", path}};
    if (!checkPlan(plan, &result))
        return fail(ExitMismatch,
                    QStringLiteral("%1: nothing to compare: the chosen regions hold no entry "
                                   "that an import would write").arg(path),
                    result);

    DeviceLink link(m_link);
    int rc = 0;
    if (!openLink(&link, &rc))
        return rc;
    QList<int> touched;
    for (const ConfigWrite &w : plan.writes)
        if (!touched.contains(w.address / RegisterMap::RegionSize))
            touched << w.address / RegisterMap::RegionSize;
    TarvikDataModel image;
    if (!readRegions(&link, touched, &image))
        return fail(link.failureCode(), link.failure());

    QJsonArray differences;
    for (const EntryDifference &d : differingEntries(plan, image)) {
        differences.append(d.toJson());
        print(QStringLiteral("%1 (%2): device %3, file %4")
                  .arg(d.name(), d.write.entryKey, valueText(d.write.address, d.device),
                       valueText(d.write.address, d.file)));
    }
    result.insert("compared", int(plan.writes.size()));
    result.insert("differences", differences);
    if (!differences.isEmpty())
        return fail(ExitMismatch,
                    QStringLiteral("%1 of %2 entries differ")
                        .arg(differences.size()).arg(plan.writes.size()),
                    result);
    result.insert("ok", true);
    if (m_json)
        printJson(result);
    print(QStringLiteral("no differences in %1 entries").arg(plan.writes.size()));
    return ExitSuccess;
}

int Tarvikctl::save()
{
    DeviceLink link(m_link);
    int rc = 0;
    if (!openLink(&link, &rc))
        return rc;
    // The same command as the side panel's Save button.
    if (!link.write(RegisterMap::SaveParameters, {1}))
        return fail(link.failureCode(), link.failure());
    if (m_json)
        printJson(QJsonObject{{"ok", true}, {"command", m_command}, {"id", m_link.id}});
    print(QStringLiteral("parameters saved to power-off storage"));
    return ExitSuccess;
}

int Tarvikctl::flash()
{
    const QString path = m_positional.at(0);
    if (!m_parser->isSet("port"))
        return fail(ExitUsage, QStringLiteral("flash needs --port DEVICE"));
    int baud = 115200;
    if (m_parser->isSet("baud")) {
        const std::optional<int> b = RegisterText::parseNumber(m_parser->value("baud"), 50,
                                                               4000000);
        if (!b)
            return fail(ExitUsage, QStringLiteral("--baud expects a baud rate"));
        baud = *b;
    }
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!QFileInfo(path).isFile() || !file.open(QFile::ReadOnly) || !hash.addData(&file))
        return fail(ExitUsage, QStringLiteral("cannot read %1").arg(path));
    const qint64 size = file.size();
    file.close();
    const QString md5 = QString::fromLatin1(hash.result().toHex());
    print(QStringLiteral("file %1, %2 bytes, MD5 %3").arg(path).arg(size).arg(md5));
    std::fflush(stdout);

    // The program's own sender, run to its end here.
    YmodemFileTransmit sender;
    sender.setFile(path);
    sender.setSerialPortName(RTUConnectParam::systemPortName(m_parser->value("port")));
    sender.setSerialBaudRate(baud);
    sender.setClosingWaitMs(ClosingWaitMs);
    ProgressBar bar(QStringLiteral("flash"));
    QObject::connect(&sender, &YmodemFileTransmit::transmitProgress, &sender, [&] {
        bar.update(sender.bytesSent(), sender.fileSize(),
                   QStringLiteral("%1/%2 bytes").arg(sender.bytesSent()).arg(sender.fileSize()));
    });
    QJsonObject result{{"command", m_command}, {"file", path}, {"size", size}, {"md5", md5},
                       {"port", m_parser->value("port")}, {"baud", baud}};
    if (!sender.begin())
        return fail(ExitConnection, sender.errorString(), result);

    // Ctrl-C cancels the transfer properly: the boot loader is told to stop instead of
    // waiting for blocks that never come.
    InterruptGuard interrupt;
    QTimer watch;
    bool interrupted = false;
    QObject::connect(&watch, &QTimer::timeout, &sender, [&] {
        if (InterruptGuard::raised() && !interrupted) {
            interrupted = true;
            sender.cancel();
        }
    });
    watch.start(InterruptPollMs);
    const YmodemFileTransmit::Status status = sender.exec();
    watch.stop();
    bar.finish();

    if (status == Ymodem::Finished) {
        const bool confirmed = sender.closingConfirmed();
        const QString text = confirmed ? QStringLiteral("finished")
                                       : QStringLiteral("finished; the receiver took the whole "
                                                        "file but did not confirm the closing "
                                                        "block");
        result.insert("ok", true);
        result.insert("status", text);
        if (!confirmed)
            result.insert("warning", QStringLiteral("closing block not confirmed"));
        if (m_json)
            printJson(result);
        print(QStringLiteral("transfer %1").arg(text));
        return ExitSuccess;
    }
    if (interrupted)
        return fail(ExitTransfer, QStringLiteral("interrupted: the transfer was cancelled and "
                                                 "the receiver told to stop"),
                    result);
    return fail(ExitTransfer, QStringLiteral("transfer failed: ") + sender.errorString(), result);
}
