// Arbitrary sequences of stores and reads against the register image, checked word
// by word against a plain array, and the words read back through the codecs.
//
// Input: a list of operations, each one byte of kind, a 32-bit address and a 16-bit
// signed count (little-endian), then for a store as many words as the count asks (the
// input's end pads with zeros). Addresses and counts are taken as they come, so ranges
// that start before the image, end after it or wrap a 32-bit sum are all tried.
#include "comm/idatamodel.h"
#include "model/tarvikdatamodel.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

class Reader
{
public:
    Reader(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    bool atEnd() const { return m_pos >= m_size; }
    uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    uint16_t word()
    {
        const uint16_t lo = byte();
        return uint16_t(lo | (byte() << 8));
    }
    int32_t int32()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(byte()) << (8 * i);
        return int32_t(v);
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

constexpr int Count = TarvikDataModel::RegisterCount;

// What a read of one address must give.
unsigned short expected(const std::vector<unsigned short> &shadow, int64_t address)
{
    return address >= 0 && address < Count ? shadow[size_t(address)] : 0;
}

void checkCodecs(const QVector<unsigned short> &words)
{
    const int n = int(words.size());
    // Text views of the words: exact lengths, nothing written past them.
    std::vector<char> text(size_t(2 * n + 2), '\x7f');
    IDataModel::ascii2Str(words.constData(), 0, n, text.data());
    if (n > 0) {
        require(text[size_t(2 * n)] == '\0' && text[size_t(2 * n + 1)] == '\x7f');
        for (int i = 0; i < n; ++i)
            require((uint8_t(text[size_t(2 * i)]) << 8 | uint8_t(text[size_t(2 * i + 1)]))
                    == words[i]);
    }
    std::vector<char> hex(size_t(4 * n + 2), '\x7f');
    IDataModel::spliceStr(words.constData(), 0, n, hex.data());
    if (n > 0) {
        require(hex[size_t(4 * n)] == '\0' && hex[size_t(4 * n + 1)] == '\x7f');
        for (int i = 0; i < 4 * n; ++i) {
            const char c = hex[size_t(i)];
            require((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));
        }
    }

    // Multi-word numbers survive a trip through the words, bit for bit.
    if (n >= 2) {
        unsigned short back[4] = {};
        const int l = IDataModel::getLongABCD(words.constData());
        IDataModel::setLongABCD(l, back);
        require(back[0] == words[0] && back[1] == words[1]);
        const float f = IDataModel::getFloatABCD(words.constData());
        IDataModel::setFloatABCD(f, back);
        if (!std::isnan(f))
            require(back[0] == words[0] && back[1] == words[1]);
    }
    if (n >= 4) {
        unsigned short back[4] = {};
        const double d = IDataModel::getDoubleABCDEFGH(words.constData());
        IDataModel::setDoubleABCDEFGH(d, back);
        if (!std::isnan(d))
            require(std::memcmp(back, words.constData(), sizeof back) == 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TarvikDataModel image;
    std::vector<unsigned short> shadow(Count, 0);
    Reader in(data, size);
    int operations = 0;
    while (!in.atEnd() && operations++ < 64) {
        const uint8_t kind = in.byte() % 4;
        const int32_t address = in.int32();
        const int count = int16_t(in.word());
        switch (kind) {
        case 0: { // store
            std::vector<unsigned short> values(size_t(std::max(count, 0)));
            for (unsigned short &v : values)
                v = in.word();
            image.setRegisters(address, count, values.empty() ? nullptr : values.data());
            for (int i = 0; i < count; ++i) {
                const int64_t a = int64_t(address) + i;
                if (a >= 0 && a < Count)
                    shadow[size_t(a)] = values[size_t(i)];
            }
            break;
        }
        case 1: // one word
            require(image.registerValue(address) == expected(shadow, address));
            break;
        case 2: { // a range, then the codecs on it
            const QVector<unsigned short> words = image.registers(address, count);
            require(words.size() == std::max(count, 0));
            for (int i = 0; i < words.size(); ++i)
                require(words[i] == expected(shadow, int64_t(address) + i));
            checkCodecs(words);
            break;
        }
        case 3: { // text packed into words and unpacked again
            char text[64] = {};
            const int length = std::min(count & 0x3F, 63);
            for (int i = 0; i < length; ++i)
                text[i] = char(in.byte() | 1); // no zero byte inside the text
            unsigned short words[32] = {};
            const int n = IDataModel::str2Ascii(text, words);
            require(n == (length + 1) / 2);
            char back[66] = {};
            IDataModel::ascii2Str(words, 0, n, back);
            require(std::memcmp(back, text, size_t(length)) == 0);
            break;
        }
        }
    }
    // The whole image agrees with the shadow at the end.
    const QVector<unsigned short> all = image.registers(0, Count);
    for (int i = 0; i < Count; ++i)
        require(all[i] == shadow[size_t(i)]);
    return 0;
}
