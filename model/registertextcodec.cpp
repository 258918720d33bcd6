/*
 * Converts between QString and register words by way of UTF-8 bytes. encode, fits and decode share
 * untilZero, so text ends at its first zero byte in both directions. No state is kept between
 * calls.
 */
#include "registertextcodec.h"

namespace {

QByteArray untilZero(QByteArray bytes)
{
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return bytes;
}

bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

QByteArray RegisterTextCodec::cutUtf8(const QByteArray &bytes, int maxBytes)
{
    if (maxBytes <= 0)
        return QByteArray();
    if (bytes.size() <= maxBytes)
        return bytes;
    // Back up to the first byte of the character that would be cut.
    int cut = maxBytes;
    // The byte at cut is the first one dropped; while it continues a character, that character
    // began earlier. 41 C3 A9 with maxBytes 2 steps from A9 back to C3 and keeps only 41.
    while (cut > 0 && isContinuation(bytes.at(cut)))
        --cut;
    return bytes.left(cut);
}

QVector<quint16> RegisterTextCodec::encode(const QString &text, int count)
{
    QVector<quint16> words(qMax(count, 0), 0);
    const QByteArray bytes = cutUtf8(untilZero(text.toUtf8()), 2 * count);
    for (int i = 0; i < bytes.size(); ++i) {
        // Going through unsigned char stops a byte such as 0xC3 from sign-extending to 0xFFC3 and
        // overwriting the other half.
        const auto b = static_cast<quint16>(static_cast<unsigned char>(bytes.at(i)));
        words[i / 2] |= (i % 2 == 0) ? quint16(b << 8) : b;
    }
    return words;
}

bool RegisterTextCodec::fits(const QString &text, int count)
{
    return untilZero(text.toUtf8()).size() <= 2 * count;
}

QString RegisterTextCodec::decode(const quint16 *words, int count)
{
    QByteArray bytes;
    if (words && count > 0) {
        bytes.reserve(2 * count);
        for (int i = 0; i < count; ++i) {
            bytes.append(char(words[i] >> 8));
            bytes.append(char(words[i] & 0xFF));
        }
    }
    return QString::fromUtf8(untilZero(bytes));
}

QString RegisterTextCodec::decode(const QVector<quint16> &words)
{
    return decode(words.constData(), int(words.size()));
}
