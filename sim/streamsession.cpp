/*
 * Cuts a byte stream into Modbus requests and sends back what the server answers. feed() passes
 * bytes to the parser for the session's framing and handles each complete request in order, so one
 * chunk may hold several. handle() asks the server for the reply, frames it and applies the delay,
 * bad CRC and drop faults. Once m_closing is set, further input is ignored.
 */
#include "streamsession.h"

#include "modbuspdu.h"
#include "simserver.h"

namespace {
// A frame that has not completed after this pause never will.
constexpr int kStaleMs = 50;
} // namespace

StreamSession::StreamSession(Framing framing, const QString &transport, SimServer *server,
                             std::function<void(const QByteArray &)> send,
                             std::function<void()> close, QObject *parent)
    : QObject(parent), m_framing(framing), m_transport(transport), m_server(server),
      m_send(std::move(send)), m_close(std::move(close)), m_idle(this)
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(kStaleMs);
    connect(&m_idle, &QTimer::timeout, this, &StreamSession::flushStale);
}

void StreamSession::feed(const QByteArray &bytes)
{
    if (m_closing)
        return;
    if (m_framing == Mbap) {
        m_mbap.feed(bytes);
        int tid = 0, unit = 0;
        QByteArray pdu;
        for (;;) {
            const MbapFrameParser::Result r = m_mbap.next(&tid, &unit, &pdu);
            if (r == MbapFrameParser::NeedMore)
                break;
            if (r == MbapFrameParser::Garbage) {
                // Not a Modbus TCP peer: drop it so it cannot hold the server up.
                m_closing = true;
                m_close();
                return;
            }
            handle(tid, unit, pdu);
            if (m_closing)
                return;
        }
        return;
    }
    m_rtu.feed(bytes);
    QByteArray unit;
    // The cast matters where char is signed: unit id 247 would otherwise arrive as -9.
    while (!m_closing && m_rtu.next(&unit))
        handle(0, quint8(unit.at(0)), unit.mid(1));
    // start() restarts a running timer, so the pause is measured from the latest bytes.
    if (m_rtu.pendingBytes() > 0)
        m_idle.start();
}

void StreamSession::flushStale()
{
    // Giving up on a stale frame may still yield requests from the bytes held; they are handled
    // like those in feed().
    for (const QByteArray &unit : m_rtu.flushStale()) {
        if (m_closing)
            return;
        handle(0, quint8(unit.at(0)), unit.mid(1));
    }
}

void StreamSession::handle(int transactionId, int unitId, const QByteArray &pdu)
{
    ++m_requests;
    const SimServer::Reply reply = m_server->process(m_transport, unitId, pdu,
                                                     m_framing == Rtu);
    const int dropAfter = m_server->dropAfter();
    // Unanswered requests count as well. With drop-after=3 the third request is answered and then
    // the stream is closed.
    const bool drop = dropAfter > 0 && m_requests >= dropAfter;
    QByteArray frame;
    if (reply.answer) {
        if (m_framing == Mbap) {
            frame = ModbusPdu::mbapFrame(transactionId, unitId, reply.pdu);
        } else {
            frame = ModbusPdu::rtuFrame(unitId, reply.pdu);
            if (reply.badCrc)
                frame[frame.size() - 1] = char(frame.at(frame.size() - 1) ^ 0x5A);
        }
    }
    // Set now rather than on delivery, so that requests arriving during a delay are not handled.
    if (drop)
        m_closing = true;
    // The frame is captured by value because a delayed delivery runs after handle() has returned.
    const auto deliver = [this, frame, drop]() {
        if (!frame.isEmpty())
            m_send(frame);
        if (drop)
            m_close();
    };
    if (reply.delayMs > 0)
        QTimer::singleShot(reply.delayMs, this, deliver);
    else
        deliver();
}
