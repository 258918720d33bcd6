#include "logsink.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QMetaObject>
#include <QThread>

LogSink *LogSink::instance()
{
    // Never destroyed: messages can arrive until the very end of the process.
    static LogSink *const sink = new LogSink();
    return sink;
}

LogSink::LogSink()
    : QObject(nullptr)
{
    // The first message may come from a worker thread; the sink still has to
    // live in the GUI thread so that queued emissions run there.
    if (QCoreApplication *app = QCoreApplication::instance())
        moveToThread(app->thread());
}

void LogSink::publish(const QString &text)
{
    if (!isSignalConnected(QMetaMethod::fromSignal(&LogSink::informationLine)))
        return;
    if (QThread::currentThread() == thread()) {
        emit informationLine(text);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, text]() { emit informationLine(text); }, Qt::QueuedConnection);
}
