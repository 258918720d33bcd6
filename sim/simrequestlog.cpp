/*
 * Keeps request records in a bounded list and, once a file is open, also writes each as one line
 * of JSON. The mutex lets the server thread append while another thread reads or clears.
 */
#include "simrequestlog.h"

#include <QJsonDocument>
#include <QMutexLocker>

namespace {
// Bounded so that a long-running simulator without a reader cannot grow without end.
constexpr int kMaxRecords = 100000;
} // namespace

bool SimRequestLog::openFile(const QString &path, QString *error)
{
    QMutexLocker lock(&m_mutex);
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        if (error)
            *error = QString("cannot open log %1: %2").arg(path, m_file.errorString());
        return false;
    }
    return true;
}

void SimRequestLog::append(const QJsonObject &record)
{
    QMutexLocker lock(&m_mutex);
    // The oldest record makes room: record 100001 pushes out the first, which stays in the file.
    if (m_records.size() >= kMaxRecords)
        m_records.removeFirst();
    m_records << record;
    if (m_file.isOpen()) {
        m_file.write(QJsonDocument(record).toJson(QJsonDocument::Compact));
        m_file.write("\n");
        // Flushed per record so that a reader following the file sees each line at once.
        m_file.flush();
    }
}

QList<QJsonObject> SimRequestLog::records() const
{
    QMutexLocker lock(&m_mutex);
    return m_records;
}

void SimRequestLog::clear()
{
    QMutexLocker lock(&m_mutex);
    m_records.clear();
}
