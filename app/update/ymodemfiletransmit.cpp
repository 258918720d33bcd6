#include "ymodemfiletransmit.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>

class YmodemFileTransmit::Engine : public Ymodem
{
public:
    explicit Engine(YmodemFileTransmit *owner) : Ymodem(499, 5, 999), m_owner(owner) {}

protected:
    Code handleEvent(Status status, uint8_t *data, uint32_t *length) override
    {
        return m_owner->handleEvent(status, data, length);
    }
    uint32_t readBytes(uint8_t *buffer, uint32_t maxLength) override
    {
        return m_owner->readBytes(buffer, maxLength);
    }
    uint32_t writeBytes(const uint8_t *buffer, uint32_t length) override
    {
        return m_owner->writeBytes(buffer, length);
    }

private:
    YmodemFileTransmit *m_owner;
};

YmodemFileTransmit::YmodemFileTransmit(QObject *parent)
    : QObject(parent), m_engine(std::make_unique<Engine>(this))
{
    qRegisterMetaType<Ymodem::Status>("Ymodem::Status");
    qRegisterMetaType<YmodemFileTransmit::Status>("YmodemFileTransmit::Status");

    m_port.setPortName(QStringLiteral("COM1"));
    m_port.setBaudRate(115200);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setFlowControl(QSerialPort::NoFlowControl);

    // The poll interval is part of the protocol's timing (500 polls make the 5 s
    // repeat), so it must not drift with a coarse timer.
    m_readTimer.setSingleShot(false);
    m_readTimer.setTimerType(Qt::PreciseTimer);
    m_reportTimer.setSingleShot(true);
    connect(&m_readTimer, &QTimer::timeout, this, &YmodemFileTransmit::readTimeOut);
    connect(&m_reportTimer, &QTimer::timeout, this, &YmodemFileTransmit::writeTimeOut);
    // Queued: the port reports from inside a write of the engine's step, and the engine
    // must not be reset under its own feet.
    connect(&m_port, &QSerialPort::errorOccurred, this, &YmodemFileTransmit::portLost,
            Qt::QueuedConnection);
}

YmodemFileTransmit::~YmodemFileTransmit() = default;

void YmodemFileTransmit::setFile(const QString &path)
{
    m_file.setFileName(path);
}

QString YmodemFileTransmit::fileName() const
{
    return m_file.fileName();
}

void YmodemFileTransmit::setSerialPortName(const QString &name)
{
    m_port.setPortName(name);
}

QString YmodemFileTransmit::serialPortName() const
{
    return m_port.portName();
}

void YmodemFileTransmit::setSerialBaudRate(qint32 rate)
{
    m_port.setBaudRate(rate);
}

qint32 YmodemFileTransmit::serialBaudRate() const
{
    return m_port.baudRate();
}

bool YmodemFileTransmit::begin()
{
    if (m_running || m_reportTimer.isActive())
        return false;
    m_progress = 0;
    m_status = Ymodem::Establishing;
    m_engine->reset();
    if (!m_port.open(QSerialPort::ReadWrite))
        return false;
    m_running = true;
    m_readTimer.start(PollIntervalMs);
    return true;
}

void YmodemFileTransmit::cancel()
{
    if (!m_running)
        return;
    m_readTimer.stop();
    // Tell the receiver, so it does not wait out its own timeout.
    if (m_port.isOpen()) {
        const char cancel[5] = {Ymodem::CodeCan, Ymodem::CodeCan, Ymodem::CodeCan,
                                Ymodem::CodeCan, Ymodem::CodeCan};
        m_port.write(cancel, sizeof cancel);
        m_port.flush();
    }
    m_port.close();
    m_file.close();
    m_engine->reset();
    finish(Ymodem::Aborted);
}

