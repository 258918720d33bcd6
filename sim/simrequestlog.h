#pragma once

#include <QFile>
#include <QJsonObject>
#include <QList>
#include <QMutex>

// The requests a simulator received, one JSON object each (time, transport, id,
// function, address, count, values, and for function 23 the read range), kept in
// memory for in-process tests and optionally appended to a file as JSON lines.
class SimRequestLog
{
public:
    bool openFile(const QString &path, QString *error);
    void append(const QJsonObject &record);
    QList<QJsonObject> records() const;
    void clear();

private:
    mutable QMutex m_mutex;
    QList<QJsonObject> m_records;
    QFile m_file;
};
