// tarvik-sim: a virtual Tarvik gripper (or several on one bus) serving Modbus TCP
// and/or Modbus RTU on a serial line or pty.

#include "simprofile.h"
#include "tarviksimulator.h"

#include "model/deviceidlist.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

int usageError(const QString &message)
{
    std::fprintf(stderr, "tarvik-sim: %s\n", qPrintable(message));
    return 2;
}

bool parseHostPort(const QString &text, QString *host, int *port)
{
    const int colon = text.lastIndexOf(':');
    if (colon <= 0)
        return false;
    bool ok = false;
    *host = text.left(colon);
    *port = text.mid(colon + 1).toInt(&ok);
    return ok && *port >= 0 && *port <= 65535;
}

bool readFile(const QString &path, QByteArray *data, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QString("cannot read %1: %2").arg(path, f.errorString());
        return false;
    }
    *data = f.readAll();
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("tarvik-sim");
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVIK_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription("Virtual Tarvik gripper: a Modbus server with the "
                                     "device's registers and behaviour.");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({
        {"tcp", "Serve Modbus TCP on HOST:PORT (default 127.0.0.1:1502 when no --rtu is "
                "given; port 0 picks a free port).", "HOST:PORT"},
        {"rot", "Serve Modbus RTU frames over TCP on HOST:PORT.", "HOST:PORT"},
        {"rtu", "Serve Modbus RTU on a serial line or pty.", "DEVICE"},
        {"baud", "Baud rate of the serial line (default 115200).", "RATE", "115200"},
        {"parity", "Parity of the serial line: N, E or O (default N).", "P", "N"},
        {"data-bits", "Data bits of the serial line (default 8).", "BITS", "8"},
        {"stop-bits", "Stop bits of the serial line (default 1).", "BITS", "1"},
        {"rtu-peer", "The other end of the pty pair given to --rtu: requests are taken "
                     "only while its baud rate and stop bits match --baud and --stop-bits "
                     "(a pty keeps no parity).", "DEVICE"},
        {"ids", "Answer these device ids, each with its own registers: a range A-B or a "
                "comma-separated list of ids and ranges (default 1).", "IDS", "1"},
        {"distinct", "Make the devices differ, by their id N: the product ID's fourth word "
                     "holds N, point 1's speed is 50 + N mod 50, the over-speed threshold "
                     "is the profile's plus 10 x N; a device with N mod 3 = 2 starts with "
                     "an over-current alarm, one with N mod 3 = 0 with its drive enabled."},
        {"profile", "Device profile (JSON) instead of the built-in one.", "FILE"},
        {"state", "Register snapshot (JSON) stored after start-up.", "FILE"},
        {"log", "Append one JSON line per request received.", "FILE"},
        {"object", "An object between the jaws at this user position.", "POS"},
        {"fault", "Inject a fault (repeatable): silent-after=N, bad-crc-every=N, "
                  "exception-at=ADDR[:CODE], drop-after=N, delay=MS, "
                  "boot-cancel-after=N (the boot loader cancels a transfer after N "
                  "data blocks), keep-at=ADDR (writes there are acknowledged and not "
                  "taken), refuse-write-at=ADDR[:CODE] (writes there get the exception, "
                  "reads pass), silent-id=ID (the device with that id neither executes "
                  "nor answers).", "FAULT"},
        {"boot-loader", "After a software restart, wait for a firmware file over YMODEM "
                        "on the --rtu line (sending 'C' once a second) before serving "
                        "Modbus again. A file holding TARVIK-DRIVER-VERSION=TEXT sets "
                        "the driver version to TEXT (up to 16 printable characters)."},
        {"boot-loader-wait", "Seconds the boot loader waits for a sender, and the longest "
                             "silence it accepts during a transfer (default 5).",
         "S", "5"},
        {"boot-loader-resets", "A received firmware file also resets the parameters to "
                               "the profile's defaults."},
    });
    parser.process(app);
    if (!parser.positionalArguments().isEmpty())
        return usageError("unexpected argument " + parser.positionalArguments().first());

    SimConfig config;
    config.tcpPort = -1;
    if (parser.isSet("tcp")) {
        if (!parseHostPort(parser.value("tcp"), &config.tcpHost, &config.tcpPort))
            return usageError("--tcp expects HOST:PORT");
    } else if (!parser.isSet("rtu") && !parser.isSet("rot")) {
        config.tcpPort = 1502;
    }
    if (parser.isSet("rot")
        && !parseHostPort(parser.value("rot"), &config.rotHost, &config.rotPort))
        return usageError("--rot expects HOST:PORT");
    config.rtuDevice = parser.value("rtu");
    bool ok = false;
    config.baudRate = parser.value("baud").toInt(&ok);
    if (!ok)
        return usageError("--baud expects a number");
    const QString parity = parser.value("parity").toUpper();
    if (parity != "N" && parity != "E" && parity != "O")
        return usageError("--parity expects N, E or O");
    config.parity = parity.at(0).toLatin1();
    config.dataBits = parser.value("data-bits").toInt(&ok);
    if (!ok)
        return usageError("--data-bits expects a number");
    config.stopBits = parser.value("stop-bits").toInt(&ok);
    if (!ok)
        return usageError("--stop-bits expects a number");

    config.rtuPeerDevice = parser.value("rtu-peer");
    if (!config.rtuPeerDevice.isEmpty() && config.rtuDevice.isEmpty())
        return usageError("--rtu-peer needs --rtu");

    config.distinct = parser.isSet("distinct");
    config.ids = DeviceIdList::parse(parser.value("ids"));
    if (config.ids.isEmpty())
        return usageError("--ids expects ids 1..247 as A-B or a list such as 5,200");

    QString error;
    QByteArray data;
    if (parser.isSet("profile")) {
        if (!readFile(parser.value("profile"), &data, &error)
            || !SimProfile::parseProfile(data, &config.profile, &error))
            return usageError("profile: " + error);
    }
    if (parser.isSet("state")) {
        if (!readFile(parser.value("state"), &data, &error)
            || !SimProfile::parseState(data, &config.state, &error))
            return usageError("state: " + error);
    }
    config.bootLoader = parser.isSet("boot-loader");
    config.bootLoaderResets = parser.isSet("boot-loader-resets");
    config.bootLoaderWaitSeconds = parser.value("boot-loader-wait").toInt(&ok);
    if (!ok || config.bootLoaderWaitSeconds < 1 || config.bootLoaderWaitSeconds > 3600)
        return usageError("--boot-loader-wait expects 1..3600 seconds");
    if (config.bootLoader && config.rtuDevice.isEmpty())
        return usageError("--boot-loader needs --rtu");
    if ((config.bootLoaderResets || parser.isSet("boot-loader-wait")) && !config.bootLoader)
        return usageError("--boot-loader-resets and --boot-loader-wait need --boot-loader");
    config.logFile = parser.value("log");
    if (parser.isSet("object")) {
        const int pos = parser.value("object").toInt(&ok);
        if (!ok)
            return usageError("--object expects a position");
        config.objectPosition = pos;
    }
    for (const QString &faultText : parser.values("fault")) {
        SimFault fault;
        if (!SimFault::parse(faultText, &fault, &error))
            return usageError(error);
        config.faults << fault;
    }

    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return usageError("cannot create the signal pipe");
    QSocketNotifier notifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [] {
        char c;
        while (::read(g_signalPipe[0], &c, 1) > 0) {
        }
        QCoreApplication::quit();
    });
    struct sigaction sa{};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    TarvikSimulator sim(config);
    if (!sim.start(&error)) {
        std::fprintf(stderr, "tarvik-sim: %s\n", qPrintable(error));
        return 1;
    }
    for (const QString &line : sim.listening())
        std::printf("listening %s\n", qPrintable(line));
    std::fflush(stdout);

    const int rc = app.exec();
    sim.stop();
    return rc;
}
