#include "serialportscanner.h"

#include "comm/threadhandoff.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileSystemWatcher>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QSerialPortInfo>
#include <QtConcurrent/QtConcurrentRun>

namespace {

QString defaultDeviceDirectory()
{
#ifdef Q_OS_LINUX
    return QStringLiteral("/dev");
#else
    return QString();
#endif
}

// One watch of the device directory for the whole program, used from the GUI thread.
struct DeviceWatch
{
    QString path = defaultDeviceDirectory();
    QPointer<QFileSystemWatcher> watcher; // owned by the application object
    bool watching = false;
    // Counts changes of the directory; starts above the scanners' zero so that each
    // scanner's first scan runs.
    quint64 generation = 1;
};

DeviceWatch &deviceWatch()
{
    static DeviceWatch watch;
    return watch;
}

// Whether changes of the device directory are being counted; starts the watch on
// first use.
bool watchingDevices()
{
    DeviceWatch &watch = deviceWatch();
    if (watch.path.isEmpty() || !QCoreApplication::instance())
        return false;
    if (!watch.watcher) {
        watch.watcher = new QFileSystemWatcher(QCoreApplication::instance());
        watch.watching = watch.watcher->addPath(watch.path);
        QObject::connect(watch.watcher, &QFileSystemWatcher::directoryChanged,
                         [] { ++deviceWatch().generation; });
    }
    return watch.watching;
}

} // namespace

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
    const bool watching = watchingDevices();
    const quint64 generation = deviceWatch().generation;
    if (watching && generation == m_scannedGeneration && m_sinceScan.isValid() &&
        !m_sinceScan.hasExpired(RescanIntervalMs))
        return;
    m_scannedGeneration = generation;
    m_sinceScan.start();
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

void SerialPortScanner::showPorts(QComboBox *box, const PortMap &ports)
{
    bool same = box->count() == ports.size();
    for (int i = 0; same && i < box->count(); ++i) {
        const auto it = ports.constFind(box->itemText(i));
        same = it != ports.constEnd() && it.value() == box->itemData(i).toString();
    }
    if (same)
        return;
    box->clear();
    for (auto it = ports.constBegin(); it != ports.constEnd(); ++it)
        box->addItem(it.key(), it.value()); // QMap keeps names in text order
    box->setCurrentIndex(ports.isEmpty() ? -1 : 0);
}

void SerialPortScanner::setDeviceDirectory(const QString &path)
{
    DeviceWatch &watch = deviceWatch();
    delete watch.watcher.data();
    watch.path = path;
    watch.watching = false;
    // Every scanner scans again, whatever it saw before.
    ++watch.generation;
}
