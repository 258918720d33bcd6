// tarvik-line: an emulated RS-485 line for the tests. It creates two pseudo terminals,
// one for the Modbus master and one for the device, and carries bytes between them as a
// real line does: paced at the baud rate, one direction at a time, optionally with echo,
// a USB adapter's latency timer, pauses inside frames, bit errors or mismatched settings;
// replies in two pieces, stale bytes in front of them, a reply still on its way when the
// master closes its end. A third terminal, the tap, can listen to the wire.
// It prints "ready MASTER DEVICE [TAP]" once the ends exist, and its counts as a JSON line on
// SIGUSR1, on a line "stats" on stdin, and when it ends.
#include "linerelay.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <getopt.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <string>

namespace {

const char kUsage[] =
    "usage: tarvik-line [options]\n"
    "  --baud B              master's baud rate (default 9600)\n"
    "  --format F            master's framing: 8N1, 8E1, 7O2... (default 8N1)\n"
    "  --device-baud B       device's baud rate (default: the master's)\n"
    "  --device-format F     device's framing (default: the master's)\n"
    "                        when they differ, each end reads what its own UART samples\n"
    "  --follow-master       the master's rate and framing are those its program sets\n"
    "                        on its end (read before each character); --baud and\n"
    "                        --format then only give the device's defaults\n"
    "  --echo                the master receives its own bytes back (two-wire adapter)\n"
    "  --latency-ms N        bytes reach the master in batches every N ms (USB adapter)\n"
    "  --split               frames pause for 1.25 character times every 3 characters\n"
    "  --pause-ms N          the device's frames reach the master in two pieces, the\n"
    "                        second N ms after the first (a converter forwarding them)\n"
    "  --pause-after K       the first piece is K bytes long (default 3)\n"
    "  --stale N             N bytes reach the master in front of every frame from the\n"
    "                        device: the tail of what the device sent before\n"
    "  --reopen-stale        what the device sends while the master's end is closed\n"
    "                        reaches the master after it opened it again, in front of\n"
    "                        the next frame from the device\n"
    "  --bit-errors RATE     each data bit flips with this probability (0..1)\n"
    "  --seed S              seed of the bit errors (default 1)\n"
    "  --corrupt-all         every byte the device sends arrives with a bit flipped\n"
    "  --collide-id N        the same for the replies of device id N only, as when two\n"
    "                        devices with that id answer at once\n"
    "  --master-link PATH    a symbolic link to the master's end\n"
    "  --device-link PATH    a symbolic link to the device's end\n"
    "  --tap-link PATH       a third terminal, linked here, that receives a copy of every\n"
    "                        character on the wire from either end, at the end of its\n"
    "                        wire time (a listener's adapter on the same wires); what\n"
    "                        is written into it goes nowhere and is counted (tap_written)\n"
    "  --tap-latency-ms N    the tap hands over its bytes in batches every N ms\n"
    "  --tap-bit-errors RATE each bit the tap receives flips with this probability\n"
    "  --tap-seed S          seed of the tap's bit errors (default 1)\n"
    "  --ignore-stdin        keep running when stdin ends (otherwise the end of stdin,\n"
    "                        SIGTERM or the parent's death ends the line)\n";

bool number(const char *text, double low, double high, double &value)
{
    char *end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && value >= low && value <= high;
}

bool seed(const char *text, uint64_t &value)
{
    char *end = nullptr;
    errno = 0;
    value = std::strtoull(text, &end, 10);
    return end != text && *end == '\0' && errno == 0 && text[0] != '-';
}

} // namespace

