// Feeds a byte stream to the receiving engine poll by poll. Input layout:
//   byte 0: how many bytes one read may return (0 = all there are)
//   byte 1: poll divisor (low four bits), so the silence paths are reached quickly
//   rest:   what the sender writes
// Files live in memory; the handler aborts when a name that would leave the receive
// folder gets through, when more than the announced size is written, or when the
// engine hands over a data area of an unexpected length.
#include "model/ymodem.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

class MemoryReceiver : public Ymodem
{
public:
    MemoryReceiver(const uint8_t *data, size_t size, uint32_t chunk)
        : m_data(data), m_size(size), m_chunk(chunk)
    {
    }

    bool inputLeft() const { return m_pos < m_size; }
    int finals = 0;

protected:
    Code handleEvent(Status status, uint8_t *data, uint32_t *length) override
    {
        switch (status) {
        case Establishing: {
            check(*length == ShortBlockSize, "header length");
            const Header header = parseHeader(data, *length);
            const std::string name = safeFileName(header.name);
            if (name.empty())
                return fail();
            check(name != "." && name != ".." && name.find('/') == std::string::npos
                      && name.find('\\') == std::string::npos,
                  "name leaves the folder");
            for (unsigned char c : name)
                check(c >= 0x20 && c != 0x7f, "control character in name");
            m_current = &m_files[name];
            m_current->clear();
            m_header = header;
            return CodeAck;
        }
        case Transferring: {
            check(*length == ShortBlockSize || *length == LongBlockSize, "block length");
            check(m_current != nullptr, "data before a header");
            size_t n = *length;
            if (m_header.hasSize) {
                check(m_current->size() <= m_header.size, "wrote past the size");
                n = std::min<uint64_t>(n, m_header.size - m_current->size());
            }
            m_current->insert(m_current->end(), data, data + n);
            if (m_header.hasSize)
                check(m_current->size() <= m_header.size, "wrote past the size");
            return CodeAck;
        }
        default:
            ++finals;
            m_current = nullptr;
            return status == Finished ? CodeAck : CodeCan;
        }
    }

    uint32_t readBytes(uint8_t *buffer, uint32_t maxLength) override
    {
        size_t n = std::min<size_t>(maxLength, m_size - m_pos);
        if (m_chunk)
            n = std::min<size_t>(n, m_chunk);
        std::memcpy(buffer, m_data + m_pos, n);
        m_pos += n;
        return static_cast<uint32_t>(n);
    }

    uint32_t writeBytes(const uint8_t *buffer, uint32_t length) override
    {
        check(length > 0 && length <= 5, "reply length");
        for (uint32_t i = 0; i < length; ++i)
            m_sink ^= buffer[i];
        return length;
    }

private:
    static void check(bool ok, const char *what)
    {
        if (!ok) {
            std::fprintf(stderr, "ymodem receive check failed: %s\n", what);
            std::abort();
        }
    }
    Code fail()
    {
        ++finals;
        return CodeCan;
    }

    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
    uint32_t m_chunk;
    uint8_t m_sink = 0;
    std::map<std::string, std::vector<uint8_t>> m_files;
    std::vector<uint8_t> *m_current = nullptr;
    Header m_header;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const uint32_t chunk = data[0];
    const uint32_t divisor = data[1] & 0x0f;
    MemoryReceiver receiver(data + 2, size - 2, chunk);
    receiver.setPollDivisor(divisor);
    // Every byte takes at most one poll; then enough silence to reach the give-up.
    const size_t silence = size_t(divisor + 1) * (receiver.timeLimit() + 2);
    const size_t polls = (size - 2) + silence + 4;
    for (size_t i = 0; i < polls; ++i)
        receiver.receiveStep();
    return 0;
}
