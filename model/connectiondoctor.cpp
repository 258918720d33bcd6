#include "connectiondoctor.h"

#include "registermap.h"
#include "serialportprobe.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

// Bytes of a single-register read request and of its reply.
constexpr int kRequestBytes = 8;
constexpr int kReplyBytes = 7;
// A question's timeout runs from the end of the request to the first character of the
// reply. Before that character a device waits for the silence of 3.5 characters that
// ends the request, then reacts; counted in tenths of a character.
constexpr int kReplyStartTenths = 35 + 10;
constexpr int kFirstCharTenths = 10;
// Time a device gets to react while the doctor looks for it: generous while only a few
// questions are asked, short while every id is asked in turn.
constexpr int kQuickReactionMs = 100;
constexpr int kScanReactionMs = 25;
// Once a device has answered, the others on the bus are asked with twice its reaction
// time (the wait for the end of the request included), but never less than this.
constexpr int kMinReactionMs = 10;
// A latency timer above this delays every reply noticeably.
constexpr int kLatencyLimitMs = 2;

QString systemText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

} // namespace

ConnectionDoctor::ConnectionDoctor(const DoctorTarget &target, QObject *parent)
    : QObject(parent), m_target(target)
{
    qRegisterMetaType<DoctorStep>();
    qRegisterMetaType<DoctorVerdict>();
}

void ConnectionDoctor::setIdRange(int first, int last)
{
    m_firstId = std::clamp(first, DeviceIdList::FirstId, DeviceIdList::LastId);
    m_lastId = std::clamp(last, m_firstId, DeviceIdList::LastId);
}

bool ConnectionDoctor::cancelled()
{
    return m_cancel.load();
}

void ConnectionDoctor::addStep(DoctorStep::Check check, DoctorStep::Status status,
                               const QString &title, const QString &summary,
                               const QStringList &evidence)
{
    DoctorStep s;
    s.check = check;
    s.status = status;
    s.title = title;
    s.summary = summary;
    s.evidence = evidence;
    m_steps << s;
    emit stepFinished(s);
}

void ConnectionDoctor::conclude(DoctorVerdict::Fault fault, const QString &summary,
                                const QStringList &evidence)
{
    m_verdict.found = false;
    m_verdict.fault = fault;
    m_verdict.summary = summary;
    m_verdict.evidence = evidence;
}

DoctorVerdict ConnectionDoctor::run()
{
    m_steps.clear();
    m_verdict = DoctorVerdict();
    m_echo = false;
    m_latencyMs = 0;
    m_reactionMs = -1;
    m_knownIds.clear();
    m_askedSilent.clear();
    m_line.reset();
    m_hostRoundTripMs = -1;
    bool found = false;
    if (m_target.isSerial()) {
        found = checkPort() && checkUsers();
        if (found) {
            checkLatency();
            found = checkEcho() && searchLine();
        }
        if (found)
            checkIds();
    } else {
        found = checkHost();
        if (found)
            scanHost();
    }
    if (cancelled()) {
        m_verdict = DoctorVerdict();
        conclude(DoctorVerdict::Cancelled, tr("Cancelled before a conclusion."));
    }
    return m_verdict;
}

// ---- The serial port as the system sees it ----

