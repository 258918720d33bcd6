/*
 * Receives a file over a serial port with YMODEM and writes it into the chosen folder. begin()
 * opens the port and starts a repeating timer; each tick runs one step of the protocol engine,
 * which calls back into handleEvent, readBytes and writeBytes. An outcome goes through finish(),
 * which stores it and arms a one-shot timer; that timer closes the port and emits the final
 * status. The folder must be set before a header arrives, or the transfer fails.
 */
#include "ymodemfilereceive.h"

#include <QFileInfo>

#include <algorithm>

// Passes the protocol's virtual calls on to the owner, so the owner can stay a plain QObject and
// still supply the port and file handling.
class YmodemFileReceive::Engine : public Ymodem
{
public:
    explicit Engine(YmodemFileReceive *owner) : Ymodem(499, 5, 999), m_owner(owner) {}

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
    YmodemFileReceive *m_owner;
};

YmodemFileReceive::YmodemFileReceive(QObject *parent)
    : QObject(parent), m_engine(std::make_unique<Engine>(this))
{
    // Queued connections look up argument types by name, so both spellings of the status type are
    // registered.
    qRegisterMetaType<Ymodem::Status>("Ymodem::Status");
    qRegisterMetaType<YmodemFileReceive::Status>("YmodemFileReceive::Status");

    m_port.setPortName(QStringLiteral("COM1"));
    m_port.setBaudRate(115200);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setFlowControl(QSerialPort::NoFlowControl);

    m_readTimer.setSingleShot(false);
    m_readTimer.setTimerType(Qt::PreciseTimer);
    m_reportTimer.setSingleShot(true);
    connect(&m_readTimer, &QTimer::timeout, this, &YmodemFileReceive::readTimeOut);
    connect(&m_reportTimer, &QTimer::timeout, this, &YmodemFileReceive::writeTimeOut);
}

YmodemFileReceive::~YmodemFileReceive() = default;

void YmodemFileReceive::setDirectory(const QString &path)
{
    m_directory = path;
}

QString YmodemFileReceive::directory() const
{
    return m_directory;
}

void YmodemFileReceive::setSerialPortName(const QString &name)
{
    m_port.setPortName(name);
}

QString YmodemFileReceive::serialPortName() const
{
    return m_port.portName();
}

void YmodemFileReceive::setSerialBaudRate(qint32 rate)
{
    m_port.setBaudRate(rate);
}

qint32 YmodemFileReceive::serialBaudRate() const
{
    return m_port.baudRate();
}

bool YmodemFileReceive::begin()
{
    // After finish() m_running is already false, but the port stays open until the report timer
    // fires. Starting in that gap would let the old report close the new session's port.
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

void YmodemFileReceive::cancel()
{
    if (!m_running)
        return;
    m_readTimer.stop();
    if (m_port.isOpen()) {
        const char cancel[5] = {Ymodem::CodeCan, Ymodem::CodeCan, Ymodem::CodeCan,
                                Ymodem::CodeCan, Ymodem::CodeCan};
        m_port.write(cancel, sizeof cancel);
        // Pushes the cancel bytes out before the port is closed just below.
        m_port.flush();
    }
    m_port.close();
    m_file.close();
    m_engine->reset();
    finish(Ymodem::Aborted);
}

void YmodemFileReceive::readTimeOut()
{
    if (!m_running) {
        m_readTimer.stop();
        return;
    }
    // This step can end in finish() through handleEvent, so the state is tested again afterwards.
    m_engine->receiveStep();
    // The timer repeats on its own, so a poll's work does not stretch the interval.
    if (!m_running || (m_status != Ymodem::Establishing && m_status != Ymodem::Transferring))
        m_readTimer.stop();
}

void YmodemFileReceive::writeTimeOut()
{
    m_reportTimer.stop();
    m_port.close();
    emit receiveStatus(m_status);
}

// The report is delayed because handleEvent calls this before returning its code: the port must
// still be open for the engine to send a last answer.
void YmodemFileReceive::finish(Status status)
{
    m_status = status;
    m_running = false;
    m_reportTimer.start(ReportDelayMs);
}

Ymodem::Code YmodemFileReceive::handleEvent(Status status, uint8_t *data, uint32_t *length)
{
    switch (status) {
    case Ymodem::Establishing: {
        const Ymodem::Header header = Ymodem::parseHeader(data, *length);
        const std::string name = Ymodem::safeFileName(header.name);
        if (name.empty() || m_directory.isEmpty()) {
            finish(Ymodem::Failed);
            return Ymodem::CodeCan;
        }
        const QString path =
            QDir(m_directory).filePath(QString::fromLocal8Bit(name.data(),
                                                              static_cast<int>(name.size())));
        // A link or a folder of that name would send the data somewhere else.
        const QFileInfo target(path);
        m_file.close();
        m_file.setFileName(path);
        // The link test stands apart because exists() follows links and is false for a dangling
        // one. A regular file of the same name is overwritten.
        if (target.isSymLink() || (target.exists() && !target.isFile())
            || !m_file.open(QFile::WriteOnly | QFile::Truncate)) {
            finish(Ymodem::Failed);
            return Ymodem::CodeCan;
        }
        m_sizeKnown = header.hasSize;
        m_fileSize = header.size;
        m_bytesReceived = 0;
        m_status = Ymodem::Establishing;
        emit receiveStatus(Ymodem::Establishing);
        return Ymodem::CodeAck;
    }
    case Ymodem::Transferring: {
        quint64 wanted = *length;
        // The last block is padded; the header's size says where the file ends.
        if (m_sizeKnown)
            wanted = std::min<quint64>(wanted, m_fileSize - m_bytesReceived);
        if (wanted > 0
            && m_file.write(reinterpret_cast<const char *>(data),
                            static_cast<qint64>(wanted)) != static_cast<qint64>(wanted)) {
            m_file.close();
            finish(Ymodem::Failed);
            return Ymodem::CodeCan;
        }
        m_bytesReceived += wanted;
        // Rounds down: 1024 of 1500 bytes gives 68. An unknown or zero size reports 0, which also
        // avoids dividing by zero.
        m_progress = m_sizeKnown && m_fileSize > 0
                         ? static_cast<int>(m_bytesReceived * 100 / m_fileSize)
                         : 0;
        emit receiveProgress(m_progress);
        m_status = Ymodem::Transferring;
        emit receiveStatus(Ymodem::Transferring);
        return Ymodem::CodeAck;
    }
    case Ymodem::Finished:
        m_file.close();
        finish(Ymodem::Finished);
        return Ymodem::CodeAck;
    case Ymodem::Aborted:
    case Ymodem::TimedOut:
    case Ymodem::Failed:
        // Only closes the file; whatever was written before the failure stays in the folder.
        m_file.close();
        finish(status);
        return Ymodem::CodeCan;
    }
    return Ymodem::CodeCan;
}

uint32_t YmodemFileReceive::readBytes(uint8_t *buffer, uint32_t maxLength)
{
    const qint64 got = m_port.read(reinterpret_cast<char *>(buffer), maxLength);
    // An error (-1) and no data both become 0, so the engine sees a failed read as silence.
    return got > 0 ? static_cast<uint32_t>(got) : 0;
}

uint32_t YmodemFileReceive::writeBytes(const uint8_t *buffer, uint32_t length)
{
    const qint64 written = m_port.write(reinterpret_cast<const char *>(buffer), length);
    m_port.flush();
    return written > 0 ? static_cast<uint32_t>(written) : 0;
}
