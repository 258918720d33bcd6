#pragma once

#include "corvane_global.h"

// The register image that a communication interface fills, plus the codecs that
// turn register words into values and back. Multi-register numbers are big-endian
// by word: the lowest address holds the most significant 16 bits.
class CORVANE_EXPORT IDataModel
{
public:
    IDataModel() = default;
    IDataModel(const IDataModel &) = default;
    IDataModel &operator=(const IDataModel &) = default;
    virtual ~IDataModel();

    virtual int modelType() const = 0;
    virtual void setRegisters(int addr, int num, const unsigned short *values) = 0;
    // What device id the words came from; an image of one device ignores it.
    virtual void setDeviceRegisters(int id, int addr, int num, const unsigned short *values)
    {
        (void)id;
        setRegisters(addr, num, values);
    }

    static float getFloatABCD(const unsigned short *p);
    static void setFloatABCD(float v, unsigned short *p);
    static int getLongABCD(const unsigned short *p);
    static void setLongABCD(int v, unsigned short *p);
    static double getDoubleABCDEFGH(const unsigned short *p);
    static void setDoubleABCDEFGH(double v, unsigned short *p);

    // Two bytes per word, the first in the high byte. Returns the words written.
    static int str2Ascii(const char *s, unsigned short *p);
    // Unpacks count words from word pos into 2*count bytes plus a terminating zero.
    static void ascii2Str(const unsigned short *p, int pos, int count, char *out);
    // Writes count words from word pos as "%04X" each, plus a terminating zero.
    static void spliceStr(const unsigned short *p, int pos, int count, char *out);

    // Whether a read result (addr, num) concerns register reg; the upper end addr + num
    // is inclusive so a caller can pass the second register of a two-word value.
    static bool updateFlag(int reg, int addr, int num);
    // Whether the block first..last overlaps a read result, with the same inclusive end.
    static bool updateFlag(int first, int last, int addr, int num);
};
