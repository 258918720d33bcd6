#include "idatamodel.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

IDataModel::~IDataModel() = default;

float IDataModel::getFloatABCD(const unsigned short *p)
{
    const uint32_t bits = (uint32_t(p[0]) << 16) | p[1];
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void IDataModel::setFloatABCD(float v, unsigned short *p)
{
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    p[0] = static_cast<unsigned short>(bits >> 16);
    p[1] = static_cast<unsigned short>(bits & 0xFFFF);
}

int IDataModel::getLongABCD(const unsigned short *p)
{
    const uint32_t bits = (uint32_t(p[0]) << 16) | p[1];
    return static_cast<int32_t>(bits);
}

void IDataModel::setLongABCD(int v, unsigned short *p)
{
    const uint32_t bits = static_cast<uint32_t>(v);
    p[0] = static_cast<unsigned short>(bits >> 16);
    p[1] = static_cast<unsigned short>(bits & 0xFFFF);
}

double IDataModel::getDoubleABCDEFGH(const unsigned short *p)
{
    uint64_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits = (bits << 16) | p[i];
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void IDataModel::setDoubleABCDEFGH(double v, unsigned short *p)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 3; i >= 0; --i) {
        p[i] = static_cast<unsigned short>(bits & 0xFFFF);
        bits >>= 16;
    }
}

int IDataModel::str2Ascii(const char *s, unsigned short *p)
{
    if (!s || !p)
        return 0;
    const auto *bytes = reinterpret_cast<const unsigned char *>(s);
    const size_t len = std::strlen(s);
    int words = 0;
    for (size_t i = 0; i < len; i += 2) {
        const unsigned hi = bytes[i];
        const unsigned lo = (i + 1 < len) ? bytes[i + 1] : 0u;
        p[words++] = static_cast<unsigned short>((hi << 8) | lo);
    }
    return words;
}

void IDataModel::ascii2Str(const unsigned short *p, int pos, int count, char *out)
{
    if (!out)
        return;
    if (!p || count <= 0 || pos < 0) {
        out[0] = '\0';
        return;
    }
    for (int i = 0; i < count; ++i) {
        const unsigned short w = p[pos + i];
        out[2 * i] = static_cast<char>(w >> 8);
        out[2 * i + 1] = static_cast<char>(w & 0xFF);
    }
    out[2 * count] = '\0';
}

void IDataModel::spliceStr(const unsigned short *p, int pos, int count, char *out)
{
    if (!out)
        return;
    if (!p || count <= 0 || pos < 0) {
        out[0] = '\0';
        return;
    }
    for (int i = 0; i < count; ++i)
        std::snprintf(out + 4 * i, 5, "%04X", static_cast<unsigned>(p[pos + i]));
}

bool IDataModel::updateFlag(int reg, int addr, int num)
{
    return addr <= reg && reg <= addr + num;
}

bool IDataModel::updateFlag(int first, int last, int addr, int num)
{
    return first <= addr + num && addr <= last;
}
