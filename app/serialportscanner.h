#pragma once

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QComboBox;

// Lists the machine's serial ports (name -> description) on a pool thread. On Linux
// the system's enumeration walks sysfs with thousands of calls and takes tens of
// milliseconds: in the GUI thread the window would stall for it at start-up and on
// every refresh of a port list.
//
// Ports come and go with their device nodes, so while the device directory (/dev) has
// not changed since the last scan, a scan is skipped: a list refreshed every 200 ms
// then costs nothing while the machine's ports stay as they are. A scan still runs at
// least every few seconds, and always where the directory cannot be watched.
//
// An adapter that the system also names by its identity (a link in /dev/serial/by-id)
// is listed under that name instead of its tty: ttyUSB0 may be another adapter after
// a replug or reboot, the identity stays with the adapter. Lists show where such a
// name points ("→ ttyUSB0").
class SerialPortScanner : public QObject
{
    Q_OBJECT

public:
    using PortMap = QMap<QString, QString>;

    explicit SerialPortScanner(QObject *parent = nullptr);

    // Starts a scan unless one is under way or nothing can have changed since the last
    // one; portsFound() follows in this object's thread.
    void scan();
    bool isScanning() const;

    // The same listing, in the calling thread.
    static PortMap listPorts();

    // Shows `ports` in a port list: name as text, description as item data; the names
    // in `first` (those present in `ports`) lead in their order, the others follow in
    // name order, and the first port is chosen. A list that already holds exactly these
    // ports is left alone, so the user's choice survives the periodic refresh.
    static void showPorts(QComboBox *box, const PortMap &ports,
                          const QStringList &first = QStringList());

    // The device a port name leads to when the name is a link ("ttyUSB0" for
    // /dev/serial/by-id/usb-..., "pts/3" for a link made by socat), relative to /dev
    // where it lies there; empty for a name that is no link or leads nowhere.
    static QString linkTarget(const QString &name);
    // One line about a port for the user: where its name points and its description,
    // "→ ttyUSB0 · FT232R USB UART".
    static QString portInfo(const QString &name, const QString &description);

    // Whether a port of this name (listed or typed) is there now.
    static bool portPresent(const QString &name);

    // Where the system keeps identity links of serial adapters; empty turns the
    // identity names off. For tests, which cannot add links to /dev.
    static void setByIdDirectory(const QString &path);
    static QString byIdDirectory();

    // The directory whose changes mean ports may have come or gone; an empty path
    // turns the skipping off. For tests, which cannot add nodes to /dev.
    static void setDeviceDirectory(const QString &path);

    // Longest time between two scans while the device directory stays unchanged.
    static constexpr int RescanIntervalMs = 5000;
    // Item data role of a port's link target in the lists showPorts fills.
    static constexpr int LinkTargetRole = Qt::UserRole + 1;

signals:
    void portsFound(const SerialPortScanner::PortMap &ports);

private:
    QFutureWatcher<void> m_watcher;
    std::shared_ptr<PortMap> m_found;
    // Until the result is handed on, not merely until the task ends.
    bool m_pending = false;
    // The device directory's change count when the last scan started.
    quint64 m_scannedGeneration = 0;
    QElapsedTimer m_sinceScan;
};
