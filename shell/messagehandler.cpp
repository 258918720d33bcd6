#include "messagehandler.h"

#include "datalocation.h"
#include "logsink.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

namespace {

struct HandlerState
{
    QMutex mutex;
    int infoCount = 0;
    int otherCount = 0;
    QString root;
    MessageLog::Clock clock = nullptr;
};

HandlerState &state()
{
    // Never destroyed: threads may still log while static objects are torn down.
    static HandlerState *const s = new HandlerState();
    return *s;
}

QString levelText(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("Debug");
    case QtWarningMsg:
        return QStringLiteral("Warning");
    case QtCriticalMsg:
        return QStringLiteral("Critical");
    case QtFatalMsg:
        return QStringLiteral("Fatal");
    case QtInfoMsg:
        return QStringLiteral("INFO");
    }
    return QString();
}

QString rootLocked(const HandlerState &s)
{
    if (!s.root.isEmpty())
        return s.root;
    // Asks nothing that logs, so no message comes back into the handler from here.
    return DataLocation::current().logRoot();
}

QString dayDirectoryLocked(const HandlerState &s, const QString &date)
{
    return QDir::toNativeSeparators(rootLocked(s) + QStringLiteral("/log/") + date);
}

QString filePath(const QString &directory, const QString &name)
{
    return QDir::toNativeSeparators(directory + QDir::separator() + name);
}

bool appendLine(QFile &file, const QString &line)
{
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = line.toUtf8() + "\r\n";
    file.write(bytes);
    file.flush();
    return true;
}

// Renames log.txt to the first log.<n>.txt that does not exist yet.
void rotate(const QString &directory, QFile &file)
{
    file.close();
    // Bounded: a folder never holds that many rotations of one day.
    for (int n = 0; n < 1000000; ++n) {
        const QString target = filePath(directory, QStringLiteral("log.%1.txt").arg(n));
        if (!QFile::exists(target)) {
            QFile::rename(file.fileName(), target);
            return;
        }
    }
}

} // namespace

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    HandlerState &s = state();
    QMutexLocker locker(&s.mutex);

    // One reading of the clock, so a line always lies in the folder of its own date.
    const QDateTime now = s.clock ? s.clock() : QDateTime::currentDateTime();
    const QString date = now.toString(QStringLiteral("yyyyMMdd"));
    if (date.isEmpty())
        return;
    const QString directory = dayDirectoryLocked(s, date);
    QDir dir(directory);
    if (!dir.exists() && !dir.mkpath(QStringLiteral(".")))
        return; // reporting would re-enter this handler
    const QString timestamp = now.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss:zzz"));

    // Passing through UTF-8 ends the text at an embedded zero character.
    const QString text = QString::fromUtf8(msg.toUtf8().constData());

    if (type == QtInfoMsg) {
        const QString line = QStringLiteral("[%1][%2] %3").arg(timestamp, levelText(type), text);
        QFile file(filePath(directory, QStringLiteral("log.txt")));
        if (appendLine(file, line)) {
            if (++s.infoCount > MessageLog::InfoCheckInterval) {
                s.infoCount = 0;
                if (file.size() > MessageLog::MaxFileSize)
                    rotate(directory, file);
            }
            file.close();
        }
        locker.unlock();
        // Outside the lock: a console slot that logs must not deadlock.
        LogSink::instance()->publish(text);
        return;
    }

    // One substitution pass, so a "%1" inside a field is never taken for a marker.
    const QString line = QStringLiteral("[%1 %2 %3 %4][%5]%6")
                             .arg(timestamp, QString::fromUtf8(context.file),
                                  QString::number(context.line),
                                  QString::fromUtf8(context.function), levelText(type), text);
    const QString path = filePath(directory, QStringLiteral("debug.txt"));
    if (++s.otherCount > MessageLog::OtherCheckInterval) {
        s.otherCount = 0;
        if (QFile(path).size() > MessageLog::MaxFileSize)
            QFile::remove(path);
    }
    QFile file(path);
    if (appendLine(file, line))
        file.close();
}

namespace MessageLog {

void setLogRoot(const QString &directory)
{
    QMutexLocker locker(&state().mutex);
    state().root = directory;
}

QString logRoot()
{
    QMutexLocker locker(&state().mutex);
    return rootLocked(state());
}

void setClock(Clock clock)
{
    QMutexLocker locker(&state().mutex);
    state().clock = clock;
}

QString dayDirectory(const QDate &date)
{
    QMutexLocker locker(&state().mutex);
    return dayDirectoryLocked(state(), date.toString(QStringLiteral("yyyyMMdd")));
}

void resetCounters()
{
    QMutexLocker locker(&state().mutex);
    state().infoCount = 0;
    state().otherCount = 0;
}

} // namespace MessageLog
