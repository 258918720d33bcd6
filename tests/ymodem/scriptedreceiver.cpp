/*
 * Plays the receiving end of a YMODEM transfer on a serial port, driven by Qt signals. open() asks
 * with C and the m_ask timer repeats it; readyRead then runs onReadyRead, which gathers bytes in
 * m_buffer, cuts out whole blocks for take() and answers EOT itself. m_state leads from the header
 * through data and two EOTs to the closing block, and decides what a block or an EOT means. The
 * chosen quirk changes single answers along that path. It needs a running event loop.
 */
#include "scriptedreceiver.h"

namespace {

constexpr char SOH = 0x01, STX = 0x02, EOT = 0x04, ACK = 0x06, NAK = 0x15, CAN = 0x18;

// CRC-16/XMODEM written out here, so the check does not lean on the engine under test.
quint16 crc16(const QByteArray &data)
{
    quint16 crc = 0;
    for (char c : data) {
        crc ^= quint16(quint8(c)) << 8;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

} // namespace

ScriptedReceiver::ScriptedReceiver(Quirk quirk, QObject *parent)
    : QObject(parent), m_quirk(quirk)
{
    connect(&m_port, &QSerialPort::readyRead, this, &ScriptedReceiver::onReadyRead);
    connect(&m_ask, &QTimer::timeout, this, [this] { send("C"); });
}

bool ScriptedReceiver::open(const QString &tty)
{
    m_port.setPortName(tty);
    if (!m_port.open(QSerialPort::ReadWrite))
        return false;
    send("C");
    m_ask.start(1000);
    return true;
}

void ScriptedReceiver::send(const QByteArray &bytes)
{
    m_port.write(bytes);
    m_port.flush();
}

void ScriptedReceiver::onReadyRead()
{
    m_buffer += m_port.readAll();
    while (!m_buffer.isEmpty()) {
        const char first = m_buffer.at(0);
        if (first == SOH || first == STX) {
            // Three leading bytes, 128 or 1024 of data and two of CRC make 133 or 1029. An
            // incomplete block stays in m_buffer until more bytes arrive.
            const int size = first == SOH ? 133 : 1029;
            if (m_buffer.size() < size)
                return;
            const QByteArray block = m_buffer.left(size);
            m_buffer.remove(0, size);
            take(block);
        } else {
            m_buffer.remove(0, 1);
            if (first == CAN)
                ++cancels;
            if (first != EOT)
                continue;
            if (m_state == Data) {
                m_state = EndSeen;
                send(QByteArray(1, NAK));
            } else if (m_state == EndSeen) {
                m_state = Closing;
                send(QByteArray(1, ACK) + "C");
            }
        }
    }
}

void ScriptedReceiver::take(const QByteArray &block)
{
    const QByteArray payload = block.mid(3, block.size() - 5);
    const quint16 crc = quint16(quint8(block.at(block.size() - 2)) << 8
                                | quint8(block.at(block.size() - 1)));
    const int number = quint8(block.at(1));
    if (quint8(block.at(1) ^ block.at(2)) != 0xFF || crc16(payload) != crc) {
        ++naks;
        send(QByteArray(1, NAK));
        return;
    }
    if (m_state == WaitHeader && number == 0) {
        m_ask.stop();
        name = payload.left(payload.indexOf('\0'));
        m_size = payload.mid(name.size() + 1).split(' ').value(0).split('\0').value(0).toLongLong();
        // After a stall the state is Done, so intact blocks that follow fall through take()
        // without an answer, though this header still gets its ACK and C.
        m_state = m_quirk == StallAfterHeader ? Done : Data;
        send(QByteArray(1, ACK) + "C");
        return;
    }
    if (m_state == Closing && number == 0) {
        closingSeen = true;
        m_state = Done;
        if (m_quirk == CancelClosingBlock)
            send(QByteArray(2, CAN));
        else if (m_quirk != SilentOnClosing)
            send(QByteArray(1, ACK));
        return;
    }
    if (m_state != Data)
        return;
    // m_next counts on past 255 while the wire has one byte: block 256 arrives as 0.
    if (number != (m_next & 0xFF)) {
        // A repeat of the block before: our answer was lost.
        send(QByteArray(1, ACK));
        return;
    }
    // Refused before data and m_next change, so the resend is stored as block 3.
    if (m_quirk == NakBlockThree && number == 3 && !m_quirkDone) {
        m_quirkDone = true;
        ++naks;
        send(QByteArray(1, NAK));
        return;
    }
    data += payload;
    if (m_size >= 0 && data.size() > m_size)
        data.truncate(m_size);
    ++blocks;
    ++m_next;
    if (m_quirk == FlippedAck && number == 2 && !m_quirkDone) {
        m_quirkDone = true;
        send(QByteArray(1, char(ACK ^ 0x04)));
    }
    send(QByteArray(1, ACK));
}
