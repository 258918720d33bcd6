#include "rtuconnectparam.h"

#include <QDir>

QString RTUConnectParam::systemPortName(const QString &portName)
{
    if (portName.isEmpty())
        return portName;
#ifdef Q_OS_WIN
    static const QString prefix = QStringLiteral("\\\\.\\");
    return portName.startsWith(prefix) ? portName : prefix + portName;
#else
    if (QDir::isAbsolutePath(portName))
        return portName;
    return QStringLiteral("/dev/") + portName;
#endif
}
