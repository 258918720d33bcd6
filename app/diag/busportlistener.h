#pragma once

#include "comm/rtustreamframe.h"
#include "comm/rtustreamsplitter.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>

// Listens to a serial line that another master drives: the port is opened read-only (the
// system refuses every write on it, so not one byte can leave it), its bytes go through
// the frame splitter with the wall-clock time they came, and the frames found come out
// in order. Long silence is handed to the splitter as a hint only; with a USB adapter
// the bytes arrive in batches and gaps between frames are mostly invisible.
class BusPortListener : public QObject
{
    Q_OBJECT

public:
    struct Settings
    {
        QString port;
        int baud = 115200;
        int dataBits = 8;
        QSerialPort::Parity parity = QSerialPort::NoParity;
        int stopBits = 1;
    };

    explicit BusPortListener(QObject *parent = nullptr);
    ~BusPortListener() override;

    // Reads "8N1", "8E1", "7O2"...; false for anything else.
    static bool parseFormat(const QString &text, Settings *settings);

    // Opens the port and starts listening; false with the system's reason in *error.
    bool start(const Settings &settings, QString *error);
    // Stops listening; bytes of a frame not yet complete come out as garbled.
    void stop();
    bool isRunning() const;
    qint64 bytesRead() const { return m_bytes; }

signals:
    void framesFound(const QList<RtuStreamFrame> &frames);
    // The port failed while listening (unplugged adapter...); listening has stopped.
    void failed(const QString &reason);

private:
    qint64 nowUs() const;
    void readAvailable();
    void flushSilence();
    void onError(QSerialPort::SerialPortError error);

    QSerialPort m_port;
    RtuStreamSplitter m_splitter;
    QTimer m_silence;
    QElapsedTimer m_clock;
    qint64 m_originUs = 0;   // wall clock at m_clock's start
    qint64 m_lastChunkUs = -1;
    qint64 m_silenceUs = 0;  // quiet longer than this ends whatever came before
    qint64 m_bytes = 0;
};
