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

std::optional<qint32> MotionCommand::jogTarget(qint32 from, qint32 step, int direction,
                                               qint32 minimum, qint32 maximum)
{
    if (step <= 0 || minimum > maximum || direction == 0)
        return std::nullopt;
    // 64 bits: a step near the end of the 32-bit range must not wrap around.
    const qint64 wanted = qint64(from) + (direction > 0 ? qint64(step) : -qint64(step));
    const qint64 target = qBound(qint64(minimum), wanted, qint64(maximum));
    // A gripper outside the limits is brought back inside, but never moved away.
    if (target == from || (direction > 0) != (target > from))
        return std::nullopt;
    return qint32(target);
}
