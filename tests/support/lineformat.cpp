/*
 * Turns a framing text such as "8N1" into data bits, parity and stop bits, and computes parity
 * bits from those fields.
 */
#include "lineformat.h"

bool LineFormat::parse(const std::string &text)
{
    if (text.size() != 3)
        return false;
    const int data = text[0] - '0';
    const char par = char(text[1] & ~0x20); // upper case
    const int stop = text[2] - '0';
    if (data < 5 || data > 8 || (stop != 1 && stop != 2))
        return false;
    if (par != 'N' && par != 'E' && par != 'O')
        return false;
    // Nothing is stored until every check has passed, so a refused text leaves the fields
    // unchanged.
    dataBits = data;
    parity = par;
    stopBits = stop;
    return true;
}

int LineFormat::parityBit(unsigned data) const
{
    if (parity == 'N')
        return 0;
    // For 0x07, three ones: 'E' gives 1, 'O' gives 0.
    int ones = 0;
    for (int i = 0; i < dataBits; ++i)
        ones += (data >> i) & 1;
    // Even parity makes the number of ones even, odd parity makes it odd.
    return parity == 'E' ? ones % 2 : 1 - ones % 2;
}

bool LineFormat::operator==(const LineFormat &other) const
{
    return baud == other.baud && dataBits == other.dataBits && parity == other.parity
        && stopBits == other.stopBits;
}
