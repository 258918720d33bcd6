#pragma once

#include "connectparam.h"

#include <QChar>
#include <QMetaType>
#include <QString>

class CORVANE_EXPORT RTUConnectParam : public ConnectParam
{
public:
    QString portName;
    int baudRate = 115200;
    QChar parity = QLatin1Char('N');
    int dataBits = 8;
    int stopBits = 1;

    // The device path the operating system opens for a port name as the port list
    // shows it: "\\.\COM12" on Windows; elsewhere an absolute path stays as it is and
    // any other name is taken from /dev.
    static QString systemPortName(const QString &portName);
};

Q_DECLARE_METATYPE(RTUConnectParam)
