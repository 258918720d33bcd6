#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

// The process-wide Qt message handler. Each message becomes one CR LF ended
// UTF-8 line in the day folder <log root>/log/yyyyMMdd: information messages go
// to log.txt (and to LogSink for the console), every other level to debug.txt.
// Every line is written with its own open, flush and close so that a crash
// loses nothing. Safe to call from any thread.
void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg);

namespace MessageLog {

// log.txt is looked at only after this many information messages; when it has
// grown beyond MaxFileSize it is renamed to the first free log.<n>.txt.
constexpr int InfoCheckInterval = 5000;
// debug.txt is looked at only after this many other messages; when it has grown
// beyond MaxFileSize it is deleted.
constexpr int OtherCheckInterval = 1000;
constexpr qint64 MaxFileSize = 5 * 1024 * 1024;

using Clock = QDateTime (*)();

// Folder under which "log/" is created; empty (the default) means the one the
// program's data location names (shell/datalocation.h): the folder of the executable
// in place, the user's data folder for an installed program.
void setLogRoot(const QString &directory);
QString logRoot();

// Source of the current local time; nullptr (the default) means the system clock.
void setClock(Clock clock);

// The folder that holds the files of `date`, in native separators.
QString dayDirectory(const QDate &date);

// Restarts both message counters, as at process start.
void resetCounters();

} // namespace MessageLog
