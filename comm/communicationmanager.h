#pragma once

#include "corvane_global.h"

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>

class MachineThread;

// The process-wide registry of machine threads, looked up by uuid. At shutdown it
// stops and deletes every thread, reporting its progress.
class CORVANE_EXPORT CommunicationManager : public QObject
{
    Q_OBJECT

public:
    static CommunicationManager *instance();

    QString registerThread();
    MachineThread *thread(const QString &uuid);
    int threadCount();
    // Stops and deletes one thread. A thread that does not end within the escalating
    // waits is left alone (deleting a running thread would crash) and false returned.
    bool unregisterThread(const QString &uuid);
    // Must not run in the GUI thread: quitting threads make blocking calls into it.
    void releaseManager();

    // Escalating waits for a thread to end after stop().
    static constexpr int FirstWaitMs = 3000;
    static constexpr int SecondWaitMs = 2000;

signals:
    void notifyThreadRegistered(QString uuid);
    void releaseProgressValueChanged(int value);

private:
    CommunicationManager();
    ~CommunicationManager() override;

    static CommunicationManager *m_p;
    QMap<QString, MachineThread *> m_threads;
    QMutex m_mutex;
};
