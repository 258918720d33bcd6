#include "ymodemfilereceive.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

YmodemFileReceive::YmodemFileReceive(QObject *parent)
    : YmodemSerialTransfer(parent)
{
    qRegisterMetaType<YmodemFileReceive::Status>("YmodemFileReceive::Status");
}

void YmodemFileReceive::setDirectory(const QString &path)
{
    m_directory = path;
}

QString YmodemFileReceive::directory() const
{
    return m_directory;
}

void YmodemFileReceive::step(Ymodem &engine)
{
    engine.receiveStep();
}

void YmodemFileReceive::reportStatus(Status status)
{
    emit receiveStatus(status);
}

Ymodem::Code YmodemFileReceive::handleEvent(Status status, uint8_t *data, uint32_t *length)
{
    switch (status) {
    case Ymodem::Establishing: {
        const Ymodem::Header header = Ymodem::parseHeader(data, *length);
        const std::string name = Ymodem::safeFileName(header.name);
        if (name.empty() || m_directory.isEmpty()) {
            finish(Ymodem::Failed, tr("The peer sent no usable file name"));
            return Ymodem::CodeCan;
        }
        const QString path =
            QDir(m_directory).filePath(QString::fromLocal8Bit(name.data(),
                                                              static_cast<int>(name.size())));
        // A link or a folder of that name would send the data somewhere else.
        const QFileInfo target(path);
        m_file.close();
        m_file.setFileName(path);
        if (target.isSymLink() || (target.exists() && !target.isFile())
            || !m_file.open(QFile::WriteOnly | QFile::Truncate)) {
            finish(Ymodem::Failed, tr("Cannot write %1").arg(path));
            return Ymodem::CodeCan;
        }
        m_writing = true;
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
            finish(Ymodem::Failed, tr("Cannot write %1: %2").arg(m_file.fileName(),
                                                                 m_file.errorString()));
            abandonFile();
            return Ymodem::CodeCan;
        }
        m_bytesReceived += wanted;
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
        m_writing = false;
        finish(Ymodem::Finished);
        return Ymodem::CodeAck;
    case Ymodem::Aborted:
    case Ymodem::TimedOut:
    case Ymodem::Failed:
        abandonFile();
        finish(status);
        return Ymodem::CodeCan;
    }
    return Ymodem::CodeCan;
}

void YmodemFileReceive::abandonFile()
{
    m_file.close();
    // Half a firmware file under its final name would pass for the whole one.
    if (m_writing)
        m_file.remove();
    m_writing = false;
}
