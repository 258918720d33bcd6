#include "serialportscanner.h"

#include "comm/rtuconnectparam.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QSerialPortInfo>
#include <QStyledItemDelegate>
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

QString defaultByIdDirectory()
{
#ifdef Q_OS_LINUX
    return QStringLiteral("/dev/serial/by-id");
#else
    return QString();
#endif
}

// Set in the GUI thread, read by the scans on the pool; a scan takes a copy under the
// listing's lock.
QMutex s_byIdMutex;
QString s_byIdDirectory = defaultByIdDirectory();

// The port lists' rows: the name, then where it points, so an identity name that
// says nothing about the tty still shows which one it is today.
class PortItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString target = index.data(SerialPortScanner::LinkTargetRole).toString();
        if (!target.isEmpty())
            option->text += QStringLiteral("  \u2192 ") + target;
    }
};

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
        // Identity links come and go with their ttys, but a folder of its own (a test's)
        // changes alone.
        const QString byId = SerialPortScanner::byIdDirectory();
        if (!byId.isEmpty() && QFileInfo(byId).isDir())
            watch.watcher->addPath(byId);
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
    // The task holds nothing of this object: if the object goes first, the scan
    // finishes unheard. The list is handed over when the watcher reports the end.
    auto found = std::make_shared<PortMap>();
    m_found = found;
    m_watcher.setFuture(QtConcurrent::run([found] { *found = listPorts(); }));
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
    QHash<QString, QString> byLocation; // "/dev/ttyUSB0" -> "ttyUSB0"
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        ports.insert(info.portName(), info.description());
        byLocation.insert(QFileInfo(info.systemLocation()).canonicalFilePath(),
                          info.portName());
    }
    const QString byId = byIdDirectory();
    if (byId.isEmpty())
        return ports;
    // A tty with identity links is listed under them instead; a link to a device the
    // enumeration does not know (a virtual line) is listed all the same.
    QStringList named;
    const QFileInfoList links = QDir(byId).entryInfoList(
        QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &link : links) {
        const QString target = link.canonicalFilePath();
        if (!link.isSymLink() || target.isEmpty())
            continue; // dangling: its adapter is gone
        const QString tty = byLocation.value(target);
        ports.insert(link.absoluteFilePath(), tty.isEmpty() ? QString() : ports.value(tty));
        if (!tty.isEmpty())
            named << tty;
    }
    for (const QString &tty : std::as_const(named))
        ports.remove(tty);
    return ports;
}

void SerialPortScanner::setByIdDirectory(const QString &path)
{
    {
        const QMutexLocker lock(&s_byIdMutex);
        s_byIdDirectory = path;
    }
    // The watch takes the new folder in, and every scanner scans again.
    setDeviceDirectory(deviceWatch().path);
}

QString SerialPortScanner::byIdDirectory()
{
    const QMutexLocker lock(&s_byIdMutex);
    return s_byIdDirectory;
}

QString SerialPortScanner::linkTarget(const QString &name)
{
    const QFileInfo info(name);
    if (name.isEmpty() || !info.isSymLink())
        return QString();
    const QString target = info.canonicalFilePath();
    if (target.isEmpty())
        return QString();
    const QString dev = QStringLiteral("/dev/");
    return target.startsWith(dev) ? target.mid(dev.size()) : target;
}

bool SerialPortScanner::portPresent(const QString &name)
{
    if (name.isEmpty())
        return false;
#ifdef Q_OS_UNIX
    // A device node or a link to one; a dangling link is an adapter that went away.
    return QFileInfo::exists(RTUConnectParam::systemPortName(name));
#else
    return listPorts().contains(name);
#endif
}

QString SerialPortScanner::portInfo(const QString &name, const QString &description)
{
    const QString target = linkTarget(name);
    if (target.isEmpty())
        return description;
    const QString arrow = QStringLiteral("\u2192 ") + target;
    return description.isEmpty() ? arrow : arrow + QStringLiteral(" \u00b7 ") + description;
}

void SerialPortScanner::showPorts(QComboBox *box, const PortMap &ports, const QStringList &first)
{
    if (!dynamic_cast<PortItemDelegate *>(box->itemDelegate()))
        box->setItemDelegate(new PortItemDelegate(box));
    QStringList order;
    for (const QString &name : first) {
        if (ports.contains(name) && !order.contains(name))
            order << name;
    }
    for (auto it = ports.constBegin(); it != ports.constEnd(); ++it) {
        if (!order.contains(it.key()))
            order << it.key(); // QMap keeps names in text order
    }
    bool same = box->count() == order.size();
    for (int i = 0; same && i < box->count(); ++i) {
        same = box->itemText(i) == order.at(i)
               && box->itemData(i).toString() == ports.value(order.at(i));
    }
    if (!same) {
        box->clear();
        for (const QString &name : std::as_const(order))
            box->addItem(name, ports.value(name));
        box->setCurrentIndex(order.isEmpty() ? -1 : 0);
    }
    // A link may lead to another tty after a replug, with the list otherwise the same.
    for (int i = 0; i < box->count(); ++i)
        box->setItemData(i, linkTarget(box->itemText(i)), LinkTargetRole);
    // Identity names are long: the open list is as wide as they need.
    box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) + 8);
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
