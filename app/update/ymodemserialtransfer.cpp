#include "ymodemserialtransfer.h"

class YmodemSerialTransfer::Engine : public Ymodem
{
public:
    explicit Engine(YmodemSerialTransfer *owner) : Ymodem(499, 5, 999), m_owner(owner) {}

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
    YmodemSerialTransfer *m_owner;
};

YmodemSerialTransfer::YmodemSerialTransfer(QObject *parent)
    : QObject(parent), m_engine(std::make_unique<Engine>(this))
{
    qRegisterMetaType<Ymodem::Status>("Ymodem::Status");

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
    connect(&m_readTimer, &QTimer::timeout, this, &YmodemSerialTransfer::readTimeOut);
    connect(&m_reportTimer, &QTimer::timeout, this, &YmodemSerialTransfer::writeTimeOut);
    // Queued: the port reports from inside a write of the engine's step, and the engine
    // must not be reset under its own feet.
    connect(&m_port, &QSerialPort::errorOccurred, this, &YmodemSerialTransfer::portLost,
            Qt::QueuedConnection);
}

YmodemSerialTransfer::~YmodemSerialTransfer() = default;

void YmodemSerialTransfer::setSerialPortName(const QString &name)
{
    m_port.setPortName(name);
}

QString YmodemSerialTransfer::serialPortName() const
{
    return m_port.portName();
}

void YmodemSerialTransfer::setSerialBaudRate(qint32 rate)
{
    m_port.setBaudRate(rate);
}

qint32 YmodemSerialTransfer::serialBaudRate() const
{
    return m_port.baudRate();
}

bool YmodemSerialTransfer::begin()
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

void YmodemSerialTransfer::cancel()
{
    if (!m_running)
        return;
    m_readTimer.stop();
    // Tell the peer, so it does not wait out its own timeout.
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

void YmodemSerialTransfer::portLost(QSerialPort::SerialPortError error)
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

void YmodemSerialTransfer::readTimeOut()
{
    if (!m_running) {
        m_readTimer.stop();
        return;
    }
    step(*m_engine);
    // The timer repeats on its own, so a poll's work does not stretch the interval.
    if (!m_running || (m_status != Ymodem::Establishing && m_status != Ymodem::Transferring))
        m_readTimer.stop();
}

void YmodemSerialTransfer::writeTimeOut()
{
    m_reportTimer.stop();
    m_port.close();
    reportStatus(m_status);
}

void YmodemSerialTransfer::finish(Status status)
{
    m_status = status;
    m_running = false;
    m_reportTimer.start(ReportDelayMs);
}

uint32_t YmodemSerialTransfer::readBytes(uint8_t *buffer, uint32_t maxLength)
{
    const qint64 got = m_port.read(reinterpret_cast<char *>(buffer), maxLength);
    return got > 0 ? static_cast<uint32_t>(got) : 0;
}

uint32_t YmodemSerialTransfer::writeBytes(const uint8_t *buffer, uint32_t length)
{
    const qint64 written = m_port.write(reinterpret_cast<const char *>(buffer), length);
    // Hand the bytes to the driver now instead of at the next event-loop pass.
    m_port.flush();
    return written > 0 ? static_cast<uint32_t>(written) : 0;
}
