#pragma once

#include "corvane_global.h"
#include "rtustreamframe.h"

#include <QFile>
#include <QString>

// Writes the frames a monitor sees to a pcap file as they come, one RTU unit per packet
// with its own time stamp (PcapCodec::LinkTypeUser0). Every packet is flushed at once,
// so that a capture cut short by Ctrl-C or a crash keeps what it saw.
class CORVANE_EXPORT PcapFileWriter
{
public:
    ~PcapFileWriter();

    // Creates (or replaces) the file and writes its header; false with the reason in
    // *error.
    bool open(const QString &path, QString *error);
    bool isOpen() const { return m_file.isOpen(); }
    // false once the disk refused a write; error() then says why.
    bool write(const RtuStreamFrame &frame);
    void close();
    QString error() const { return m_error; }
    int packets() const { return m_packets; }

private:
    QFile m_file;
    QString m_error;
    int m_packets = 0;
};
