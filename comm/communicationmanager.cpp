/*
 * Creates machine threads, hands them out by uuid and takes them down again. The mutex guards the
 * map only: removal takes the entry out under the lock and then stops the thread without it, so
 * lookups go on during the waits. Releasing the manager repeats this for the registered threads,
 * one after another, and reports the progress in percent.
 */
#include "communicationmanager.h"

#include "machinethread.h"

#include <QDebug>
#include <QMutexLocker>
#include <QUuid>

CommunicationManager *CommunicationManager::m_p = nullptr;

// Created by the first call. The destructor sets the pointer back to null, so a later call would
// build a new, empty manager.
CommunicationManager *CommunicationManager::instance()
{
    if (!m_p)
        m_p = new CommunicationManager;
    return m_p;
}

CommunicationManager::CommunicationManager() = default;

CommunicationManager::~CommunicationManager()
{
    m_p = nullptr;
    qDebug() << "~CommunicationManager";
}

// Creates the thread object without starting it. The object belongs to the calling thread, which
// decides later how it is deleted.
QString CommunicationManager::registerThread()
{
    QMutexLocker lock(&m_mutex);
    const QString uuid = QUuid::createUuid().toString();
    m_threads.insert(uuid, new MachineThread);
    return uuid;
}

// Returns null for an unknown uuid. The pointer is good only until that uuid is unregistered.
MachineThread *CommunicationManager::thread(const QString &uuid)
{
    QMutexLocker lock(&m_mutex);
    return m_threads.value(uuid, nullptr);
}

int CommunicationManager::threadCount()
{
    QMutexLocker lock(&m_mutex);
    return int(m_threads.size());
}

bool CommunicationManager::unregisterThread(const QString &uuid)
{
    MachineThread *machine = nullptr;
    {
        // Held for the removal only. Once the entry is gone, a second call with the same uuid
        // returns false, so two callers cannot both delete the thread.
        QMutexLocker lock(&m_mutex);
        auto it = m_threads.find(uuid);
        if (it == m_threads.end())
            return false;
        machine = it.value();
        m_threads.erase(it);
    }

    connect(machine, &QThread::finished, this, [] { qDebug() << "finished"; });
    connect(machine, &QObject::destroyed, this, [] { qDebug() << "destroyed"; });

    machine->stop();
    // wait() returns false when its time is up. Both waits together block the caller for at most
    // 3000 + 2000 = 5000 ms.
    if (machine->isRunning() && !machine->wait(FirstWaitMs)) {
        qWarning() << "First wait timeout, trying gentle stop...";
        machine->requestInterruption();
        if (machine->isRunning() && !machine->wait(SecondWaitMs))
            qCritical() << "Second wait timeout, thread unresponsive!";
    }
    if (machine->isRunning()) {
        qCritical() << "Thread is still running after all attempts to stop it!";
        return false;
    }
    // The thread object belongs to the thread that registered it (the GUI thread);
    // released from a pool thread it is deleted there, once that thread gets to it.
    if (QThread::currentThread() == machine->thread())
        delete machine;
    else
        machine->deleteLater();
    return true;
}

void CommunicationManager::releaseManager()
{
    QStringList uuids;
    {
        QMutexLocker lock(&m_mutex);
        // Works on a copy of the keys, because unregisterThread locks the same non-recursive mutex
        // and erases from the map.
        uuids = m_threads.keys(); // ascending, as the map orders them
    }
    if (uuids.isEmpty())
        return;

    const int total = int(uuids.size());
    int done = 0;
    int last = 0;
    for (const QString &uuid : uuids) {
        unregisterThread(uuid);
        // Counting in hundreds keeps the percentage whole without rounding errors adding up: three
        // threads give 33, 66 and 100.
        done += 100;
        const int percent = done / total;
        // Signals are at least 16 points apart, except that 100 is sent in any case. Ten threads
        // give 20, 40, 60, 80 and 100.
        if (percent >= last + 16 || percent >= 100) {
            qDebug() << "releaseManager" << percent;
            emit releaseProgressValueChanged(percent);
            last = percent;
        }
    }
    QMutexLocker lock(&m_mutex);
    m_threads.clear();
}