int main(int argc, char **argv)
{
    // A line left behind by a test that crashed would hold its terminals forever: end
    // with the parent. Asked first, so that "ready" promises it.
    const pid_t parent = ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent)
        return 0; // the parent ended before we asked to follow it
    // Signals wait for the relay's loop from here on: one sent right after "ready" must
    // not end us by its default action.
    sigset_t signals;
    sigemptyset(&signals);
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGUSR1})
        sigaddset(&signals, sig);
    ::sigprocmask(SIG_BLOCK, &signals, nullptr);
    enum { Baud = 1, Format, DeviceBaud, DeviceFormat, Echo, Latency, Split, BitErrors, Seed,
           CorruptAll, CollideId, FollowMaster, MasterLink, DeviceLink, IgnoreStdin, PauseMs,
           PauseAfter, Stale, ReopenStale, TapLink, TapLatency, TapBitErrors, TapSeed,
           Help };
    const option longOptions[] = {
        {"baud", required_argument, nullptr, Baud},
        {"format", required_argument, nullptr, Format},
        {"device-baud", required_argument, nullptr, DeviceBaud},
        {"device-format", required_argument, nullptr, DeviceFormat},
        {"echo", no_argument, nullptr, Echo},
        {"latency-ms", required_argument, nullptr, Latency},
        {"split", no_argument, nullptr, Split},
        {"bit-errors", required_argument, nullptr, BitErrors},
        {"seed", required_argument, nullptr, Seed},
        {"corrupt-all", no_argument, nullptr, CorruptAll},
        {"collide-id", required_argument, nullptr, CollideId},
        {"follow-master", no_argument, nullptr, FollowMaster},
        {"master-link", required_argument, nullptr, MasterLink},
        {"device-link", required_argument, nullptr, DeviceLink},
        {"ignore-stdin", no_argument, nullptr, IgnoreStdin},
        {"pause-ms", required_argument, nullptr, PauseMs},
        {"pause-after", required_argument, nullptr, PauseAfter},
        {"stale", required_argument, nullptr, Stale},
        {"reopen-stale", no_argument, nullptr, ReopenStale},
        {"tap-link", required_argument, nullptr, TapLink},
        {"tap-latency-ms", required_argument, nullptr, TapLatency},
        {"tap-bit-errors", required_argument, nullptr, TapBitErrors},
        {"tap-seed", required_argument, nullptr, TapSeed},
        {"help", no_argument, nullptr, Help},
        {nullptr, 0, nullptr, 0}};
    LineRelay::Options opt;
    double deviceBaud = 0;
    std::string deviceFormat;
    bool ok = true;
    for (int c; ok && (c = getopt_long(argc, argv, "", longOptions, nullptr)) != -1;) {
        double value = 0;
        switch (c) {
        case Baud:
            ok = number(optarg, 50, 4000000, value);
            opt.master.baud = int(value);
            break;
        case Format:
            ok = opt.master.parse(optarg);
            break;
        case DeviceBaud:
            ok = number(optarg, 50, 4000000, deviceBaud);
            break;
        case DeviceFormat:
            deviceFormat = optarg;
            break;
        case Echo:
            opt.echo = true;
            break;
        case Latency:
            ok = number(optarg, 0, 1000, value);
            opt.latencyMs = int(value);
            break;
        case Split:
            opt.split = true;
            break;
        case BitErrors:
            ok = number(optarg, 0, 1, opt.bitErrorRate);
            break;
        case Seed:
            ok = seed(optarg, opt.seed);
            break;
        case TapSeed:
            ok = seed(optarg, opt.tapSeed);
            break;
        case TapLink:
            opt.tapLink = optarg;
            ok = !opt.tapLink.empty();
            break;
        case TapLatency:
            ok = number(optarg, 0, 1000, value);
            opt.tapLatencyMs = int(value);
            break;
        case TapBitErrors:
            ok = number(optarg, 0, 1, opt.tapBitErrorRate);
            break;
        case CorruptAll:
            opt.corruptAll = true;
            break;
        case CollideId:
            ok = number(optarg, 1, 247, value);
            opt.collideId = int(value);
            break;
        case FollowMaster:
            opt.followMaster = true;
            break;
        case MasterLink:
            opt.masterLink = optarg;
            break;
        case DeviceLink:
            opt.deviceLink = optarg;
            break;
        case IgnoreStdin:
            opt.watchStdin = false;
            break;
        case PauseMs:
            ok = number(optarg, 0, 10000, value);
            opt.pauseMs = int(value);
            break;
        case PauseAfter:
            ok = number(optarg, 1, 255, value);
            opt.pauseAfter = int(value);
            break;
        case Stale:
            ok = number(optarg, 0, 255, value);
            opt.staleBytes = int(value);
            break;
        case ReopenStale:
            opt.reopenStale = true;
            break;
        case Help:
            std::fputs(kUsage, stdout);
            return 0;
        default:
            ok = false;
        }
    }
    opt.device = opt.master;
    if (deviceBaud > 0)
        opt.device.baud = int(deviceBaud);
    if (ok && !deviceFormat.empty())
        ok = opt.device.parse(deviceFormat);
    if (!ok || optind != argc) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    LineRelay relay(opt);
    if (!relay.open())
        return 1;
    std::printf("ready %s %s%s%s\n", relay.masterPath().c_str(), relay.devicePath().c_str(),
                relay.tapPath().empty() ? "" : " ", relay.tapPath().c_str());
    std::fflush(stdout);
    return relay.run();
}