bool ConnectionDoctor::checkPort()
{
    const QString port = m_target.serial.portName;
    const SerialPortProbe::Access a = SerialPortProbe(m_procRoot, m_sysfsRoot).access(port);
    if (!a.exists) {
        const QString summary = tr("%1 does not exist.").arg(port);
        const QStringList evidence = {tr("%1: %2").arg(a.path, systemText(a.openError))};
        addStep(DoctorStep::PortExists, DoctorStep::Failed, tr("Port exists"), summary,
                evidence);
        conclude(DoctorVerdict::PortMissing,
                 tr("The port %1 does not exist: check its name and that the adapter is "
                    "plugged in.").arg(port), evidence);
        return false;
    }
    const QString owner = tr("%1 belongs to user %2 and group %3, mode %4.")
                              .arg(a.path, a.owner, a.group)
                              .arg(a.mode, 4, 8, QLatin1Char('0'));
    addStep(DoctorStep::PortExists, DoctorStep::Passed, tr("Port exists"),
            tr("%1 exists.").arg(port), {owner});
    if (a.openError == 0) {
        addStep(DoctorStep::PortOpens, DoctorStep::Passed, tr("Port can be opened"),
                tr("%1 opens for reading and writing.").arg(port));
        return true;
    }
    QStringList evidence = {tr("Opening %1: %2").arg(a.path, systemText(a.openError)),
                            owner};
    if (a.openError == EACCES || a.openError == EPERM) {
        QString advice;
        if (a.groupMayUse && !a.userInGroup) {
            evidence << tr("User %1 is not in group %2.").arg(a.user, a.group);
            advice = tr("Join the group %1 that owns the port: sudo usermod -aG %1 %2, then "
                        "log out and in again.").arg(a.group, a.user);
        } else {
            evidence << tr("Group %1 owns the port but may not use it either.").arg(a.group);
            advice = tr("Only %1 may open it. Give the port to a group you are in with a udev "
                        "rule, for example: SUBSYSTEM==\"tty\", KERNEL==\"%2\", "
                        "GROUP=\"dialout\", MODE=\"0660\"; then join that group.")
                         .arg(a.owner, QFileInfo(a.path).fileName());
        }
        addStep(DoctorStep::PortOpens, DoctorStep::Failed, tr("Port can be opened"),
                tr("Permission denied: user %1 may not open %2.").arg(a.user, port), evidence);
        conclude(DoctorVerdict::PortDenied,
                 tr("No permission to open %1. %2").arg(port, advice), evidence);
        return false;
    }
    if (a.openError == EBUSY) {
        bool complete = true;
        const auto holders = SerialPortProbe(m_procRoot, m_sysfsRoot).holders(port, &complete);
        for (const SerialPortProbe::Holder &h : holders)
            evidence << tr("Held by %1 (process %2).").arg(h.name).arg(h.pid);
        if (holders.isEmpty())
            evidence << tr("The system does not say which process holds it.");
        addStep(DoctorStep::PortOpens, DoctorStep::Failed, tr("Port can be opened"),
                tr("%1 is in use by another program.").arg(port), evidence);
        conclude(DoctorVerdict::PortBusy,
                 tr("%1 is busy: close the program that holds it, then try again.").arg(port),
                 evidence);
        return false;
    }
    addStep(DoctorStep::PortOpens, DoctorStep::Failed, tr("Port can be opened"),
            tr("%1 cannot be opened.").arg(port), evidence);
    conclude(DoctorVerdict::PortError,
             tr("%1 cannot be opened: %2.").arg(port, systemText(a.openError)), evidence);
    return false;
}

bool ConnectionDoctor::checkUsers()
{
    const QString port = m_target.serial.portName;
    bool complete = true;
    const auto holders = SerialPortProbe(m_procRoot, m_sysfsRoot).holders(port, &complete);
    QStringList evidence;
    QStringList grabbers;
    for (const SerialPortProbe::Holder &h : holders) {
        evidence << tr("Also open in %1 (process %2).").arg(h.name).arg(h.pid);
        if (SerialPortProbe::isPortGrabber(h.name))
            grabbers << h.name;
    }
    if (!complete)
        evidence << tr("Processes of other users could not be looked into.");
    const QString title = tr("Other programs on the port");
    if (!grabbers.isEmpty()) {
        // Both send their own bytes and read the replies away from us.
        evidence << tr("ModemManager probes new serial ports for modems and brltty takes "
                       "USB serial adapters for braille displays; either disturbs Modbus "
                       "on the line.");
        addStep(DoctorStep::PortUsers, DoctorStep::Failed, title,
                tr("%1 uses the port.").arg(grabbers.join(QStringLiteral(", "))), evidence);
        conclude(DoctorVerdict::PortTaken,
                 tr("%1 uses %2. Stop it (sudo systemctl stop ModemManager), or make it leave "
                    "the port alone (a udev rule with ENV{ID_MM_DEVICE_IGNORE}=\"1\"); "
                    "remove brltty if no braille display is used.")
                     .arg(grabbers.join(QStringLiteral(", ")), port),
                 evidence);
        return false;
    }
    if (holders.isEmpty()) {
        addStep(DoctorStep::PortUsers, complete ? DoctorStep::Passed : DoctorStep::Skipped,
                title,
                complete ? tr("No other program has the port open.")
                         : tr("No other program of this user has the port open."),
                evidence);
    } else {
        addStep(DoctorStep::PortUsers, DoctorStep::Warning, title,
                tr("Other programs have the port open; they may take the replies."), evidence);
    }
    return true;
}

void ConnectionDoctor::checkLatency()
{
    QString file;
    const std::optional<int> ms =
        SerialPortProbe(m_procRoot, m_sysfsRoot).latencyTimerMs(m_target.serial.portName,
                                                                 &file);
    const QString title = tr("USB adapter latency timer");
    if (!ms) {
        addStep(DoctorStep::LatencyTimer, DoctorStep::Skipped, title,
                tr("Not a USB adapter with a latency timer."));
        return;
    }
    m_latencyMs = std::max(0, *ms);
    const QString read = tr("%1 holds %2 ms.").arg(file).arg(*ms);
    if (*ms <= kLatencyLimitMs) {
        addStep(DoctorStep::LatencyTimer, DoctorStep::Passed, title,
                tr("The latency timer is %1 ms.").arg(*ms), {read});
        return;
    }
    // The adapter holds what it received until the timer runs out, so every reply
    // reaches the PC up to that much later.
    const QString name = SerialPortProbe::kernelName(m_target.serial.portName);
    addStep(DoctorStep::LatencyTimer, DoctorStep::Warning, title,
            tr("The latency timer is %1 ms: each reply may wait up to %1 ms in the adapter "
               "(about %2 ms on average per request).").arg(*ms).arg((*ms + 1) / 2),
            {read,
             tr("Set it to 1 ms until the adapter is unplugged: echo 1 | sudo tee %1").arg(file),
             tr("Or for good, with a udev rule: ACTION==\"add\", SUBSYSTEM==\"usb-serial\", "
                "KERNEL==\"%1\", ATTR{latency_timer}=\"1\"").arg(name)});
}

