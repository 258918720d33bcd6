#include "pcapfilewriter.h"

#include "pcapcodec.h"

PcapFileWriter::~PcapFileWriter()
{
    close();
}

bool PcapFileWriter::open(const QString &path, QString *error)
{
    close();
    m_packets = 0;
    m_error.clear();
    m_file.setFileName(path);
    const QByteArray header = PcapCodec::fileHeader(PcapCodec::LinkTypeUser0);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || m_file.write(header) != header.size() || !m_file.flush()) {
        m_error = m_file.errorString();
        m_file.close();
        if (error)
            *error = m_error;
        return false;
    }
    return true;
}

bool PcapFileWriter::write(const RtuStreamFrame &frame)
{
    if (!m_file.isOpen())
        return false;
    const QByteArray record = PcapCodec::packetRecord(frame.timeUs, frame.bytes);
    if (m_file.write(record) != record.size() || !m_file.flush()) {
        m_error = m_file.errorString();
        m_file.close();
        return false;
    }
    ++m_packets;
    return true;
}

void PcapFileWriter::close()
{
    if (m_file.isOpen())
        m_file.close();
}
