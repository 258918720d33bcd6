#include "writerecord.h"

#include <QStringList>

WriteRecord WriteRecord::create()
{
    WriteRecord r;
    r.id = QUuid::createUuid();
    r.timeUtc = QDateTime::currentDateTimeUtc();
    return r;
}

QString WriteRecord::outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Verified:
        return QStringLiteral("verified");
    case Outcome::Differs:
        return QStringLiteral("differs");
    case Outcome::Failed:
        return QStringLiteral("failed");
    case Outcome::Refused:
        return QStringLiteral("refused");
    case Outcome::Written:
        return QStringLiteral("written");
    }
    return QStringLiteral("failed");
}

bool WriteRecord::outcomeFromName(const QString &name, Outcome *outcome)
{
    for (Outcome o : {Outcome::Verified, Outcome::Differs, Outcome::Failed, Outcome::Refused,
                      Outcome::Written}) {
        if (name == outcomeName(o)) {
            if (outcome)
                *outcome = o;
            return true;
        }
    }
    return false;
}

QString WriteRecord::wordsText(const QVector<quint16> &words)
{
    QStringList parts;
    parts.reserve(words.size());
    for (quint16 w : words)
        parts << QString::number(w);
    return parts.join(QLatin1Char(' '));
}

bool WriteRecord::wordsFromText(const QString &text, QVector<quint16> *words)
{
    QVector<quint16> out;
    if (!text.isEmpty()) {
        const QStringList parts = text.split(QLatin1Char(' '));
        for (const QString &part : parts) {
            bool ok = false;
            const uint value = part.toUInt(&ok, 10);
            // toUInt takes a sign or blanks nowhere but we insist on digits only.
            if (!ok || value > 0xFFFF || part.isEmpty() || !part.at(0).isDigit())
                return false;
            out.append(quint16(value));
        }
    }
    if (words)
        *words = out;
    return true;
}

WriteRecord::Outcome WriteRecord::compare(const QVector<quint16> &written,
                                          const QVector<quint16> &readBack)
{
    return (!readBack.isEmpty() && readBack == written) ? Outcome::Verified : Outcome::Differs;
}
