#include "failurecause.h"

#include "comm/hexformat.h"
#include "communicationinterface.h"

#include <modbus.h>

#include <cerrno>
#include <cstring>

FailureCause FailureCause::fromErrno(int err, int timeoutMs)
{
    FailureCause cause;
    cause.code = err;
    cause.timeoutMs = timeoutMs;
    if (err > MODBUS_ENOBASE && err <= EMBXGTAR) {
        cause.kind = Exception;
        cause.code = err - MODBUS_ENOBASE;
        return cause;
    }
    switch (err) {
    case ETIMEDOUT:
        cause.kind = Timeout;
        break;
    case EMBBADCRC:
        cause.kind = BadCrc;
        break;
    case EMBBADSLAVE:
        cause.kind = WrongDevice;
        break;
    case EMBBADDATA:
    case EMBBADEXC:
    case EMBUNKEXC:
    case EMBMDATA:
        cause.kind = Malformed;
        break;
    case 0:
        cause.kind = SystemError;
        break;
    default:
        cause.kind = SystemError;
        cause.systemText = QString::fromLocal8Bit(std::strerror(err));
        break;
    }
    return cause;
}

bool FailureCause::isRepeatable() const
{
    switch (kind) {
    case Timeout:
    case BadCrc:
    case Garbled:
    case LateReply:
    case EchoMismatch:
        return true;
    default:
        return false;
    }
}

QString FailureCause::exceptionName(int code)
{
    switch (code) {
    case 1:
        return tr("illegal function");
    case 2:
        return tr("illegal data address");
    case 3:
        return tr("illegal data value");
    case 4:
        return tr("device failure");
    case 5:
        return tr("acknowledge");
    case 6:
        return tr("device busy");
    case 7:
        return tr("negative acknowledge");
    case 8:
        return tr("memory parity error");
    case 10:
        return tr("gateway path unavailable");
    case 11:
        return tr("gateway target device failed to respond");
    default:
        return tr("unknown exception");
    }
}

FailureCause FailureCause::notSent(ICommunication::Error error)
{
    FailureCause cause;
    cause.error = error;
    return cause;
}

QString FailureCause::reasonText() const
{
    switch (kind) {
    case NoCause:
        return QString();
    case Timeout:
        return tr("no answer within %1 ms").arg(timeoutMs);
    case BadCrc:
        return tr("bad CRC in the reply");
    case Exception:
        return tr("exception %1 (%2)")
            .arg(code, 2, 10, QLatin1Char('0'))
            .arg(exceptionName(code));
    case Malformed:
        return tr("malformed reply");
    case WrongDevice:
        return tr("reply from another device");
    case BadArgument:
        return tr("request outside the protocol's limits, not sent");
    case BadSettings:
        return tr("the connection settings are not usable");
    case BadTimeout:
        return tr("a response timeout of %1 ms is not accepted").arg(timeoutMs);
    case Garbled:
        return tr("%n byte(s) arrived but no valid reply: noise on the line, a wrong baud rate "
                  "or parity, or A and B swapped", nullptr, code);
    case LateReply:
        return tr("no answer within %1 ms; %n byte(s) that came later were discarded", nullptr,
                  code)
            .arg(timeoutMs);
    case EchoPresent:
        return tr("the adapter echoes what it sends (set Adapter echo to Auto or Remove)");
    case EchoMismatch:
        return tr("the adapter's echo differs from what was sent: a collision or noise on "
                  "the line");
    case EchoMissing:
        return tr("no echo from the adapter although Adapter echo is set to Remove");
    case Refused:
        return tr("refused, not sent: %1").arg(systemText);
    case SystemError:
        break;
    }
    QString lead;
    switch (code) {
    case ECONNREFUSED:
        lead = tr("connection refused");
        break;
    case ECONNRESET:
    case EPIPE:
        lead = tr("connection reset");
        break;
    case EBUSY:
        lead = tr("serial port busy");
        break;
    case EACCES:
    case EPERM:
        lead = tr("not permitted");
        break;
    case ENOENT:
    case ENODEV:
    case ENXIO:
        lead = tr("no such port");
        break;
    case EHOSTUNREACH:
        lead = tr("host unreachable");
        break;
    case ENETUNREACH:
        lead = tr("network unreachable");
        break;
    case EADDRNOTAVAIL:
        lead = tr("address not available");
        break;
    case EIO:
        lead = tr("input/output error on the port");
        break;
    case 0:
        return tr("connection lost");
    default:
        return systemText;
    }
    // The system's own text is in the language of the system's C library, not in the
    // one shown: the known causes are said in the shown language only.
    return lead;
}

QString FailureCause::text() const
{
    const QString head = CommunicationInterface::errorString(error);
    const QString reason = reasonText();
    if (deviceId >= 0 && function != NoFunction) {
        return tr("%1 Device %2, function %3, address %4: %5.")
            .arg(head)
            .arg(deviceId)
            .arg(function, 2, 16, QLatin1Char('0'))
            .arg(HexFormat::prefixed(address))
            .arg(reason);
    }
    if (!target.isEmpty() && !reason.isEmpty())
        return tr("%1 %2: %3.").arg(head, target, reason);
    if (!reason.isEmpty())
        return tr("%1 Reason: %2.").arg(head, reason);
    return head;
}
