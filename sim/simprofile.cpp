/*
 * Turns JSON profiles and snapshots into register words, either as a full image or as maps from
 * address to word. The public parsers share one path: object() parses the text, wordsOf() walks
 * its two sections, and encodeRegister() checks and encodes a named value as the register map
 * describes it. The first error ends the parse and comes back as false plus a text, and output
 * maps may by then hold the entries read before it.
 */
#include "simprofile.h"

#include "comm/idatamodel.h"
#include "model/registermap.h"
#include "model/registertextcodec.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

bool integer(const QJsonValue &v, qint64 lo, qint64 hi, qint64 *out)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    // The range test has to precede the cast, because converting an out-of-range double to an
    // integer is undefined. 3.0 passes; 3.5 does not, since its floor is 3.
    if (d != std::floor(d) || d < double(lo) || d > double(hi))
        return false;
    *out = qint64(d);
    return true;
}

bool encodeRegister(const RegisterConfig &c, const QJsonValue &v, SimProfile::WordMap *out,
                    QString *error)
{
    std::vector<unsigned short> w(size_t(c.count), 0);
    const QString where = QString("register \"%1\"").arg(c.name);
    qint64 n = 0;
    switch (c.encoding) {
    case RegisterEncoding::U16:
        if (!integer(v, 0, 65535, &n))
            return fail(error, where + ": expected an integer 0..65535");
        w[0] = quint16(n);
        break;
    case RegisterEncoding::S16:
        if (!integer(v, -32768, 32767, &n))
            return fail(error, where + ": expected an integer -32768..32767");
        w[0] = quint16(qint16(n));
        break;
    case RegisterEncoding::I32:
        if (!integer(v, -2147483648LL, 2147483647LL, &n))
            return fail(error, where + ": expected a 32-bit integer");
        IDataModel::setLongABCD(int(n), w.data());
        break;
    case RegisterEncoding::F32:
        if (!v.isDouble())
            return fail(error, where + ": expected a number");
        IDataModel::setFloatABCD(float(v.toDouble()), w.data());
        break;
    case RegisterEncoding::Str: {
        if (!v.isString() || !RegisterTextCodec::fits(v.toString(), c.count))
            return fail(error, where + QString(": expected text of at most %1 UTF-8 bytes")
                                           .arg(2 * c.count));
        const QVector<quint16> text = RegisterTextCodec::encode(v.toString(), c.count);
        std::copy(text.begin(), text.end(), w.begin());
        break;
    }
    case RegisterEncoding::HexText: {
        const QString text = v.toString();
        bool ok = v.isString() && text.size() <= 4 * c.count && text.size() % 4 == 0;
        // Each group of four digits becomes one word: "0012ABCD" gives 0x0012 and 0xABCD, and
        // words past the text stay 0. A failed conversion clears ok, which ends the loop.
        for (int i = 0; ok && i < text.size() / 4; ++i)
            w[size_t(i)] = quint16(text.mid(4 * i, 4).toUInt(&ok, 16));
        if (!ok)
            return fail(error, where + QString(": expected up to %1 hexadecimal digits, "
                                               "four per word").arg(4 * c.count));
        break;
    }
    }
    // A named value must be one the register may take; raw "words" can still set
    // anything, for fault scenarios.
    QList<int> words;
    for (unsigned short word : w)
        words << word;
    const QString refusal = RegisterMap::refusal(c, words);
    if (!refusal.isEmpty())
        return fail(error, where + ": " + refusal);
    // Written only once the value has passed the checks, so a refused register adds nothing to the
    // map.
    for (int i = 0; i < c.count; ++i)
        out->insert(c.address + i, w[size_t(i)]);
    return true;
}

// Raw words are applied after named registers and insert() replaces an entry, so a raw word wins
// where both give the same address. An absent section reads as an empty object and adds nothing.
bool wordsOf(const QJsonObject &obj, SimProfile::WordMap *out, QString *error)
{
    const QJsonObject regs = obj.value("registers").toObject();
    for (auto it = regs.begin(); it != regs.end(); ++it) {
        const std::optional<RegisterConfig> c = RegisterMap::registerNamed(it.key());
        if (!c)
            return fail(error, QString("unknown register \"%1\"").arg(it.key()));
        if (!encodeRegister(*c, it.value(), out, error))
            return false;
    }
    const QJsonObject words = obj.value("words").toObject();
    for (auto it = words.begin(); it != words.end(); ++it) {
        bool ok = false;
        // Base 0 takes the base from the prefix: "16" and "0x10" both mean address 16, and so does
        // the octal "020".
        const int addr = it.key().toInt(&ok, 0);
        if (!ok || addr < 0 || addr >= RegisterMap::RegisterCount)
            return fail(error, QString("bad word address \"%1\"").arg(it.key()));
        const QJsonArray list = it.value().isArray() ? it.value().toArray()
                                                     : QJsonArray{it.value()};
        // With an image of 3072 words, two words from 3071 would need address 3072 and are refused
        // here.
        if (addr + list.size() > RegisterMap::RegisterCount)
            return fail(error, QString("words from %1 run past the image").arg(addr));
        for (int i = 0; i < list.size(); ++i) {
            qint64 n = 0;
            // Signed and unsigned spellings are both taken: -1 and 65535 store the same word.
            if (!integer(list.at(i), -32768, 65535, &n))
                return fail(error, QString("bad word at %1").arg(addr + i));
            out->insert(addr + i, quint16(n));
        }
    }
    return true;
}

bool object(const QByteArray &json, QJsonObject *obj, QString *error)
{
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    // A JSON array parses without error, hence the separate test for an object.
    if (pe.error != QJsonParseError::NoError || !doc.isObject())
        return fail(error, "not a JSON object: " + pe.errorString());
    *obj = doc.object();
    return true;
}

} // namespace

QByteArray SimProfile::defaultProfileJson()
{
    // Qt needs this call when the resource is linked in from a static library. The macro cannot be
    // used inside a namespace, so this function must stay out of the one above.
    Q_INIT_RESOURCE(tarvik_sim);
    QFile f(":/tarvik-sim/default.json");
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

bool SimProfile::parseWords(const QByteArray &json, WordMap *words, QString *error)
{
    QJsonObject obj;
    return object(json, &obj, error) && wordsOf(obj, words, error);
}

bool SimProfile::parseProfile(const QByteArray &json, QVector<quint16> *image, QString *error)
{
    WordMap words;
    if (!parseWords(json, &words, error))
        return false;
    // Filled only after a successful parse, so on failure the caller's image is unchanged.
    image->fill(0, RegisterMap::RegisterCount);
    for (auto it = words.begin(); it != words.end(); ++it)
        (*image)[it.key()] = it.value();
    return true;
}

bool SimProfile::parseState(const QByteArray &json, QMap<int, WordMap> *words, QString *error)
{
    QJsonObject obj;
    if (!object(json, &obj, error))
        return false;
    WordMap all;
    if (!wordsOf(obj, &all, error))
        return false;
    // Id 0 holds the top-level words. QMap iterates in ascending key order, so a caller applying
    // the entries in turn takes id 0 first and a device's own values afterwards.
    words->insert(0, all);
    const QJsonObject devices = obj.value("devices").toObject();
    for (auto it = devices.begin(); it != devices.end(); ++it) {
        bool ok = false;
        const int id = it.key().toInt(&ok);
        if (!ok || id < 1 || id > 247)
            return fail(error, QString("bad device id \"%1\"").arg(it.key()));
        WordMap one;
        if (!wordsOf(it.value().toObject(), &one, error))
            return false;
        words->insert(id, one);
    }
    return true;
}
