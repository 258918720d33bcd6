#pragma once

#include <QFutureWatcher>
#include <QMap>
#include <QObject>
#include <QString>

#include <memory>

// Lists the machine's serial ports (name -> description) on a pool thread. On Linux
// the system's enumeration walks sysfs with thousands of calls and takes tens of
// milliseconds: in the GUI thread the window would stall for it at start-up and on
// every refresh of a port list.
class SerialPortScanner : public QObject
{
    Q_OBJECT

public:
    using PortMap = QMap<QString, QString>;

    explicit SerialPortScanner(QObject *parent = nullptr);

    // Starts a scan unless one is under way; portsFound() follows in this object's
    // thread.
    void scan();
    bool isScanning() const;

    // The same listing, in the calling thread.
    static PortMap listPorts();

signals:
    void portsFound(const SerialPortScanner::PortMap &ports);

private:
    QFutureWatcher<void> m_watcher;
    std::shared_ptr<PortMap> m_found;
    // Until the result is handed on, not merely until the task ends.
    bool m_pending = false;
};
