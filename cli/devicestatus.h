#pragma once

#include <QString>
#include <QStringList>

// Names of the bits of the status word and the two alarm words, as the program's side
// panel labels its indicators.
class DeviceStatus
{
public:
    DeviceStatus() = delete;

    static QStringList statusNames(int word);
    static QStringList alarmANames(int word);
    static QStringList alarmBNames(int word);
};
