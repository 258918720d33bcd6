// Arbitrary files against the capture reader (pcap, pcapng, Modbus TCP over Ethernet)
// and the decoder: no read past the input, no frame without bytes, and a file read
// back from what the codec writes gives the same packets.
#include "comm/buscapture.h"
#include "comm/pcapcodec.h"
#include "model/busframedecoder.h"

#include <cstddef>
#include <cstdint>

namespace {

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The file in a buffer of its own exact size.
    const QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    const PcapCodec::File decoded = PcapCodec::decode(file);
    const BusCapture::Result result = BusCapture::frames(decoded);
    for (const RtuStreamFrame &f : result.frames) {
        require(!f.bytes.isEmpty());
        (void)BusFrameDecoder::decode(f).text();
    }
    // What the codec writes, it reads back unchanged.
    QByteArray again = PcapCodec::fileHeader(PcapCodec::LinkTypeEthernet);
    for (const PcapCodec::Packet &p : decoded.packets) {
        require(p.timeUs >= 0);
        again += PcapCodec::packetRecord(p.timeUs, p.data);
    }
    const PcapCodec::File back = PcapCodec::decode(again);
    require(back.ok && back.packets.size() == decoded.packets.size());
    for (int i = 0; i < back.packets.size(); ++i)
        require(back.packets[i].data == decoded.packets[i].data);
    return 0;
}
