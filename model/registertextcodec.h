#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// Text held in device registers: UTF-8, two bytes a register with the first byte in the
// high half, ended by the first zero byte or by the last register. The program, the
// command-line tool and the virtual gripper all read and write device text through
// this one codec, so a name written by one shows the same in the others.
class RegisterTextCodec
{
public:
    // The words of `count` registers holding text: ended at an embedded zero, cut to
    // 2 * count bytes at a character boundary (never half a character on the device),
    // the rest filled with zeros.
    static QVector<quint16> encode(const QString &text, int count);
    // Whether the text fits into `count` registers whole.
    static bool fits(const QString &text, int count);
    // The text in the words, up to the first zero byte; bytes that are not UTF-8 show
    // as the replacement character.
    static QString decode(const quint16 *words, int count);
    static QString decode(const QVector<quint16> &words);
    // The bytes cut to at most maxBytes without splitting a UTF-8 sequence.
    static QByteArray cutUtf8(const QByteArray &bytes, int maxBytes);
};
