// The connection doctor's questions to devices: the adapter's echo, the search over the
// line settings and ids, and the checks of a host.
#include "connectiondoctor.h"
#include "devicefinder.h"

#include "comm/failurecause.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cerrno>

namespace {

// Over a network, a host that answers quickly is asked quickly.
constexpr int kMinHostTimeoutMs = 80;

// An exception a gateway gives when nothing behind it answers.
bool isGatewayException(const DoctorProbe::Result &r)
{
    return r.outcome == DoctorProbe::Exception && DeviceFinder::isGatewayException(r.code);
}

bool isDevice(const DoctorProbe::Result &r)
{
    return r.outcome == DoctorProbe::Answered
           || (r.outcome == DoctorProbe::Exception && !isGatewayException(r));
}

bool isBytes(const DoctorProbe::Result &r)
{
    return r.outcome == DoctorProbe::Bytes || r.outcome == DoctorProbe::EchoDiffers;
}

QList<int> uniqueIds(int a, int b)
{
    return a == b ? QList<int>{a} : QList<int>{a, b};
}

// Times as the evidence shows them: to a tenth of a millisecond, so that a fast
// host's answers in a fraction of one still show, and totals to a hundredth of a second.
QString msText(double ms)
{
    return QString::number(ms, 'f', 1);
}

QString secondsText(qint64 ms)
{
    return QString::number(ms / 1000.0, 'f', 2);
}

} // namespace

// What the questions at one setting showed, for the evidence.
QString ConnectionDoctor::describe(const DoctorProbe::Result &r, int id) const
{
    switch (r.outcome) {
    case DoctorProbe::Answered:
        return tr("device %1 answers").arg(id);
    case DoctorProbe::Exception:
        // The code as the wire carries it, named once.
        return (isGatewayException(r)
                    ? tr("a gateway answers for id %1 with exception %2 (%3)")
                    : tr("device %1 answers with exception %2 (%3)"))
            .arg(id)
            .arg(QString::number(r.code, 16).rightJustified(2, QLatin1Char('0')).toUpper())
            .arg(FailureCause::exceptionName(r.code));
    case DoctorProbe::Silence:
        return tr("silence");
    case DoctorProbe::Bytes:
    case DoctorProbe::EchoDiffers:
    case DoctorProbe::Echo:
        return tr("bytes but no valid reply: %1").arg(r.reason);
    case DoctorProbe::LinkFailed:
        return tr("the port failed: %1").arg(r.reason);
    }
    return QString();
}

QString ConnectionDoctor::answerCount(int count)
{
    if (count == 0)
        return tr("No device answers.");
    return count == 1 ? tr("One device answers.") : tr("%1 devices answer.").arg(count);
}

bool ConnectionDoctor::checkEcho()
{
    const QString title = tr("Adapter echo");
    const RTUConnectParam &line = m_target.serial;
    // Asked with echo removal off, so that a copy of the request shows as what it is.
    m_echo = false;
    const DoctorProbe::Result r = askLine(line, m_target.id, quickTimeoutMs(line));
    if (cancelled())
        return false;
    const QString asked = tr("Asked device %1 at %2: %3.")
                              .arg(m_target.id)
                              .arg(m_target.lineText(), describe(r, m_target.id));
    if (r.outcome == DoctorProbe::LinkFailed) {
        addStep(DoctorStep::Echo, DoctorStep::Failed, title,
                tr("The port failed when the request was sent."), {asked});
        conclude(DoctorVerdict::PortError,
                 tr("%1 failed: %2.").arg(line.portName, r.reason), {asked});
        return false;
    }
    if (r.outcome == DoctorProbe::Echo) {
        m_echo = true;
        addStep(DoctorStep::Echo, DoctorStep::Warning, title,
                tr("The adapter echoes what it sends: its own request came back. Set "
                   "Adapter echo to Remove (tarvikctl --echo remove)."),
                {asked});
        return true;
    }
    addStep(DoctorStep::Echo, DoctorStep::Passed, title,
            tr("No echo: none of the request's own bytes came back."), {asked});
    if (isDevice(r)) {
        m_found = m_target;
        m_found.serial.echo = RTUConnectParam::EchoAuto;
        m_knownIds << m_target.id;
        m_reactionMs = reactionMs(r, line);
    }
    return true;
}

