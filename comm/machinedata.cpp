#include "machinedata.h"

QString MachineData::toStateString(FSM::MapperState state)
{
    switch (state) {
    case FSM::INIT:
        return QStringLiteral("INIT");
    case FSM::IP:
        return QStringLiteral("IP");
    case FSM::PRE_OP:
        return QStringLiteral("PRE OP");
    case FSM::PS:
        return QStringLiteral("PS");
    case FSM::SAFE_OP:
        return QStringLiteral("SAFE OP");
    case FSM::SO:
        return QStringLiteral("SO");
    case FSM::OP:
        return QStringLiteral("OP");
    case FSM::ERR_QUIT:
        return QStringLiteral("ERR QUIT");
    case FSM::PRE_QUIT:
        return QStringLiteral("PRE QUIT");
    case FSM::QUIT:
        return QStringLiteral("QUIT");
    }
    return QString();
}
