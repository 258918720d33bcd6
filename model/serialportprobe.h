#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the operating system knows about a serial port before a byte is sent: whether it
// exists, whether this user may open it (and if not, who owns it and which group would
// help), which other processes have it open, and a USB adapter's latency timer. The
// roots of /proc and /sys can be moved so that a fake tree stands in for them.
class SerialPortProbe
{
public:
    explicit SerialPortProbe(const QString &procRoot = QStringLiteral("/proc"),
                             const QString &sysfsRoot = QStringLiteral("/sys"));

    struct Access
    {
        bool exists = false;
        int openError = 0; // errno of a trial open; 0 when it opened
        QString path;      // the device file the name leads to
        QString owner;
        QString group;
        unsigned mode = 0; // permission bits
        bool groupMayUse = false; // the owning group may read and write it
        QString user;             // who we run as
        bool userInGroup = false;
    };
    // Opens the port (read and write, not as a controlling terminal) and closes it again.
    Access access(const QString &port) const;

    struct Holder
    {
        qint64 pid = 0;
        QString name;
    };
    // Processes other than this one with the port open. complete is false when some
    // processes could not be looked into (another user's, without the right to).
    QList<Holder> holders(const QString &port, bool *complete = nullptr) const;
    // Programs that grab serial ports on their own: a modem manager probing for modems,
    // a braille display driver.
    static bool isPortGrabber(const QString &processName);

    // The latency timer of a USB serial adapter, in ms; empty when the port has none.
    std::optional<int> latencyTimerMs(const QString &port, QString *file = nullptr) const;
    // The name the kernel gives the port's terminal: "ttyUSB0", "pts!3" for /dev/pts/3.
    static QString kernelName(const QString &port);

private:
    QString m_procRoot;
    QString m_sysfsRoot;
};