bool ConnectionDoctor::searchLine()
{
    const QString title = tr("Line settings");
    const QList<RTUConnectParam> order = searchOrder(m_target.serial);
    const QList<int> ids = uniqueIds(m_target.id, 1);
    QStringList silent;
    QStringList evidence;
    bool bytes = false;
    int done = 0;
    bool found = !m_knownIds.isEmpty();
    for (int i = 0; i < order.size() && !found; ++i) {
        const RTUConnectParam &line = order[i];
        DoctorTarget shown = m_target;
        shown.serial = line;
        for (int id : ids) {
            if (cancelled())
                return false;
            emit progress(++done, int(order.size() * ids.size()),
                          tr("id %1 at %2").arg(id).arg(shown.lineText()));
            const DoctorProbe::Result r = askLine(line, id, quickTimeoutMs(line));
            if (r.outcome == DoctorProbe::LinkFailed) {
                const QString e = tr("%1: %2").arg(shown.lineText(), describe(r, id));
                addStep(DoctorStep::LineSettings, DoctorStep::Failed, title,
                        tr("The port failed during the search."), evidence << e);
                conclude(DoctorVerdict::PortError,
                         tr("%1 failed: %2.").arg(line.portName, r.reason), evidence);
                return false;
            }
            if (isDevice(r)) {
                found = true;
                m_found = shown;
                m_found.id = id;
                m_knownIds << id;
                m_reactionMs = reactionMs(r, line);
                evidence << tr("%1: %2.").arg(shown.lineText(), describe(r, id));
                break;
            }
            if (isBytes(r)) {
                bytes = true;
                evidence << tr("%1, id %2: %3.").arg(shown.lineText()).arg(id).arg(r.reason);
            } else if (!silent.contains(shown.lineText())) {
                silent << shown.lineText();
            }
        }
    }
    if (!silent.isEmpty())
        evidence.prepend(tr("Silence at %1.").arg(silent.join(QStringLiteral(", "))));
    if (!found && !bytes && m_lastId - m_firstId + 1 > int(ids.size())) {
        // Nothing at the likely ids: perhaps the device has another one.
        found = searchAllIds(order, &bytes, &evidence);
        if (cancelled())
            return false;
    }
    if (found) {
        const bool same = m_found.lineText() == m_target.lineText();
        m_found.serial.echo = m_echo ? RTUConnectParam::EchoRemove : RTUConnectParam::EchoAuto;
        addStep(DoctorStep::LineSettings, same ? DoctorStep::Passed : DoctorStep::Warning,
                title,
                same ? tr("Device %1 answers at the settings given, %2.")
                           .arg(m_found.id).arg(m_found.lineText())
                     : tr("Device %1 answers at %2, not at the settings given (%3).")
                           .arg(m_found.id).arg(m_found.lineText(), m_target.lineText()),
                evidence);
        return true;
    }
    if (bytes) {
        addStep(DoctorStep::LineSettings, DoctorStep::Failed, title,
                tr("Bytes arrive, but never a valid frame at any rate and format."), evidence);
        conclude(DoctorVerdict::LineNoise,
                 tr("Bytes arrive but never form a valid reply: A and B swapped, a wrong rate "
                    "or format, or noise on the line. Check the wiring of A, B and ground, and "
                    "the termination."),
                 evidence);
        return false;
    }
    if (m_echo)
        evidence << tr("The adapter's echo came back, so the PC's side of the line sends.");
    addStep(DoctorStep::LineSettings, DoctorStep::Failed, title,
            tr("Nothing arrives at any rate, format or id."), evidence);
    conclude(DoctorVerdict::LineSilent,
             tr("Silence: nothing arrives at any rate, format or id from %1 to %2. Check "
                "the device's power, that A, B and ground reach it, and the adapter.")
                 .arg(m_firstId).arg(m_lastId),
             evidence);
    return false;
}

bool ConnectionDoctor::searchAllIds(const QList<RTUConnectParam> &order, bool *bytes,
                                    QStringList *evidence)
{
    const QList<int> asked = uniqueIds(m_target.id, 1);
    const int perLine = m_lastId - m_firstId + 1;
    const int total = int(order.size()) * perLine;
    int done = 0;
    for (const RTUConnectParam &line : order) {
        DoctorTarget shown = m_target;
        shown.serial = line;
        const int timeoutMs = tightTimeoutMs(line);
        QList<int> silent;
        for (int id = m_firstId; id <= m_lastId; ++id, ++done) {
            if (asked.contains(id))
                continue;
            if (cancelled())
                return false;
            emit progress(done, total, tr("id %1 at %2").arg(id).arg(shown.lineText()));
            const DoctorProbe::Result r = askLine(line, id, timeoutMs);
            if (isDevice(r)) {
                m_found = shown;
                m_found.id = id;
                m_knownIds << id;
                m_reactionMs = reactionMs(r, line);
                // Asked already at this setting, with a longer timeout than the id
                // check uses: no need to ask again.
                m_askedSilent = silent;
                *evidence << tr("%1: %2.").arg(shown.lineText(), describe(r, id));
                return true;
            }
            if (r.outcome == DoctorProbe::Silence)
                silent << id;
            if (isBytes(r) || r.outcome == DoctorProbe::LinkFailed) {
                *bytes = *bytes || isBytes(r);
                *evidence << tr("%1, id %2: %3.").arg(shown.lineText()).arg(id)
                                 .arg(describe(r, id));
                if (r.outcome == DoctorProbe::LinkFailed)
                    return false;
            }
        }
        *evidence << tr("No id from %1 to %2 answers at %3.")
                         .arg(m_firstId).arg(m_lastId).arg(shown.lineText());
    }
    return false;
}

