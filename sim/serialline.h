#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

// A raw serial line (or pty) opened with termios, reading through a socket notifier.
class SerialLine : public QObject
{
    Q_OBJECT

public:
    explicit SerialLine(QObject *parent = nullptr);
    ~SerialLine() override;

    // parity 'N', 'E' or 'O'; dataBits 5..8; stopBits 1 or 2.
    bool open(const QString &path, int baudRate, char parity, int dataBits, int stopBits,
              QString *error);
    void close();
    bool write(const QByteArray &bytes);
    // Watches the line settings of the other end of a pty pair (never reading from it):
    // bytes that arrive while its baud rate or stop bits differ from this line's are
    // dropped. Parity and character size cannot be compared: the pty driver forces
    // eight bits without parity on every pty.
    bool watchPeer(const QString &path, QString *error);

signals:
    void received(const QByteArray &bytes);

private:
    void readAvailable();
    bool peerMatches() const;

    int m_fd = -1;
    int m_peerFd = -1;
    unsigned int m_speed = 0;
    unsigned int m_stopFlag = 0;
    QSocketNotifier *m_notifier = nullptr;
};
