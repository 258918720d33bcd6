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

signals:
    void received(const QByteArray &bytes);

private:
    void readAvailable();

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
};
