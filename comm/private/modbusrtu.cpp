#include "modbusrtu.h"

#include <cerrno>

ModbusRTU::~ModbusRTU() = default;

int ModbusRTU::requestGapUs() const
{
    const int baud = m_param.baudRate;
    if (baud > 19200)
        return 1750;
    const int64_t charUs = RtuSerialContext::charTimeUs(baud, m_param.parity.toLatin1(),
                                                        m_param.dataBits, m_param.stopBits);
    return int(charUs * 7 / 2);
}

void ModbusRTU::contextSettle()
{
    drainUntilQuiet(SettleQuietMs, responseTimeoutMs());
}

bool ModbusRTU::createContext(const ConnectParam *param)
{
    const auto *p = dynamic_cast<const RTUConnectParam *>(param);
    // A wrong parameter type returns before the stored settings and reply are touched.
    if (!p)
        return false;
    if (p != &m_param)
        m_param = *p;
    m_closedReply.clear();
    const QByteArray device = p->portName.toLocal8Bit();
    auto ctx = RtuSerialContext::create(device.constData(), p->baudRate, p->parity.toLatin1(),
                                        p->dataBits, p->stopBits);
    if (ctx)
        ctx->setEcho(p->echo);
    return adoptContext(ctx.release());
}

void ModbusRTU::contextCloseAndFree()
{
    // Copied first, as lastReply() needs the context that the base call ends.
    m_closedReply = lastReply();
    ContextTransport::contextCloseAndFree();
}

QByteArray ModbusRTU::lastReply() const
{
    if (!context())
        return m_closedReply;
    const uint8_t *bytes = nullptr;
    const int length = context()->lastReply(&bytes);
    return QByteArray(reinterpret_cast<const char *>(bytes), length);
}

int ModbusRTU::takeNotices()
{
    // The context's notice is taken before m_echoTold is tested, so repeats are consumed too.
    if (!context() || !context()->takeEchoNotice() || m_echoTold)
        return NoNotice;
    m_echoTold = true;
    return EchoRemovedNotice;
}

FailureCause ModbusRTU::contextFailure(int err, int timeoutMs) const
{
    const RtuSerialContext *ctx = context();
    // Without a specific cause from the context, errno is the best description.
    if (!ctx || ctx->lastFailureKind() == FailureCause::NoCause
        || ctx->lastFailureKind() == FailureCause::SystemError)
        return FailureCause::fromErrno(err, timeoutMs);
    FailureCause cause;
    cause.kind = ctx->lastFailureKind();
    cause.code = ctx->lastFailureCode();
    cause.timeoutMs = timeoutMs;
    if (cause.kind == FailureCause::LateReply)
        return cause;
    // Silence after bytes were thrown away before the request: the device answers,
    // but later than the timeout allows.
    if (cause.kind == FailureCause::Timeout && ctx->lastDiscarded() > 0) {
        // With 7 bytes discarded, a Timeout becomes LateReply with code 7.
        cause.kind = FailureCause::LateReply;
        cause.code = ctx->lastDiscarded();
    }
    return cause;
}

void ModbusRTU::refineAfterFlush(FailureCause *cause) const
{
    const RtuSerialContext *ctx = context();
    // Applies the same rule to a finished cause, for bytes counted since it was built; other kinds
    // stay unchanged.
    if (ctx && cause->kind == FailureCause::Timeout && ctx->lastDiscarded() > 0) {
        cause->kind = FailureCause::LateReply;
        cause->code = ctx->lastDiscarded();
    }
}
