#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVector>

// Device profiles and register snapshots in JSON. Both are objects with
//   "registers": { "<register name>": value, ... }  values by the register map's names
//                and encodings (numbers, floats for F32, text for STR, hexadecimal
//                digits for the product ID);
//   "words": { "<address>": word or [words], ... }  raw words from an address.
// A snapshot may also hold "devices": { "<id>": { "registers": ..., "words": ... } }
// for values of one device only.
class SimProfile
{
public:
    using WordMap = QMap<int, quint16>;

    // The profile built into the program.
    static QByteArray defaultProfileJson();
    // A full 3072-word image: zeros overlaid with the profile's values.
    static bool parseProfile(const QByteArray &json, QVector<quint16> *image, QString *error);
    // A snapshot: words per device id, id 0 for the words of every device.
    static bool parseState(const QByteArray &json, QMap<int, WordMap> *words, QString *error);
    // The words of one "registers"/"words" pair.
    static bool parseWords(const QByteArray &json, WordMap *words, QString *error);
};
