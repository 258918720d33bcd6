#include "founddevice.h"

#include "deviceidlist.h"

#include "comm/rotcpconnectparam.h"
#include "comm/rtuconnectparam.h"
#include "comm/tcpconnectparam.h"

#include <QSettings>

QString FoundDevice::lineText(const SessionSettings &settings)
{
    switch (settings.link) {
    case SessionSettings::Rtu: {
        const RTUConnectParam p = settings.param.value<RTUConnectParam>();
        return QStringLiteral("%1 %2 %3%4%5")
            .arg(p.portName)
            .arg(p.baudRate)
            .arg(p.dataBits)
            .arg(p.parity)
            .arg(p.stopBits);
    }
    case SessionSettings::Tcp: {
        const TCPConnectParam p = settings.param.value<TCPConnectParam>();
        return QStringLiteral("%1:%2 (TCP)").arg(p.ip).arg(p.port);
    }
    case SessionSettings::Rot: {
        const ROTCPConnectParam p = settings.param.value<ROTCPConnectParam>();
        return QStringLiteral("%1:%2 (RTU over TCP)").arg(p.ip).arg(p.port);
    }
    case SessionSettings::NoLink:
        break;
    }
    return QString();
}

void FoundDevice::save(QSettings *settings, const QString &key, const QList<FoundDevice> &list)
{
    settings->remove(key);
    settings->beginWriteArray(key, int(list.size()));
    for (int i = 0; i < list.size(); ++i) {
        const FoundDevice &d = list.at(i);
        settings->setArrayIndex(i);
        settings->setValue(QStringLiteral("id"), d.id);
        settings->setValue(QStringLiteral("model"), d.model);
        settings->setValue(QStringLiteral("productId"), d.productId);
        settings->setValue(QStringLiteral("driverVersion"), d.driverVersion);
        settings->setValue(QStringLiteral("line"), d.line);
        if (!d.error.isEmpty())
            settings->setValue(QStringLiteral("error"), d.error);
    }
    settings->endArray();
}

QList<FoundDevice> FoundDevice::load(QSettings *settings, const QString &key)
{
    QList<FoundDevice> list;
    const int n = settings->beginReadArray(key);
    for (int i = 0; i < n; ++i) {
        settings->setArrayIndex(i);
        FoundDevice d;
        bool ok = false;
        d.id = settings->value(QStringLiteral("id")).toInt(&ok);
        // A hand-edited or damaged file: such an entry names no device.
        if (!ok || d.id < DeviceIdList::FirstId || d.id > DeviceIdList::LastId)
            continue;
        d.model = settings->value(QStringLiteral("model")).toString();
        d.productId = settings->value(QStringLiteral("productId")).toString();
        d.driverVersion = settings->value(QStringLiteral("driverVersion")).toString();
        d.line = settings->value(QStringLiteral("line")).toString();
        d.error = settings->value(QStringLiteral("error")).toString();
        list << d;
    }
    settings->endArray();
    return list;
}
