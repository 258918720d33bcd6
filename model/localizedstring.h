#pragma once

#include <QObject>
#include <QString>

namespace Tarvik {

// Turns the small codes that device registers hold into translated words. The class
// name is the translation context; texts follow the language the translator loaded.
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
};

} // namespace Tarvik
