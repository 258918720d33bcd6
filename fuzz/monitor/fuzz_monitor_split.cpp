// Arbitrary byte streams of a shared RTU line against the splitter and the decoder.
//
// Input layout: byte 0 sets how the stream is cut into chunks (as a USB adapter
// delivers it) and where silence is reported; the rest is the stream. Whatever the
// bytes, the frames must give back every byte once and in order, whole frames must
// carry a good CRC and keep to a unit's size, a paired reply must answer a request of
// its own device, and decoding and printing each frame must not fail.
#include "comm/modbuscrc.h"
#include "comm/rtustreamsplitter.h"
#include "model/busframedecoder.h"
#include "model/busstatistics.h"

#include <QJsonDocument>

#include <cstddef>
#include <cstdint>

namespace {

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

constexpr int MaxUnitLength = 260;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t mode = data[0];
    const uint8_t *stream = data + 1;
    const int length = int(size - 1);
    RtuStreamSplitter splitter;
    BusStatistics stats;
    QList<RtuStreamFrame> frames;
    qint64 t = 0;
    int pos = 0;
    int step = 0;
    while (pos < length) {
        // Chunks of 1..16 bytes in a pattern the mode picks, or all at once.
        int n = mode == 0 ? length : 1 + ((mode >> (step % 4)) + step * 7) % 16;
        n = qMin(n, length - pos);
        const bool silence = (mode & 0x80) && step % 5 == 4;
        t += 1 + (mode & 0x0F) * 100;
        frames += splitter.feed(stream + pos, n, t, silence);
        pos += n;
        ++step;
        require(splitter.pendingBytes() <= 2 * MaxUnitLength);
    }
    frames += splitter.flush();
    require(splitter.pendingBytes() == 0);

    QByteArray joined;
    for (const RtuStreamFrame &f : frames) {
        joined += f.bytes;
        require(!f.bytes.isEmpty() && f.timeUs <= f.endUs);
        if (f.kind == RtuStreamFrame::Garbled) {
            require(f.cause != RtuStreamFrame::NoCause);
            require(f.bytes.size() < 2 * MaxUnitLength);
        } else {
            require(f.bytes.size() >= 4 && f.bytes.size() <= MaxUnitLength);
            require(ModbusCrc::check(reinterpret_cast<const uint8_t *>(f.bytes.constData()),
                                     size_t(f.bytes.size())));
        }
        if (!f.request.isEmpty()) {
            require(f.isReply() && f.request.at(0) == f.bytes.at(0));
            require(f.requestEndUs <= f.endUs);
        }
        const BusRow row = BusFrameDecoder::decode(f);
        stats.add(row);
        require(!row.text().isEmpty());
        require(!QJsonDocument(row.json()).toJson().isEmpty());
    }
    stats.finish();
    require(joined == QByteArray(reinterpret_cast<const char *>(stream), length));
    (void)stats.summaryLines();
    return 0;
}
