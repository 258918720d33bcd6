#include "doctorprobe.h"

#include "blockingsession.h"
#include "registermap.h"

#include "comm/failurecause.h"

#include <QElapsedTimer>

DoctorProbe::DoctorProbe(const DoctorTarget &settings) : m_settings(settings) {}

DoctorProbe::~DoctorProbe() = default;

int DoctorProbe::probeAddress()
{
    // The product model heads the identity block that every device carries.
    return RegisterMap::ProductModel;
}

DoctorProbe::Result DoctorProbe::linkFailure(const FailureCause &cause) const
{
    Result r;
    r.outcome = LinkFailed;
    if (cause.kind == FailureCause::SystemError)
        r.systemError = cause.code;
    r.reason = cause.systemText.isEmpty() ? cause.reasonText() : cause.systemText;
    if (r.reason.isEmpty() || cause.error == ICommunication::NoContextError)
        r.reason = QCoreApplication::translate("DoctorProbe", "the connection settings are "
                                                              "not usable");
    return r;
}

DoctorProbe::Result DoctorProbe::open(int timeoutMs)
{
    if (!m_session) {
        SessionSettings s = m_settings.toSession();
        s.param = m_settings.transportSettings(timeoutMs);
        m_session = std::make_unique<BlockingSession>(s);
        // Most questions meet silence; where the transport allows it, the port stays
        // open across them instead of being opened again and waited quiet each time.
        m_session->setKeepOpenAfterSilence(true);
    }
    m_session->setResponseTimeoutMs(timeoutMs);
    if (m_session->isOpen())
        return Result{Answered, 0, 0, QString(), 0};
    QElapsedTimer clock;
    clock.start();
    if (!m_session->open()) {
        Result r = linkFailure(m_session->failureCause());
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
    // The line closes itself after a failed request other than plain silence; the
    // session opens it again for the next question.
    const Result opened = open(timeoutMs);
    if (opened.outcome == LinkFailed)
        return opened;
    QElapsedTimer clock;
    clock.start();
    QVector<quint16> words;
    const bool answered = m_session->read(id, probeAddress(), 1, &words);
    Result r;
    r.elapsedMs = int(clock.elapsed());
    if (answered) {
        r.outcome = Answered;
        return r;
    }
    const FailureCause cause = m_session->failureCause();
    // The line could not be opened again for the question: nothing was asked.
    if (cause.deviceId == -1 && cause.function == FailureCause::NoFunction) {
        r = linkFailure(cause);
        r.elapsedMs = int(clock.elapsed());
        return r;
    }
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
        r = linkFailure(cause);
        r.elapsedMs = int(clock.elapsed());
        break;
    }
    return r;
}
