#pragma once

#include "mbapframeparser.h"
#include "rtuframeparser.h"

#include <QObject>
#include <QTimer>

#include <functional>

class SimServer;

// One byte stream to a client: a TCP connection or a serial line. It cuts the stream
// into requests with the framing of its transport, hands them to the server and sends
// the replies back, applying the faults that act per stream.
class StreamSession : public QObject
{
    Q_OBJECT

public:
    enum Framing {
        Mbap, // Modbus TCP
        Rtu,  // RTU frames with CRC, on a serial line or a stream socket
    };

    StreamSession(Framing framing, const QString &transport, SimServer *server,
                  std::function<void(const QByteArray &)> send, std::function<void()> close,
                  QObject *parent);

    void feed(const QByteArray &bytes);

private:
    void handle(int transactionId, int unitId, const QByteArray &pdu);
    void flushStale();

    Framing m_framing;
    QString m_transport;
    SimServer *m_server;
    std::function<void(const QByteArray &)> m_send;
    std::function<void()> m_close;
    MbapFrameParser m_mbap;
    RtuFrameParser m_rtu;
    QTimer m_idle;
    int m_requests = 0;
    bool m_closing = false;
};
