#include "registertext.h"

#include "comm/hexformat.h"
#include "comm/idatamodel.h"
#include "model/registertextcodec.h"

#include <QByteArray>

namespace {

// Strings and hex texts come padded with zeros from the device; a text stops at the
// first one and keeps only printable characters.
// Device text is printed to a terminal: control characters (an escape sequence from a
// device could rewrite the screen) show as '?', everything else as it is.
QString cleanText(const QString &raw)
{
    QString out = raw;
    for (QChar &c : out)
        if (c.category() == QChar::Other_Control)
            c = QChar(u'?');
    return out.trimmed();
}

} // namespace

QString RegisterText::decoded(const RegisterConfig &reg, const QVector<quint16> &words)
{
    const QJsonValue v = decodedJson(reg, words);
    if (v.isString())
        return QStringLiteral("\"%1\"").arg(v.toString());
    if (reg.encoding == RegisterEncoding::F32)
        return QString::number(v.toDouble(), 'g', 7);
    return QString::number(qint64(v.toDouble()));
}

QJsonValue RegisterText::decodedJson(const RegisterConfig &reg, const QVector<quint16> &words)
{
    if (words.size() < reg.count || words.isEmpty())
        return QJsonValue();
    const unsigned short *p = words.constData();
    switch (reg.encoding) {
    case RegisterEncoding::U16:
        return int(p[0]);
    case RegisterEncoding::S16:
        return int(qint16(p[0]));
    case RegisterEncoding::I32:
        return reg.count >= 2 ? QJsonValue(IDataModel::getLongABCD(p)) : QJsonValue(int(p[0]));
    case RegisterEncoding::F32:
        return reg.count >= 2 ? QJsonValue(double(IDataModel::getFloatABCD(p)))
                              : QJsonValue(int(p[0]));
    case RegisterEncoding::Str:
        return cleanText(RegisterTextCodec::decode(p, reg.count));
    case RegisterEncoding::HexText: {
        QByteArray buf(4 * reg.count + 1, '\0');
        IDataModel::spliceStr(p, 0, reg.count, buf.data());
        return cleanText(QString::fromLatin1(buf.constData()));
    }
    }
    return QJsonValue();
}

QString RegisterText::address(int addr)
{
    return HexFormat::prefixed(addr);
}

QString RegisterText::word(quint16 w)
{
    return QStringLiteral("%1 (%2)").arg(w).arg(HexFormat::prefixed(w));
}

std::optional<int> RegisterText::parseNumber(const QString &text, int min, int max)
{
    const QString t = text.trimmed();
    bool ok = false;
    qint64 v = 0;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("-0x"), Qt::CaseInsensitive))
        v = -t.mid(3).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    if (!ok || v < min || v > max)
        return std::nullopt;
    return int(v);
}