void ConnectionDoctor::checkIds()
{
    const QString title = tr("Device ids");
    const RTUConnectParam line = m_found.serial;
    const int timeoutMs = tightTimeoutMs(line);
    QList<int> answering = m_knownIds;
    QList<int> damaged;
    const int total = m_lastId - m_firstId + 1;
    QElapsedTimer clock;
    clock.start();
    int asked = 0;
    for (int id = m_firstId; id <= m_lastId; ++id) {
        if (answering.contains(id) || m_askedSilent.contains(id))
            continue;
        if (cancelled())
            return;
        emit progress(id - m_firstId + 1, total,
                      tr("id %1 at %2").arg(id).arg(m_found.lineText()));
        const DoctorProbe::Result r = askLine(line, id, timeoutMs);
        ++asked;
        if (isDevice(r))
            answering << id;
        else if (isBytes(r))
            damaged << id;
    }
    const qint64 spentMs = clock.elapsed();
    std::sort(answering.begin(), answering.end());
    // What the questions took, not what they were allowed.
    QStringList evidence = {
        asked == 0 ? tr("Asked ids %1 to %2 at %3 during the line search.")
                         .arg(m_firstId).arg(m_lastId).arg(m_found.lineText())
                   : tr("Asked ids %1 to %2 at %3 in %4 s: %5 ms per question on average, "
                        "each waiting up to %6 ms for an answer.")
                         .arg(m_firstId).arg(m_lastId).arg(m_found.lineText())
                         .arg(secondsText(spentMs), msText(double(spentMs) / asked))
                         .arg(timeoutMs),
        tr("Ids that answer: %1.").arg(DeviceIdList::text(answering))};
    DoctorStep::Status status = DoctorStep::Passed;
    if (!damaged.isEmpty()) {
        // Replies that overlap on the wire are damaged at that id only.
        status = DoctorStep::Warning;
        evidence << tr("Ids whose replies arrive damaged while the others' do not: %1. Two "
                       "devices with the same id answer at once.")
                        .arg(DeviceIdList::text(damaged));
    }
    addStep(DoctorStep::DeviceIds, status, title,
            answerCount(int(answering.size())), evidence);
    if (answering.contains(m_target.id))
        m_found.id = m_target.id;
    m_verdict.found = true;
    m_verdict.fault = DoctorVerdict::NoFault;
    m_verdict.settings = m_found;
    m_verdict.ids = answering;
    m_verdict.summary = tr("Device %1 answers at %2. Use: %3")
                            .arg(m_found.id)
                            .arg(m_found.lineText(), m_found.cliOptions().join(QLatin1Char(' ')));
    m_verdict.evidence = evidence;
    if (!damaged.isEmpty())
        m_verdict.evidence << tr("Give each device an id of its own.");
}

// ---- A host ----

bool ConnectionDoctor::checkHost()
{
    const QString title = tr("Host accepts the connection");
    DoctorProbe probe(m_target);
    const DoctorProbe::Result r = probe.open(m_target.timeoutMs);
    const QString where = m_target.lineText();
    if (r.outcome == DoctorProbe::LinkFailed) {
        const QStringList evidence = {tr("Connecting to %1: %2").arg(where, r.reason)};
        addStep(DoctorStep::HostConnects, DoctorStep::Failed, title,
                tr("%1 does not accept the connection.").arg(where), evidence);
        if (r.systemError == ECONNREFUSED)
            conclude(DoctorVerdict::HostRefused,
                     tr("Connection refused: nothing listens at %1. Check the address and "
                        "port, and that the gateway or device is on.").arg(where), evidence);
        else
            conclude(DoctorVerdict::HostUnreachable,
                     tr("No answer from %1: check the address, the network and any "
                        "firewall.").arg(where), evidence);
        return false;
    }
    addStep(DoctorStep::HostConnects, DoctorStep::Passed, title,
            tr("%1 accepts the connection (%2 ms).").arg(where).arg(r.elapsedMs));
    return true;
}

