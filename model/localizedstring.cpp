#include "localizedstring.h"

#include "registercodes.h"

namespace Tarvik {

namespace {

using RegisterTable::CodeName;
using RegisterTable::Source;

QString translated(const Source &s)
{
    return LocalizedString::staticMetaObject.tr(s.text, s.disambiguation, -1);
}

// The word of value in names; the fallback's word (empty without one) for a value the
// list does not hold. Values are compared as ints, so 0xFFFF never matches -1.
template<std::size_t N>
QString lookup(const CodeName (&names)[N], int value, const Source *fallback = nullptr)
{
    for (const CodeName &c : names)
        if (c.code == value)
            return translated(c.name);
    return fallback ? translated(*fallback) : QString();
}

} // namespace

namespace RT = RegisterTable;

QString LocalizedString::diFuncText(int value) { return lookup(RT::kDiFuncNames, value); }
QString LocalizedString::diLogicText(int value) { return lookup(RT::kDiLogicNames, value); }
QString LocalizedString::dioModeText(int value) { return lookup(RT::kDioModeNames, value); }
QString LocalizedString::doFuncText(int value) { return lookup(RT::kDoFuncNames, value); }
QString LocalizedString::doLogicText(int value) { return lookup(RT::kDoLogicNames, value); }

QString LocalizedString::zeroText(int value)
{
    return lookup(RT::kZeroNames, value, &RT::kZeroUndefined);
}

QString LocalizedString::encoderTypeText(int value)
{
    return lookup(RT::kEncoderTypeNames, value, &RT::kEncoderTypeUndefined);
}

QString LocalizedString::movementModeText(int value)
{
    return lookup(RT::kMovementModeNames, value);
}

QString LocalizedString::posCtrlModeText(int value)
{
    return lookup(RT::kPosCtrlModeNames, value, &RT::kPosCtrlModeUndefined);
}

QString LocalizedString::profileTypeText(int value)
{
    return lookup(RT::kProfileTypeNames, value, &RT::kProfileTypeUndefined);
}

QString LocalizedString::resumeModeText(int value)
{
    return lookup(RT::kResumeModeNames, value);
}

QString LocalizedString::runModeText(int value) { return lookup(RT::kRunModeNames, value); }

QString LocalizedString::updateModeText(int value)
{
    return lookup(RT::kUpdateModeNames, value);
}

QString LocalizedString::switchText(int value) { return lookup(RT::kSwitchNames, value); }

QString LocalizedString::directionText(int value)
{
    return lookup(RT::kDirectionNames, value);
}

QString LocalizedString::absIncText(int value) { return lookup(RT::kAbsIncNames, value); }

QString LocalizedString::lockRotorText(int value)
{
    return lookup(RT::kLockRotorNames, value);
}

QString LocalizedString::zeroModeText(int value) { return lookup(RT::kZeroModeNames, value); }

QString LocalizedString::zeroCommandText(int value)
{
    return lookup(RT::kZeroCommandNames, value);
}

QString LocalizedString::commandText(int value) { return lookup(RT::kCommandNames, value); }
QString LocalizedString::baudRateText(int value) { return lookup(RT::kBaudNames, value); }

QString LocalizedString::dataFormatText(int value)
{
    return lookup(RT::kDataFormatNames, value);
}

QString LocalizedString::runStatusText(int value)
{
    return lookup(RT::kRunStatusNames, value);
}

} // namespace Tarvik
