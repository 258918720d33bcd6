#pragma once

#include "busrow.h"
#include "comm/rtustreamframe.h"

// Decodes frames of a monitored bus with the register table: a request's or reply's
// registers get their names, scaled values, units and code meanings from the table
// alone; registers it does not know are shown as address and raw word; exception
// replies are named. A reply to a read takes its first address from the request it
// answers. Stateless.
class BusFrameDecoder
{
public:
    BusFrameDecoder() = delete;
    static BusRow decode(const RtuStreamFrame &frame);
    // The registers address .. address + words.size() - 1 as named values: a named
    // register whose words all lie in the block is decoded, any other word is raw.
    static QList<BusRow::Value> values(int address, const QVector<quint16> &words);
};
