#include "devicesnapshot.h"

#include <QCryptographicHash>
#include <QStringList>

DeviceSnapshot DeviceSnapshot::create()
{
    DeviceSnapshot s;
    s.id = QUuid::createUuid();
    s.timeUtc = QDateTime::currentDateTimeUtc();
    return s;
}

bool DeviceSnapshot::sameContent(const DeviceSnapshot &other) const
{
    return firmware == other.firmware && words == other.words;
}

QByteArray DeviceSnapshot::contentDigest() const
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The firmware's length first, so no firmware text can pass for a word list.
    const QByteArray fw = firmware.toUtf8();
    hash.addData(QByteArray::number(fw.size()) + ':' + fw + '\n');
    hash.addData(wordsText().toLatin1());
    return hash.result().toHex();
}

QString DeviceSnapshot::wordsText() const
{
    QStringList parts;
    parts.reserve(words.size());
    for (auto it = words.cbegin(); it != words.cend(); ++it)
        parts << QString::number(it.key()) + QLatin1Char('=') + QString::number(it.value());
    return parts.join(QLatin1Char(' '));
}

bool DeviceSnapshot::wordsFromText(const QString &text, QMap<int, quint16> *words)
{
    QMap<int, quint16> out;
    if (!text.isEmpty()) {
        for (const QString &pair : text.split(QLatin1Char(' '))) {
            const qsizetype eq = pair.indexOf(QLatin1Char('='));
            if (eq <= 0)
                return false;
            bool okA = false, okV = false;
            const uint addr = pair.left(eq).toUInt(&okA, 10);
            const uint value = pair.mid(eq + 1).toUInt(&okV, 10);
            if (!okA || !okV || addr > 0xFFFF || value > 0xFFFF || !pair.at(0).isDigit() ||
                eq + 1 >= pair.size() || !pair.at(eq + 1).isDigit())
                return false;
            out.insert(int(addr), quint16(value));
        }
    }
    if (words)
        *words = out;
    return true;
}
