#include "localizedstring.h"

namespace Tarvik {

namespace {

struct Source {
    const char *text;
    const char *disambiguation;
};

QString text(Source s)
{
    return LocalizedString::staticMetaObject.tr(s.text, s.disambiguation, -1);
}

} // namespace

QString LocalizedString::diFuncText(int value)
{
    switch (value) {
    case 0:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Undefine",
                                 "DIFunc"));
    case 1:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Enable", "DIFunc"));
    case 2:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "AlarmReset",
                                 "DIFunc"));
    case 6:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "MultiPosSelec1",
                                 "DIFunc"));
    case 7:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "MultiPosSelec2",
                                 "DIFunc"));
    case 8:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "MultiPosSelec3",
                                 "DIFunc"));
    case 9:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "MultiPosSelec4",
                                 "DIFunc"));
    case 12:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Pause", "DIFunc"));
    case 28:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "MultiPosEnable",
                                 "DIFunc"));
    case 33:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "OriginSet",
                                 "DIFunc"));
    case 34:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "OriginEnable",
                                 "DIFunc"));
    case 35:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "OriginCondition",
                                 "DIFunc"));
    default:
        break;
    }
    return QString();
}

QString LocalizedString::diLogicText(int value)
{
    switch (value) {
    case 0:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Low", "DILogic"));
    case 1:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "High", "DILogic"));
    case 2:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "RisingEdge",
                                 "DILogic"));
    case 3:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "DescendingEdge",
                                 "DILogic"));
    case 4:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "AllEdge",
                                 "DILogic"));
    default:
        break;
    }
    return QString();
}

QString LocalizedString::dioModeText(int value)
{
    switch (value) {
    case 0:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Only RTU",
                                 "DIOMode"));
    case 1:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Only DIO",
                                 "DIOMode"));
    case 2:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "RTU And DIO",
                                 "DIOMode"));
    default:
        break;
    }
    return QString();
}

QString LocalizedString::doFuncText(int value)
{
    switch (value) {
    case 0:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Undefine",
                                 "DOFunc"));
    case 1:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "PosReached",
                                 "DOFunc"));
    case 2:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "ForceReached",
                                 "DOFunc"));
    case 3:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "MotorReady",
                                 "DOFunc"));
    case 4:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "AlarmFalling",
                                 "DOFunc"));
    default:
        break;
    }
    return QString();
}

QString LocalizedString::doLogicText(int value)
{
    switch (value) {
    case 0:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Low", "DOLogic"));
    case 1:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "High", "DOLogic"));
    default:
        break;
    }
    return QString();
}

QString LocalizedString::zeroText(int value)
{
    switch (value) {
    case 0:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Manual",
                                 "Zero_Manual"));
    case 1:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Auto", "Zero_Auto"));
    case 160:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Recip",
                                 "Zero_Recip"));
    default:
        break;
    }
    return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Undefined",
                                 "Zero_Undefined"));
}

QString LocalizedString::encoderTypeText(int value)
{
    switch (value) {
    case 0:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "ABZ",
                                 "EncoderType_ABZ"));
    case 1:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "SPI",
                                 "EncoderType_SPI"));
    case 2:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "ABZ&SPI",
                                 "EncoderType_ABZ_SPI"));
    default:
        break;
    }
    return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Undefined",
                                 "EncoderType_Undefined"));
}

QString LocalizedString::movementModeText(int value)
{
    switch (value) {
    case 0:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Absolute",
                                 "MovementMode_Absolute"));
    case 1:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Relative",
                                 "MovementMode_Relative"));
    case 2:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Speed",
                                 "MovementMode_Speed"));
    case 3:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Torque",
                                 "MovementMode_Torque"));
    case 4:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Force Control",
                                 "MovementMode_ForceControl"));
    default:
        break;
    }
    return QString();
}

QString LocalizedString::posCtrlModeText(int value)
{
    switch (value) {
    case 0:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Pulse",
                                 "PosCtrlMode_Pulse"));
    case 1:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Stroke",
                                 "PosCtrlMode_Stroke"));
    case 2:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Gear",
                                 "PosCtrlMode_Gear"));
    case 3:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Ratio",
                                 "PosCtrlMode_Ratio"));
    default:
        break;
    }
    return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Undefined",
                                 "PosCtrlMode_Undefined"));
}

QString LocalizedString::profileTypeText(int value)
{
    switch (value) {
    case 0:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "None",
                                 "ProfileType_None"));
    case 1:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Linear",
                                 "ProfileType_Linear"));
    case 2:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "S-Curve",
                                 "ProfileType_SCurve"));
    default:
        break;
    }
    return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Undefined",
                                 "ProfileType_Undefined"));
}

QString LocalizedString::resumeModeText(int value)
{
    switch (value) {
    case 0:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Continue",
                                 "ResumeMode_Continue"));
    case 1:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Restart",
                                 "ResumeMode_Restart"));
    default:
        break;
    }
    return QString();
}

QString LocalizedString::runModeText(int value)
{
    switch (value) {
    case 0:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Sequence",
                                 "RunMode_Sequence"));
    case 1:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Cycle",
                                 "RunMode_Cycle"));
    case 2:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Selection",
                                 "RunMode_Selection"));
    default:
        break;
    }
    return QString();
}

QString LocalizedString::updateModeText(int value)
{
    switch (value) {
    case 0:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Immediate",
                                 "UpdateMode_Immediate"));
    case 1:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Ignored",
                                 "UpdateMode_Ignored"));
    case 2:
        return text(QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Delayed",
                                 "UpdateMode_Delayed"));
    default:
        break;
    }
    return QString();
}

} // namespace Tarvik
