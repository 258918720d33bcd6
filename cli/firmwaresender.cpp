#include "firmwaresender.h"

#include "rtuconnectparam.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

// The program's update page uses the same engine limits: a 5 s time unit of 500 polls,
// five units of silence, and practically unlimited repeats.
FirmwareSender::FirmwareSender() : Ymodem(499, 5, 999) {}

void FirmwareSender::setProgressHandler(std::function<void(qint64, qint64)> handler)
{
    m_progress = std::move(handler);
}

FirmwareSender::Outcome FirmwareSender::send(const QString &path, const QString &port,
                                             int baudRate)
{
    m_failure.clear();
    m_done = false;
    m_status = Establishing;
    m_sent = 0;
    m_file.setFileName(path);
    if (!QFileInfo(path).isFile() || !m_file.open(QFile::ReadOnly)) {
        m_failure = QStringLiteral("cannot read %1").arg(path);
        return FileFailed;
    }
    m_size = m_file.size();
    m_file.close();

    m_port.setPortName(RTUConnectParam::systemPortName(port));
    m_port.setBaudRate(baudRate);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port.open(QSerialPort::ReadWrite)) {
        m_failure = QStringLiteral("cannot open %1: %2").arg(port, m_port.errorString());
        return PortFailed;
    }

    reset();
    QElapsedTimer closing;
    bool closingTimedOut = false;
    // Every engine status ends the loop; the bound only guards against a peer that
    // keeps the engine busy for ever.
    const QDeadlineTimer limit(24 * 3600 * 1000);
    while (!m_done && !limit.hasExpired()) {
        // The same cadence as the program's poll timer: a receiver that flushes its
        // input right after answering gets the time it needs before the next block.
        QThread::msleep(PollIntervalMs);
        m_port.waitForReadyRead(0);
        const int before = stage();
        transmitStep();
        if (!m_done && stage() == 5) {
            if (!closing.isValid())
                closing.start();
            if (closing.elapsed() > ClosingWaitMs) {
                closingTimedOut = true;
                break;
            }
        }
        if (m_done && before == 5 && m_status != Finished)
            closingTimedOut = true;
    }
    m_file.close();
    m_port.close();
    if (closingTimedOut)
        return SentUnconfirmed;
    switch (m_status) {
    case Finished:
        return Sent;
    case Aborted:
        m_failure = QStringLiteral("the receiver cancelled the transfer");
        return Refused;
    case TimedOut:
        m_failure = QStringLiteral("no boot loader asked for the file");
        return NoReceiver;
    default:
        if (m_failure.isEmpty())
            m_failure = QStringLiteral("the receiver stopped answering or refused the data");
        return TransferFailed;
    }
}

Ymodem::Code FirmwareSender::handleEvent(Status status, uint8_t *data, uint32_t *length)
{
    switch (status) {
    case Establishing: {
        m_file.close();
        if (!m_file.open(QFile::ReadOnly)) {
            m_failure = QStringLiteral("cannot read %1").arg(m_file.fileName());
            m_status = Failed;
            m_done = true;
            return CodeCan;
        }
        m_size = m_file.size();
        m_sent = 0;
        const QByteArray name = QFileInfo(m_file.fileName()).fileName().toLocal8Bit();
        if (!buildHeader(data, name.toStdString(), static_cast<uint64_t>(m_size))) {
            m_failure = QStringLiteral("the file name is too long for the header block");
            m_status = Failed;
            m_done = true;
            return CodeCan;
        }
        *length = ShortBlockSize;
        m_status = Establishing;
        return CodeAck;
    }
    case Transferring: {
        m_status = Transferring;
        if (m_sent >= m_size)
            return CodeEot;
        const qint64 remaining = m_size - m_sent;
        const uint32_t blockLength = Ymodem::blockLength(static_cast<uint64_t>(remaining));
        const qint64 got = m_file.read(reinterpret_cast<char *>(data),
                                       std::min<qint64>(remaining, blockLength));
        if (got <= 0) {
            // A file that shrank must not be padded out as if it were firmware.
            m_failure = QStringLiteral("the file changed while it was being sent");
            m_status = Failed;
            m_done = true;
            return CodeCan;
        }
        *length = blockLength;
        m_sent += got;
        if (m_progress)
            m_progress(m_sent, m_size);
        return CodeAck;
    }
    case Finished:
    case Aborted:
    case TimedOut:
    case Failed:
        m_status = status;
        m_done = true;
        return status == Finished ? CodeAck : CodeCan;
    }
    return CodeCan;
}

uint32_t FirmwareSender::readBytes(uint8_t *buffer, uint32_t maxLength)
{
    const qint64 got = m_port.read(reinterpret_cast<char *>(buffer), maxLength);
    return got > 0 ? static_cast<uint32_t>(got) : 0;
}

uint32_t FirmwareSender::writeBytes(const uint8_t *buffer, uint32_t length)
{
    const qint64 written = m_port.write(reinterpret_cast<const char *>(buffer), length);
    m_port.waitForBytesWritten(1000);
    return written > 0 ? static_cast<uint32_t>(written) : 0;
}