// ---- The line ----

int ConnectionDoctor::wireMs(const RTUConnectParam &line, int tenthChars)
{
    const int bits = 1 + line.dataBits + (line.parity == QLatin1Char('N') ? 0 : 1)
                     + line.stopBits;
    return int(std::ceil(tenthChars * bits * 100.0 / std::max(1, line.baudRate)));
}

int ConnectionDoctor::exchangeMs(const RTUConnectParam &line)
{
    return wireMs(line, (kRequestBytes + kReplyBytes) * 10);
}

int ConnectionDoctor::reactionMs(const DoctorProbe::Result &r, const RTUConnectParam &line)
{
    return std::max(0, r.elapsedMs - exchangeMs(line));
}

int ConnectionDoctor::quickTimeoutMs(const RTUConnectParam &line) const
{
    return wireMs(line, kReplyStartTenths) + kQuickReactionMs + m_latencyMs;
}

int ConnectionDoctor::tightTimeoutMs(const RTUConnectParam &line) const
{
    if (m_reactionMs < 0)
        return wireMs(line, kReplyStartTenths) + kScanReactionMs + m_latencyMs;
    return wireMs(line, kFirstCharTenths)
           + std::clamp(2 * m_reactionMs, kMinReactionMs, kQuickReactionMs) + m_latencyMs;
}

QList<RTUConnectParam> ConnectionDoctor::searchOrder(const RTUConnectParam &given)
{
    const RTUConnectParam fallback; // the device leaves the factory with these
    const int givenRate = std::max(0, RegisterMap::codeOfBaudRate(given.baudRate));
    QList<int> rates;
    for (int code = 0; RegisterMap::baudRateOfCode(code) > 0; ++code)
        rates << code;
    // A rate one step off is a likelier slip than one far away; the faster wins a tie.
    std::stable_sort(rates.begin(), rates.end(), [givenRate](int a, int b) {
        const int da = std::abs(a - givenRate);
        const int db = std::abs(b - givenRate);
        return da != db ? da < db : a > b;
    });
    QList<int> formats;
    for (const RTUConnectParam &p : {given, fallback}) {
        const int code = RegisterMap::codeOfDataFormat(p.parity.toLatin1(), p.stopBits);
        if (code >= 0 && !formats.contains(code))
            formats << code;
    }
    char parity = 'N';
    int stopBits = 1;
    for (int code = 0; RegisterMap::dataFormatOfCode(code, &parity, &stopBits); ++code) {
        if (!formats.contains(code))
            formats << code;
    }
    QList<RTUConnectParam> out;
    auto add = [&out](const RTUConnectParam &p) {
        for (const RTUConnectParam &q : out) {
            if (q.baudRate == p.baudRate && q.parity == p.parity && q.dataBits == p.dataBits
                && q.stopBits == p.stopBits)
                return;
        }
        out << p;
    };
    add(given);
    RTUConnectParam def = given;
    def.baudRate = fallback.baudRate;
    def.parity = fallback.parity;
    def.dataBits = fallback.dataBits;
    def.stopBits = fallback.stopBits;
    add(def);
    for (int format : formats) {
        RegisterMap::dataFormatOfCode(format, &parity, &stopBits);
        for (int rate : rates) {
            RTUConnectParam p = given;
            p.baudRate = RegisterMap::baudRateOfCode(rate);
            p.parity = QLatin1Char(parity);
            p.stopBits = stopBits;
            p.dataBits = 8; // every format of the device carries eight data bits
            add(p);
        }
    }
    return out;
}

DoctorProbe::Result ConnectionDoctor::askLine(const RTUConnectParam &line, int id,
                                              int timeoutMs)
{
    DoctorTarget t = m_target;
    t.serial = line;
    t.serial.echo = m_echo ? RTUConnectParam::EchoRemove : RTUConnectParam::EchoOff;
    t.serial.retries = 0;
    // One transport per setting: a run of questions at one setting keeps the port open
    // for as long as the answers let it.
    const RTUConnectParam &held = m_line ? m_line->settings().serial : t.serial;
    if (!m_line || held.baudRate != t.serial.baudRate || held.parity != t.serial.parity
        || held.dataBits != t.serial.dataBits || held.stopBits != t.serial.stopBits
        || held.echo != t.serial.echo)
        m_line = std::make_unique<DoctorProbe>(t);
    return m_line->ask(id, timeoutMs);
}
