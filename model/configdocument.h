#pragma once

#include "configfileresult.h"
#include "configimportplan.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QList>
#include <QString>

#include <optional>

class TarvikDataModel;

// The configuration file (".cfg") without any widget: building it from a register
// image, writing it, reading and checking it, and turning it into the writes of an
// import. The configuration panel and the command-line tool share it.
//
// A file is UTF-8 JSON:
//   { "metadata": { "device_type", "timestamp", "version" },
//     "registers": { "0xRR": { "0xAAAA": { "config": {...}, "value": [words] } } } }
class ConfigDocument
{
    Q_DECLARE_TR_FUNCTIONS(ConfigDocument)

public:
    static constexpr int MaxFileSize = 64 * 1024 * 1024;

    // "0x05", "0x0A": the region number in upper-case hexadecimal, two digits at least.
    static QString regionKey(int region);
    // "0x0521": the address in upper-case hexadecimal, four digits at least.
    static QString entryKey(int address);
    // A key read as hexadecimal, "0x" optional; empty unless it is 1 to 8 hex digits
    // and nothing else.
    static std::optional<int> parseHexKey(const QString &key);

    // The document of the regions' configuration registers as the image holds them.
    // No regions or no image give the empty object.
    static QJsonObject build(const TarvikDataModel *image, QList<int> regions,
                             const QDateTime &timestamp);
    // The same from words by address (a point of a device's history).
    static QJsonObject build(const QMap<int, quint16> &words, const QList<int> &regions,
                             const QDateTime &timestamp);
    // Indented JSON; objects keep their keys in ascending order.
    static QByteArray toJson(const QJsonObject &document);
    // The number of register values in all "value" arrays of a built document.
    static int valueCount(const QJsonObject &document);
    // Builds and writes the document; the file is replaced only when all of it was
    // written, and never when the path names something other than a regular file.
    static ConfigFileResult exportToFile(const QString &path, const TarvikDataModel *image,
                                         const QList<int> &regions,
                                         const QDateTime &timestamp);

    // The top-level object of a file's text; false with the message to show when the
    // text is not a JSON document.
    static bool parse(const QByteArray &text, QJsonObject *document, QString *error);
    // Reads and parses a file.
    static bool readFile(const QString &path, QJsonObject *document, QString *error);
    // The region numbers whose keys parse, ascending; false with the message to show
    // when the document has no "registers" object.
    static bool regionsPresent(const QJsonObject &document, QList<int> *regions,
                               QString *error);

    // The writes that importing the chosen regions of the document makes, in file
    // order. Malformed entries are skipped and listed; an entry whose "config" does
    // not say "import": true is skipped without a word. Every write lies inside the
    // register image, inside the region it is filed under, and within one request;
    // an entry giving a register a value outside its valid range or code list is
    // skipped and listed with the register's name and the reason.
    static ConfigImportPlan plan(const QJsonObject &document, const QList<int> &chosen);

    // Why the words of an entry at address give some register a value it may not
    // take ("Motor Spd Max (0 is outside 1 to 10000)"); empty when they do not.
    static QString refusal(int address, const QList<int> &words);
    // The plan's error text for an entry whose values the table refuses.
    static QString refusedEntryText(const QString &key, const QString &reason);

    // The device type files of this program carry in "metadata".
    static QString deviceType();
    // The device type a file names when it is not ours; empty for our own files and
    // for files that name none.
    static QString foreignDeviceType(const QJsonObject &document);

    // The messages of the import and export steps.
    static QString emptyPathMessage();
    static QString missingRegistersMessage();
    static QString cancelledByUserMessage();
    static QString noRegionMessage();
    static QString noThreadMessage();
};
