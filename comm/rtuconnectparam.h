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

    // What to do with the bytes a two-wire adapter hands back while it sends: Auto
    // recognises a reply that begins with the request itself and removes it; Remove
    // always expects that copy; Off takes the line's bytes as they come.
    enum Echo { EchoAuto = 0, EchoRemove = 1, EchoOff = 2 };
    Echo echo = EchoAuto;

    // The device path the operating system opens for a port name as the port list
    // shows it: "\\.\COM12" on Windows; elsewhere an absolute path stays as it is and
    // any other name is taken from /dev.
    static QString systemPortName(const QString &portName);
};

Q_DECLARE_METATYPE(RTUConnectParam)
