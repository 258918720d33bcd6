#include "ymodemserialtransfer.h"

#include <QThread>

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
    // The poll timer only keeps time; answers are acted on when they arrive, so the
    // next block goes out as soon as the previous one is acknowledged.
    connect(&m_port, &QSerialPort::readyRead, this, &YmodemSerialTransfer::bytesArrived);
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
    if (m_running || m_reportTimer.isActive()) {
        m_error = tr("A transfer is already running");
        return false;
    }
    m_progress = 0;
    m_status = Ymodem::Establishing;
    m_error.clear();
    m_closingConfirmed = true;
    m_closingAnswered = false;
    m_closingClock.invalidate();
    m_engine->reset();
    if (!m_port.open(QSerialPort::ReadWrite)) {
        m_error = tr("Cannot open %1: %2").arg(m_port.portName(), m_port.errorString());
        return false;
    }
    // Bytes left on the line by an earlier session (a boot loader's 'C's, a cancelled
    // transfer's CANs) belong to nobody now: taken for the peer's answer they would
    // fail or start this transfer falsely.
    m_port.clear(QSerialPort::Input);
    m_running = true;
    m_readTimer.start(PollIntervalMs);
    return true;
}

YmodemSerialTransfer::Status YmodemSerialTransfer::exec()
{
    if (!m_running && !m_reportTimer.isActive())
        return m_status;
    QEventLoop loop;
    m_loop = &loop;
    loop.exec();
    m_loop = nullptr;
    return m_status;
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
        m_port.waitForBytesWritten(200);
    }
    m_port.close();
    abandonFile();
    m_engine->reset();
    finish(Ymodem::Aborted, tr("Cancelled here; the peer was told to stop"));
}

void YmodemSerialTransfer::portLost(QSerialPort::SerialPortError error)
{
    // A line that went away (adapter unplugged, pty closed) cannot come back within
    // this transfer; waiting out the silence timeout would only hold the user for half
    // a minute and then blame the peer.
    if (!m_running
        || (error != QSerialPort::ResourceError && error != QSerialPort::PermissionError
            && error != QSerialPort::ReadError && error != QSerialPort::WriteError))
        return;
    stopAfterFailure(tr("The serial line went away (%1)").arg(m_port.errorString()));
}

void YmodemSerialTransfer::stopAfterFailure(const QString &cause)
{
    m_readTimer.stop();
    m_port.close();
    abandonFile();
    m_engine->reset();
    finish(Ymodem::Failed, cause);
}

void YmodemSerialTransfer::abandonFile()
{
    m_file.close();
}

void YmodemSerialTransfer::readTimeOut()
{
    if (!m_running) {
        m_readTimer.stop();
        return;
    }
    runStep();
}

void YmodemSerialTransfer::bytesArrived()
{
    // Each step takes one answer or block, so keep stepping while a step still finds
    // something to take; a block that is not complete yet waits for more bytes.
    while (m_running && !m_stepping) {
        const qint64 before = m_port.bytesAvailable();
        if (before <= 0)
            break;
        runStep();
        if (!m_port.isOpen() || m_port.bytesAvailable() >= before)
            break;
    }
}

void YmodemSerialTransfer::runStep()
{
    if (!m_running || m_stepping)
        return;
    // A step writes, and writing may deliver events; the engine is not re-entrant.
    m_stepping = true;
    step(*m_engine);
    m_stepping = false;

    if (m_running && m_closingWaitMs > 0 && m_engine->stage() == Ymodem::StageClosing
        && !m_closingAnswered) {
        if (!m_closingClock.isValid()) {
            m_closingClock.start();
        } else if (m_closingClock.elapsed() > m_closingWaitMs) {
            // The receiver confirmed every block and the end of the file and asked for
            // the next file; only its answer to the closing block never came.
            m_readTimer.stop();
            m_engine->reset();
            abandonFile();
            m_closingConfirmed = false;
            finish(Ymodem::Finished);
        }
    }
    // The timer repeats on its own, so a poll's work does not stretch the interval.
    if (!m_running || (m_status != Ymodem::Establishing && m_status != Ymodem::Transferring))
        m_readTimer.stop();
}

void YmodemSerialTransfer::writeTimeOut()
{
    m_reportTimer.stop();
    m_port.close();
    reportStatus(m_status);
    if (m_loop)
        m_loop->quit();
}

void YmodemSerialTransfer::finish(Status status, const QString &cause)
{
    m_status = status;
    m_running = false;
    if (status == Ymodem::Finished)
        m_error.clear();
    else if (!cause.isEmpty())
        m_error = cause;
    else if (m_error.isEmpty())
        m_error = engineCause(status);
    m_reportTimer.start(ReportDelayMs);
}

QString YmodemSerialTransfer::engineCause(Status status) const
{
    switch (status) {
    case Ymodem::Aborted:
        return tr("The peer cancelled the transfer");
    case Ymodem::TimedOut:
        return tr("Nobody on the line asked for the transfer");
    default:
        break;
    }
    switch (m_engine->cause()) {
    case Ymodem::CauseSilence:
        return tr("The peer stopped answering");
    case Ymodem::CauseErrors:
        return tr("Too many errors: the peer refused or repeated too often");
    default:
        return tr("The transfer failed");
    }
}

int YmodemSerialTransfer::turnaroundMicros(uint8_t) const
{
    return 0;
}

uint32_t YmodemSerialTransfer::readBytes(uint8_t *buffer, uint32_t maxLength)
{
    const qint64 got = m_port.read(reinterpret_cast<char *>(buffer), maxLength);
    if (got <= 0)
        return 0;
    if (m_engine->stage() == Ymodem::StageClosing)
        m_closingAnswered = true;
    m_lastByteRead = buffer[got - 1];
    m_lastRead.start();
    return static_cast<uint32_t>(got);
}

uint32_t YmodemSerialTransfer::writeBytes(const uint8_t *buffer, uint32_t length)
{
    if (m_lastRead.isValid()) {
        const qint64 wait = turnaroundMicros(m_lastByteRead) - m_lastRead.nsecsElapsed() / 1000;
        // Short enough to wait out here: a fraction of a block's time on the wire.
        if (wait > 0)
            QThread::usleep(static_cast<unsigned long>(wait));
        m_lastRead.invalidate();
    }
    const qint64 written = m_port.write(reinterpret_cast<const char *>(buffer), length);
    // Hand the bytes to the driver now instead of at the next event-loop pass.
    m_port.flush();
    return written > 0 ? static_cast<uint32_t>(written) : 0;
}
