#include "devicestatus.h"

#include "registermap.h"

namespace {

struct Bit
{
    int mask;
    const char *name;
};

QStringList namesOf(int word, const Bit *bits, int count)
{
    QStringList out;
    int known = 0;
    for (int i = 0; i < count; ++i) {
        known |= bits[i].mask;
        if (word & bits[i].mask)
            out << QString::fromLatin1(bits[i].name);
    }
    // Bits without a name are still worth seeing.
    for (int bit = 0; bit < 16; ++bit)
        if ((word & ~known) & (1 << bit))
            out << QStringLiteral("bit %1").arg(bit);
    return out;
}

} // namespace

QStringList DeviceStatus::statusNames(int word)
{
    static const Bit bits[] = {
        {RegisterMap::StatusPosReached, "Pos Reached"},
        {RegisterMap::StatusSpeedReached, "Speed Reached"},
        {RegisterMap::StatusSpeedZero, "Speed Zero"},
        {RegisterMap::StatusForceReached, "Force Reached"},
        {RegisterMap::StatusReady, "Ready"},
    };
    return namesOf(word, bits, int(std::size(bits)));
}

QStringList DeviceStatus::alarmANames(int word)
{
    // Bits 5 to 9 and 11 have no constant of their own in the register map; the side
    // panel shows them in this order after the named ones.
    static const Bit bits[] = {
        {RegisterMap::AlarmOverLimitMin, "Over Limit Min"},
        {RegisterMap::AlarmOverLimitMax, "Over Limit Max"},
        {RegisterMap::AlarmCurvePlan, "Curve Plan"},
        {RegisterMap::AlarmOverSpeed, "Over Speed"},
        {RegisterMap::AlarmOverCurrent, "Over Current"},
        {0x0020, "Over Voltage"},
        {0x0040, "Under Voltage"},
        {0x0080, "Over Temp"},
        {0x0100, "Under Temp"},
        {0x0200, "Hardware Error"},
        {RegisterMap::AlarmNoCalibration, "No Calibration"},
        {0x0800, "SPI Communi."},
    };
    return namesOf(word, bits, int(std::size(bits)));
}

QStringList DeviceStatus::alarmBNames(int word)
{
    static const Bit bits[] = {{RegisterMap::AlarmObjectFalling, "Object Falling"}};
    return namesOf(word, bits, int(std::size(bits)));
}
