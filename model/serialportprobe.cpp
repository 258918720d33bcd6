/*
 * Answers questions about a serial port from the file system, without sending data over it.
 * devicePath() first resolves the port name to the real device file; access() checks and tries to
 * open that file, holders() searches the process tree for descriptors that link to it, and
 * latencyTimerMs() turns it into a sysfs name through kernelName(). The two root paths are the
 * only state and stay as constructed, so calls may come in any order.
 */
#include "serialportprobe.h"

#include "comm/rtuconnectparam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString userName(uid_t uid)
{
    // getpwuid returns storage that a later call may overwrite, so the name is copied at once; an
    // id without an account shows as its number.
    if (const passwd *pw = ::getpwuid(uid))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(uid);
}

QString groupName(gid_t gid)
{
    if (const group *gr = ::getgrgid(gid))
        return QString::fromLocal8Bit(gr->gr_name);
    return QString::number(gid);
}

bool inGroup(gid_t gid)
{
    // getgroups need not include the effective group, so it is compared separately. Both checks
    // read the running process's credentials, so membership added to the account after login does
    // not show yet.
    if (::getegid() == gid)
        return true;
    gid_t groups[256];
    const int n = ::getgroups(256, groups);
    for (int i = 0; i < n; ++i) {
        if (groups[i] == gid)
            return true;
    }
    return false;
}

// The device file a port name leads to, links followed; the name itself when it leads
// nowhere.
QString devicePath(const QString &port)
{
    const QString path = RTUConnectParam::systemPortName(port);
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

} // namespace

SerialPortProbe::SerialPortProbe(const QString &procRoot, const QString &sysfsRoot)
    : m_procRoot(procRoot), m_sysfsRoot(sysfsRoot)
{
}

SerialPortProbe::Access SerialPortProbe::access(const QString &port) const
{
    Access a;
    a.path = devicePath(port);
    a.user = userName(::geteuid());
    struct stat st{};
    const QByteArray native = QFile::encodeName(a.path);
    if (::stat(native.constData(), &st) != 0) {
        // errno has to be read before another call can change it; path and user are already filled
        // in for the caller.
        a.openError = errno;
        return a;
    }
    a.exists = true;
    a.owner = userName(st.st_uid);
    a.group = groupName(st.st_gid);
    a.mode = st.st_mode & 07777;
    // Both bits are required: mode 0660 passes, 0640 does not.
    a.groupMayUse = (st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
    a.userInGroup = inGroup(st.st_gid);
    // Non-blocking, so that a line waiting for carrier does not hold us.
    const int fd = ::open(native.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        a.openError = errno;
    else
        ::close(fd);
    return a;
}

QList<SerialPortProbe::Holder> SerialPortProbe::holders(const QString &port,
                                                        bool *complete) const
{
    const QString target = devicePath(port);
    const QString self = QString::number(::getpid());
    QList<Holder> out;
    bool all = true;
    const QDir proc(m_procRoot);
    const QStringList pids = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        bool numeric = false;
        const qint64 number = pid.toLongLong(&numeric);
        if (!numeric || pid == self)
            continue;
        const QDir fdDir(proc.filePath(pid + QStringLiteral("/fd")));
        // A process may end during the scan; its missing directory is skipped and does not make
        // the answer incomplete.
        if (!fdDir.exists())
            continue;
        if (!fdDir.isReadable()) {
            all = false; // another user's process: the system does not say
            continue;
        }
        bool holds = false;
        // Descriptors appear as links, and the System filter is what lists links to device files.
        const QStringList fds = fdDir.entryList(QDir::System | QDir::NoDotAndDotDot);
        for (const QString &fd : fds) {
            // The kernel gives the resolved path here, which is why target had its links followed:
            // comparing with an alias would find nothing.
            if (QFile::symLinkTarget(fdDir.filePath(fd)) == target) {
                holds = true;
                break;
            }
        }
        if (!holds)
            continue;
        QFile comm(proc.filePath(pid + QStringLiteral("/comm")));
        Holder h;
        h.pid = number;
        // Without a readable name the holder is still reported, by its pid alone.
        if (comm.open(QIODevice::ReadOnly)) {
            // Any process names itself: keep control characters out of what is shown.
            for (const QChar c : QString::fromLocal8Bit(comm.readAll()).trimmed())
                h.name += c.isPrint() ? c : QChar(u'?');
        }
        out << h;
    }
    if (complete)
        *complete = all;
    return out;
}

bool SerialPortProbe::isPortGrabber(const QString &processName)
{
    // The first name must match whole, the second just as a prefix, so variants with a suffix
    // count too.
    return processName.compare(QLatin1String("ModemManager"), Qt::CaseInsensitive) == 0
           || processName.startsWith(QLatin1String("brltty"), Qt::CaseInsensitive);
}

QString SerialPortProbe::kernelName(const QString &port)
{
    QString path = devicePath(port);
    if (path.startsWith(QLatin1String("/dev/")))
        path = path.mid(5);
    else
        path = QFileInfo(path).fileName();
    // The kernel writes a '/' in a terminal's name as '!' in sysfs.
    return path.replace(QLatin1Char('/'), QLatin1Char('!'));
}

std::optional<int> SerialPortProbe::latencyTimerMs(const QString &port, QString *file) const
{
    const QString name = kernelName(port);
    const QDir sys(m_sysfsRoot);
    // The usb-serial drivers that have a latency timer show it in both places.
    for (const QString &relative :
         {QStringLiteral("class/tty/%1/device/latency_timer"),
          QStringLiteral("bus/usb-serial/devices/%1/latency_timer")}) {
        QFile f(sys.filePath(relative.arg(name)));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        bool ok = false;
        const int ms = QString::fromLatin1(f.readAll()).trimmed().toInt(&ok);
        // A file that opens but holds no integer counts as absent, and the next place is tried;
        // file is written only on success.
        if (!ok)
            continue;
        if (file)
            *file = QDir::cleanPath(f.fileName());
        return ms;
    }
    return std::nullopt;
}
