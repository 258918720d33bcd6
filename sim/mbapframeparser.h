#pragma once

#include <QByteArray>

// Cuts a Modbus TCP byte stream into requests at the MBAP headers.
class MbapFrameParser
{
public:
    enum Result { NeedMore, Frame, Garbage };

    void feed(const QByteArray &bytes) { m_buffer.append(bytes); }
    // Takes the next request. Garbage means the stream cannot be a Modbus TCP stream
    // (a protocol id other than 0 or an impossible length); the peer should be dropped.
    Result next(int *transactionId, int *unitId, QByteArray *pdu);

private:
    QByteArray m_buffer;
};
