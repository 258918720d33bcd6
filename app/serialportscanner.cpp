#include "serialportscanner.h"

#include "threadhandoff.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSerialPortInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

SerialPortScanner::SerialPortScanner(QObject *parent) : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcher<void>::finished, this, [this] {
        m_pending = false;
        const std::shared_ptr<PortMap> found = std::move(m_found);
        emit portsFound(*found);
    });
}

void SerialPortScanner::scan()
{
    if (m_pending)
        return;
    m_pending = true;
    // The list is handed over through a slot of its own rather than the future's
    // result store, whose locking happens inside Qt where a race detector cannot see
    // it. The task holds nothing of this object: if the object goes first, the scan
    // finishes unheard.
    auto found = std::make_shared<PortMap>();
    m_found = found;
    ThreadHandoff::publish();
    m_watcher.setFuture(QtConcurrent::run([found] {
        ThreadHandoff::receive();
        *found = listPorts();
        ThreadHandoff::publish();
    }));
}

bool SerialPortScanner::isScanning() const
{
    return m_pending;
}

SerialPortScanner::PortMap SerialPortScanner::listPorts()
{
    // Several lists may refresh at once; one enumeration at a time keeps the system
    // library's first-use set-up out of a race and the machine from doing it twice.
    static QMutex mutex;
    const QMutexLocker lock(&mutex);
    PortMap ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        ports.insert(info.portName(), info.description());
    return ports;
}
