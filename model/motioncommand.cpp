#include "motioncommand.h"

#include "comm/idatamodel.h"
#include "registermap.h"

#include <array>

QList<int> MotionCommand::words() const
{
    std::array<unsigned short, 2> pos{};
    IDataModel::setLongABCD(position, pos.data());
    const QList<int> out{mode, pos[0], pos[1], speed, force, upSlope, downSlope, 1};
    static_assert(RegisterMap::MotionStart - RegisterMap::MotionMode + 1
                      == RegisterMap::MotionBlockCount,
                  "the command block runs from the mode to the start flag");
    return out;
}
