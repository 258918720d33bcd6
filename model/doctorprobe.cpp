#include "doctorprobe.h"

#include "registermap.h"

#include "comm/failurecause.h"
#include "comm/transportfactory.h"

#include <QElapsedTimer>

DoctorProbe::DoctorProbe(const DoctorTarget &settings) : m_settings(settings) {}

DoctorProbe::~DoctorProbe()
{
    if (m_transport)
        m_transport->disconnectDevice();
}

int DoctorProbe::probeAddress()
{
    // The product model heads the identity block that every device carries.
    return RegisterMap::ProductModel;
}

DoctorProbe::Result DoctorProbe::linkFailure() const
{
    const FailureCause cause = m_transport ? m_transport->failureCause() : FailureCause();
    Result r;
    r.outcome = LinkFailed;
    if (cause.kind == FailureCause::SystemError)
        r.systemError = cause.code;
    r.reason = cause.systemText.isEmpty() ? cause.reasonText() : cause.systemText;
    if (r.reason.isEmpty())
        r.reason = QCoreApplication::translate("DoctorProbe", "the connection settings are "
                                                              "not usable");
    return r;
}

DoctorProbe::Result DoctorProbe::open(int timeoutMs)
{
    if (!m_transport) {
        m_transport = TransportFactory::create(m_settings.type,
                                               m_settings.transportSettings(timeoutMs));
        if (!m_transport)
            return linkFailure();
        // Most questions meet silence; where the transport allows it, the port stays
        // open across them instead of being opened again and waited quiet each time.
        m_transport->setKeepOpenAfterSilence(true);
    }
    m_transport->setResponseTimeoutOverride(timeoutMs);
    if (m_transport->state() == ICommunication::ConnectedState)
        return Result{Answered, 0, 0, QString(), 0};
    QElapsedTimer clock;
    clock.start();
    if (!m_transport->connectDevice()) {
        Result r = linkFailure();
        r.elapsedMs = int(clock.elapsed());
        return r;
    }
    return Result{Answered, 0, int(clock.elapsed()), QString(), 0};
}

DoctorProbe::Result DoctorProbe::ask(int id, int timeoutMs)
{
    Result r = askOnce(id, timeoutMs);
    // Bytes right after silence may be the late reply of the id asked before, arriving
    // over this id's own answer. The transport has closed on them; asked again on a line
    // opened afresh and quiet, this id is judged on its own.
    if (m_afterSilence && (r.outcome == Bytes || r.outcome == EchoDiffers))
        r = askOnce(id, timeoutMs);
    m_afterSilence = r.outcome == Silence;
    return r;
}

DoctorProbe::Result DoctorProbe::askOnce(int id, int timeoutMs)
{
    // A transport closes itself after a failed request other than plain silence; the
    // next question opens it again.
    const Result opened = open(timeoutMs);
    if (opened.outcome == LinkFailed)
        return opened;
    QElapsedTimer clock;
    clock.start();
    unsigned short word = 0;
    const int n = m_transport->read(id, probeAddress(), 1, &word);
    Result r;
    r.elapsedMs = int(clock.elapsed());
    if (n == 1) {
        r.outcome = Answered;
        return r;
    }
    const FailureCause cause = m_transport->failureCause();
    r.reason = cause.reasonText();
    r.code = cause.code;
    switch (cause.kind) {
    case FailureCause::Exception:
        r.outcome = Exception;
        break;
    case FailureCause::Timeout:
        r.outcome = Silence;
        r.code = 0;
        break;
    case FailureCause::EchoPresent:
        r.outcome = Echo;
        break;
    case FailureCause::EchoMismatch:
        r.outcome = EchoDiffers;
        break;
    case FailureCause::BadCrc:
    case FailureCause::Garbled:
    case FailureCause::LateReply:
    case FailureCause::WrongDevice:
    case FailureCause::Malformed:
    case FailureCause::EchoMissing:
        r.outcome = Bytes;
        r.code = qMax(1, cause.code);
        break;
    default:
        r = linkFailure();
        r.elapsedMs = int(clock.elapsed());
        break;
    }
    return r;
}
