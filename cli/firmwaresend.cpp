#include "firmwaresend.h"

#include "comm/rtuconnectparam.h"
#include "interruptguard.h"
#include "progressbar.h"
#include "transfer/ymodemfiletransmit.h"

#include <QTimer>

namespace {

// How long the closing block may go unanswered after the receiver confirmed the end of
// the file and asked for the next one, and how often an interrupt is looked for.
constexpr int ClosingWaitMs = 3000;
constexpr int InterruptPollMs = 20;

} // namespace

FirmwareSend::Result FirmwareSend::run(const QString &path, const QString &port, int baudRate)
{
    Result result;
    // The program's own sender, run to its end here.
    YmodemFileTransmit sender;
    sender.setFile(path);
    sender.setSerialPortName(RTUConnectParam::systemPortName(port));
    sender.setSerialBaudRate(baudRate);
    sender.setClosingWaitMs(ClosingWaitMs);
    ProgressBar bar(QStringLiteral("flash"));
    QObject::connect(&sender, &YmodemFileTransmit::transmitProgress, &sender, [&] {
        bar.update(sender.bytesSent(), sender.fileSize(),
                   QStringLiteral("%1/%2 bytes").arg(sender.bytesSent()).arg(sender.fileSize()));
    });
    InterruptGuard interrupt;
    // A Ctrl-C before the line is even opened: nothing is sent.
    if (InterruptGuard::raised()) {
        result.started = true;
        result.interrupted = true;
        result.status = Ymodem::Aborted;
        result.error = InterruptGuard::message(QStringLiteral("nothing was sent"));
        return result;
    }
    if (!sender.begin()) {
        result.error = sender.errorString();
        return result;
    }
    result.started = true;

    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &sender, [&] {
        if (InterruptGuard::raised() && !result.interrupted) {
            result.interrupted = true;
            sender.cancel();
        }
    });
    watch.start(InterruptPollMs);
    result.status = sender.exec();
    watch.stop();
    bar.finish();
    result.confirmed = sender.closingConfirmed();
    if (result.status != Ymodem::Finished)
        result.error = sender.errorString();
    return result;
}
