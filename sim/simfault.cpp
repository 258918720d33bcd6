#include "simfault.h"

bool SimFault::parse(const QString &text, SimFault *fault, QString *error)
{
    const int eq = text.indexOf('=');
    const QString key = text.left(eq).trimmed();
    const QString arg = eq < 0 ? QString() : text.mid(eq + 1).trimmed();
    const auto bad = [&](const QString &why) {
        if (error)
            *error = QString("bad fault '%1': %2").arg(text, why);
        return false;
    };
    if (eq < 0 || arg.isEmpty())
        return bad("expected NAME=VALUE");

    SimFault f;
    QString number = arg;
    if (key == "silent-after")
        f.kind = SilentAfter;
    else if (key == "bad-crc-every")
        f.kind = BadCrcEvery;
    else if (key == "drop-after")
        f.kind = DropAfter;
    else if (key == "delay")
        f.kind = Delay;
    else if (key == "boot-cancel-after")
        f.kind = BootCancelAfter;
    else if (key == "keep-at")
        f.kind = KeepAt;
    else if (key == "silent-id")
        f.kind = SilentId;
    else if (key == "exception-at" || key == "refuse-write-at") {
        f.kind = key == "exception-at" ? ExceptionAt : RefuseWriteAt;
        const int colon = arg.indexOf(':');
        if (colon >= 0) {
            bool ok = false;
            f.code = arg.mid(colon + 1).toInt(&ok, 0);
            if (!ok || f.code < 1 || f.code > 255)
                return bad("exception code must be 1..255");
            number = arg.left(colon);
        }
    } else {
        return bad("unknown fault");
    }
    bool ok = false;
    f.value = number.toInt(&ok, 0);
    if (!ok || f.value < 0)
        return bad("expected a non-negative number");
    if (f.kind == BadCrcEvery && f.value == 0)
        return bad("bad-crc-every needs at least 1");
    if ((f.kind == ExceptionAt || f.kind == RefuseWriteAt || f.kind == KeepAt)
        && f.value > 0xFFFF)
        return bad("address out of range");
    if (f.kind == Delay && f.value > 600000)
        return bad("delay above 600000 ms");
    *fault = f;
    return true;
}

QString SimFault::toString() const
{
    switch (kind) {
    case SilentAfter: return QString("silent-after=%1").arg(value);
    case SilentId: return QString("silent-id=%1").arg(value);
    case BadCrcEvery: return QString("bad-crc-every=%1").arg(value);
    case ExceptionAt: return QString("exception-at=%1:%2").arg(value).arg(code);
    case DropAfter: return QString("drop-after=%1").arg(value);
    case Delay: return QString("delay=%1").arg(value);
    case BootCancelAfter: return QString("boot-cancel-after=%1").arg(value);
    case KeepAt: return QString("keep-at=%1").arg(value);
    case RefuseWriteAt: return QString("refuse-write-at=%1:%2").arg(value).arg(code);
    }
    return QString();
}
