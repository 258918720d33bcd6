#pragma once

#include <QObject>
#include <QString>

namespace Tarvik {

// Turns the small codes that device registers hold into translated words. The class
// name is the translation context; texts follow the language the translator loaded.
// The codes and their source texts live in the register table; each function here
// names the table's list it reads.
class LocalizedString : public QObject
{
    Q_OBJECT

public:
    LocalizedString() = delete;

    static QString diFuncText(int value);
    static QString diLogicText(int value);
    static QString dioModeText(int value);
    static QString doFuncText(int value);
    static QString doLogicText(int value);
    static QString zeroText(int value);
    static QString encoderTypeText(int value);
    static QString movementModeText(int value);
    static QString posCtrlModeText(int value);
    static QString profileTypeText(int value);
    static QString resumeModeText(int value);
    static QString runModeText(int value);
    static QString updateModeText(int value);

    // Words of the other enumerated registers: on/off switches, directions, the
    // absolute/incremental switch, lock-rotor handling, homing mode and command,
    // command registers, the device's serial settings and the multi-position run
    // status.
    static QString switchText(int value);
    static QString directionText(int value);
    static QString absIncText(int value);
    static QString lockRotorText(int value);
    static QString zeroModeText(int value);
    static QString zeroCommandText(int value);
    static QString commandText(int value);
    static QString baudRateText(int value);
    static QString dataFormatText(int value);
    static QString runStatusText(int value);
};

} // namespace Tarvik
