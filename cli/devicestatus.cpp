#include "devicestatus.h"

#include "model/registermap.h"

namespace {

QStringList namesOf(int word, const QList<RegisterMap::Bit> &bits)
{
    QStringList out;
    int known = 0;
    for (const RegisterMap::Bit &b : bits) {
        known |= b.mask;
        if (word & b.mask)
            out << QString::fromLatin1(b.name);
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
    return namesOf(word, RegisterMap::statusBits());
}

QStringList DeviceStatus::alarmANames(int word)
{
    return namesOf(word, RegisterMap::alarmABits());
}

QStringList DeviceStatus::alarmBNames(int word)
{
    return namesOf(word, RegisterMap::alarmBBits());
}
