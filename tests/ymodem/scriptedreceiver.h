#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QTimer>

// A YMODEM receiver written for the tests, on one end of a pty pair: it asks with C
// once a second until the header comes, takes the blocks, and can misbehave in one
// chosen way, so that a sender's answer to that behaviour can be checked.
class ScriptedReceiver : public QObject
{
    Q_OBJECT

public:
    enum Quirk {
        Plain,
        CancelClosingBlock, // answers the closing block with CAN CAN
        SilentOnClosing,    // never answers the closing block
        NakBlockThree,      // refuses block 3 once
        FlippedAck,         // sends 0x02 (an ACK with one bit flipped) before an ACK
        StallAfterHeader,   // takes the header and then answers nothing
    };

    explicit ScriptedReceiver(Quirk quirk, QObject *parent = nullptr);
    bool open(const QString &tty);

    QByteArray data;       // the file, cut to the size in the header
    QByteArray name;
    int blocks = 0;        // data blocks taken
    int naks = 0;          // NAKs sent for data blocks
    bool closingSeen = false;
    int cancels = 0;       // CAN bytes received outside blocks

private:
    void onReadyRead();
    void take(const QByteArray &block);
    void send(const QByteArray &bytes);

    Quirk m_quirk;
    QSerialPort m_port;
    QTimer m_ask;
    QByteArray m_buffer;
    enum { WaitHeader, Data, EndSeen, Closing, Done } m_state = WaitHeader;
    qint64 m_size = -1;
    int m_next = 1;
    bool m_quirkDone = false;
};