void ConnectionDoctor::scanHost()
{
    DoctorProbe probe(m_target);
    QList<int> devices;
    QList<int> gateway;
    QList<int> silent;
    QStringList evidence;
    // The likely ids first, with the timeout the user runs with; their answer time then
    // paces the others.
    for (int id : uniqueIds(m_target.id, 1)) {
        if (cancelled())
            return;
        const DoctorProbe::Result r = probe.ask(id, m_target.timeoutMs);
        evidence << tr("Id %1: %2 (%3 ms).").arg(id).arg(describe(r, id)).arg(r.elapsedMs);
        if (r.outcome != DoctorProbe::Silence && r.outcome != DoctorProbe::LinkFailed)
            m_hostRoundTripMs = std::max(m_hostRoundTripMs, r.elapsedMs);
        if (isDevice(r))
            devices << id;
        else if (isGatewayException(r))
            gateway << id;
        else if (r.outcome == DoctorProbe::Silence)
            silent << id;
    }
    addStep(DoctorStep::HostAnswers, devices.isEmpty() ? DoctorStep::Warning
                                                       : DoctorStep::Passed,
            tr("Device answers"),
            !devices.isEmpty() ? tr("Device %1 answers.").arg(devices.first())
            : !gateway.isEmpty() ? tr("A gateway answers, but not a device.")
                                 : tr("No answer to the likely ids."),
            evidence);
    const int timeoutMs =
        m_hostRoundTripMs < 0
            ? kMinHostTimeoutMs
            : std::clamp(3 * m_hostRoundTripMs + 50, kMinHostTimeoutMs,
                         std::max(kMinHostTimeoutMs, m_target.timeoutMs));
    const QList<int> asked = uniqueIds(m_target.id, 1);
    const int total = m_lastId - m_firstId + 1;
    QElapsedTimer clock;
    clock.start();
    int questions = 0;
    for (int id = m_firstId; id <= m_lastId; ++id) {
        if (asked.contains(id))
            continue;
        if (cancelled())
            return;
        emit progress(id - m_firstId + 1, total, tr("id %1 at %2").arg(id)
                                                     .arg(m_target.lineText()));
        const DoctorProbe::Result r = probe.ask(id, timeoutMs);
        ++questions;
        if (isDevice(r))
            devices << id;
        else if (isGatewayException(r))
            gateway << id;
        else if (r.outcome == DoctorProbe::Silence)
            silent << id;
    }
    const qint64 spentMs = clock.elapsed();
    std::sort(devices.begin(), devices.end());
    QStringList idsEvidence;
    if (questions > 0)
        idsEvidence << tr("Asked ids %1 to %2 in %3 s: %4 ms per question on average, each "
                          "waiting up to %5 ms for an answer.")
                           .arg(m_firstId).arg(m_lastId)
                           .arg(secondsText(spentMs), msText(double(spentMs) / questions))
                           .arg(timeoutMs);
    if (!devices.isEmpty())
        idsEvidence << tr("Ids that answer: %1.").arg(DeviceIdList::text(devices));
    if (!gateway.isEmpty())
        idsEvidence << tr("Ids the gateway answers for with exception 0A or 0B: %1.")
                           .arg(DeviceIdList::text(gateway));
    if (!silent.isEmpty())
        idsEvidence << tr("Ids without an answer: %1.").arg(DeviceIdList::text(silent));
    addStep(DoctorStep::DeviceIds, devices.isEmpty() ? DoctorStep::Failed : DoctorStep::Passed,
            tr("Device ids"), answerCount(int(devices.size())),
            idsEvidence);
    evidence << idsEvidence;
    if (!devices.isEmpty()) {
        m_found = m_target;
        m_found.id = devices.contains(m_target.id) ? m_target.id : devices.first();
        m_verdict.found = true;
        m_verdict.settings = m_found;
        m_verdict.ids = devices;
        m_verdict.summary = tr("Device %1 answers at %2. Use: %3")
                                .arg(m_found.id)
                                .arg(m_found.lineText(),
                                     m_found.cliOptions().join(QLatin1Char(' ')));
        m_verdict.evidence = evidence;
        return;
    }
    if (!gateway.isEmpty()) {
        conclude(DoctorVerdict::GatewayEmpty,
                 tr("The gateway answers but no device behind it does: every id got exception "
                    "0A (path unavailable) or 0B (target failed to respond), or no answer. "
                    "Check the gateway's serial side: wiring, rate and format, and the "
                    "devices' power and ids."),
                 evidence);
        return;
    }
    conclude(DoctorVerdict::HostSilent,
             tr("%1 accepts the connection, but no id from %2 to %3 answers.")
                 .arg(m_target.lineText()).arg(m_firstId).arg(m_lastId),
             evidence);
}
