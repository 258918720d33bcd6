#include "ymodemfiletransmit.h"

#include <QFileInfo>

#include <algorithm>

YmodemFileTransmit::YmodemFileTransmit(QObject *parent)
    : YmodemSerialTransfer(parent)
{
    qRegisterMetaType<YmodemFileTransmit::Status>("YmodemFileTransmit::Status");
}

void YmodemFileTransmit::setFile(const QString &path)
{
    m_file.setFileName(path);
}

QString YmodemFileTransmit::fileName() const
{
    return m_file.fileName();
}

void YmodemFileTransmit::step(Ymodem &engine)
{
    engine.transmitStep();
}

int YmodemFileTransmit::turnaroundMicros(uint8_t lastByteRead) const
{
    // A receiver that asks with C is often still setting up (and dropping its input)
    // for the header, the first block or the closing block; after an ACK it only has
    // to drop its input once. The ACK pause is far below a block's time on the wire at
    // any usual rate, and three C pauses per file cost 0.3 s against a time unit (5 s)
    // for each block a busy receiver would otherwise drop.
    return lastByteRead == Ymodem::CodeC ? CAnswerPauseUs : AckAnswerPauseUs;
}

void YmodemFileTransmit::reportStatus(Status status)
{
    emit transmitStatus(status);
}

Ymodem::Code YmodemFileTransmit::handleEvent(Status status, uint8_t *data, uint32_t *length)
{
    switch (status) {
    case Ymodem::Establishing: {
        if (!m_file.open(QFile::ReadOnly)) {
            finish(Ymodem::Failed, tr("Cannot read %1: %2").arg(m_file.fileName(),
                                                                m_file.errorString()));
            return Ymodem::CodeCan;
        }
        m_fileSize = m_file.size();
        const QByteArray name = QFileInfo(m_file.fileName()).fileName().toLocal8Bit();
        if (!Ymodem::buildHeader(data, name.toStdString(),
                                 static_cast<uint64_t>(m_fileSize))) {
            // The name and size do not fit the header block.
            m_file.close();
            finish(Ymodem::Failed, tr("The file name is too long for the header block"));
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
                finish(Ymodem::Failed, tr("The file changed while it was being sent"));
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