void YmodemFileTransmit::portLost(QSerialPort::SerialPortError error)
{
    // A line that went away (adapter unplugged, pty closed) cannot come back within
    // this transfer; waiting out the silence timeout would only hold the user behind
    // the progress dialog for half a minute.
    if (!m_running || error != QSerialPort::ResourceError)
        return;
    m_readTimer.stop();
    m_port.close();
    m_file.close();
    m_engine->reset();
    finish(Ymodem::Failed);
}

void YmodemFileTransmit::readTimeOut()
{
    if (!m_running) {
        m_readTimer.stop();
        return;
    }
    m_engine->transmitStep();
    // The timer repeats on its own, so a poll's work does not stretch the interval.
    if (!m_running || (m_status != Ymodem::Establishing && m_status != Ymodem::Transferring))
        m_readTimer.stop();
}

void YmodemFileTransmit::writeTimeOut()
{
    m_reportTimer.stop();
    m_port.close();
    emit transmitStatus(m_status);
}

void YmodemFileTransmit::finish(Status status)
{
    m_status = status;
    m_running = false;
    m_reportTimer.start(ReportDelayMs);
}

Ymodem::Code YmodemFileTransmit::handleEvent(Status status, uint8_t *data, uint32_t *length)
{
    switch (status) {
    case Ymodem::Establishing: {
        if (!m_file.open(QFile::ReadOnly)) {
            finish(Ymodem::Failed);
            return Ymodem::CodeCan;
        }
        m_fileSize = m_file.size();
        const QByteArray name = QFileInfo(m_file.fileName()).fileName().toLocal8Bit();
        if (!Ymodem::buildHeader(data, name.toStdString(),
                                 static_cast<uint64_t>(m_fileSize))) {
            // The name and size do not fit the header block.
            m_file.close();
            finish(Ymodem::Failed);
            return Ymodem::CodeCan;
        }
        *length = Ymodem::ShortBlockSize;
        m_bytesSent = 0;
        m_status = Ymodem::Establishing;
        emit transmitStatus(Ymodem::Establishing);
        return Ymodem::CodeAck;
    }
    case Ymodem::Transferring: {
        Ymodem::Code answer = Ymodem::CodeEot;
        if (m_bytesSent < m_fileSize) {
            const qint64 remaining = m_fileSize - m_bytesSent;
            const uint32_t blockLength = Ymodem::blockLength(static_cast<uint64_t>(remaining));
            const qint64 wanted = std::min<qint64>(remaining, blockLength);
            const qint64 got = m_file.read(reinterpret_cast<char *>(data), wanted);
            if (got <= 0) {
                // The file shrank or cannot be read: stop rather than send padding
                // as if it were firmware.
                m_file.close();
                finish(Ymodem::Failed);
                return Ymodem::CodeCan;
            }
            *length = blockLength;
            m_bytesSent += got;
            m_progress = static_cast<int>(m_bytesSent * 100 / m_fileSize);
            emit transmitProgress(m_progress);
            answer = Ymodem::CodeAck;
        }
        m_status = Ymodem::Transferring;
        emit transmitStatus(Ymodem::Transferring);
        return answer;
    }
    case Ymodem::Finished:
        m_file.close();
        finish(Ymodem::Finished);
        return Ymodem::CodeAck;
    case Ymodem::Aborted:
    case Ymodem::TimedOut:
    case Ymodem::Failed:
        m_file.close();
        finish(status);
        return Ymodem::CodeCan;
    }
    return Ymodem::CodeCan;
}

uint32_t YmodemFileTransmit::readBytes(uint8_t *buffer, uint32_t maxLength)
{
    const qint64 got = m_port.read(reinterpret_cast<char *>(buffer), maxLength);
    return got > 0 ? static_cast<uint32_t>(got) : 0;
}

uint32_t YmodemFileTransmit::writeBytes(const uint8_t *buffer, uint32_t length)
{
    const qint64 written = m_port.write(reinterpret_cast<const char *>(buffer), length);
    // Hand the bytes to the driver now instead of at the next event-loop pass.
    m_port.flush();
    return written > 0 ? static_cast<uint32_t>(written) : 0;
}
