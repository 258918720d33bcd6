/*
 * Cuts at most one request per call off the front of the buffer, which stays untouched unless
 * Frame is returned.
 */
#include "mbapframeparser.h"

#include "modbuspdu.h"

MbapFrameParser::Result MbapFrameParser::next(int *transactionId, int *unitId, QByteArray *pdu)
{
    if (m_buffer.size() < 7)
        return NeedMore;
    const auto u8 = [this](int i) { return int(quint8(m_buffer.at(i))); };
    const int protocol = (u8(2) << 8) | u8(3);
    const int length = (u8(4) << 8) | u8(5);
    // The length counts the unit id plus the PDU, hence 2 to 254.
    if (protocol != 0 || length < 2 || length > ModbusPdu::MaxPduLength + 1)
        return Garbage;
    if (m_buffer.size() < 6 + length)
        return NeedMore;
    *transactionId = (u8(0) << 8) | u8(1);
    *unitId = u8(6);
    *pdu = m_buffer.mid(7, length - 1);
    m_buffer.remove(0, 6 + length);
    return Frame;
}
