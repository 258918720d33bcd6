#include "model/configdocument.h"
#include "model/registermap.h"
#include "model/tarvikdatamodel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>

namespace {

// Every name in a folder, device nodes and pipes included.
const QDir::Filters AllNames =
    QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden;

// An image whose every word differs and depends on its address, so that a value in
// the wrong place or order shows.
std::unique_ptr<TarvikDataModel> patternImage()
{
    auto image = std::make_unique<TarvikDataModel>();
    QVector<unsigned short> words(RegisterMap::RegisterCount);
    for (int a = 0; a < words.size(); ++a)
        words[a] = static_cast<unsigned short>((a * 7919 + 13) & 0xFFFF);
    image->setRegisters(0, int(words.size()), words.constData());
    return image;
}

// The pattern, with every configuration register whose pattern value it may not take
// set to its lowest valid value instead, as a device would hold them.
std::unique_ptr<TarvikDataModel> validImage()
{
    auto image = patternImage();
    for (const RegisterConfig &reg : RegisterMap::allRegisters()) {
        QList<int> words;
        for (int i = 0; i < reg.count; ++i)
            words << image->registerValue(reg.address + i);
        if (RegisterMap::refusal(reg, words).isEmpty())
            continue;
        unsigned short w[2] = {0, 0};
        const int low = reg.codes.isEmpty() ? int(reg.minimum) : reg.codes.constFirst();
        if (reg.encoding == RegisterEncoding::F32)
            IDataModel::setFloatABCD(float(reg.minimum), w);
        else if (reg.encoding == RegisterEncoding::I32)
            IDataModel::setLongABCD(low, w);
        else
            w[0] = static_cast<unsigned short>(low & 0xFFFF);
        image->setRegisters(reg.address, reg.count, w);
    }
    return image;
}

QJsonObject parsed(const QByteArray &json)
{
    QJsonObject doc;
    QString error;
    if (!ConfigDocument::parse(json, &doc, &error))
        qWarning() << "test document does not parse:" << error;
    return doc;
}

// "addr:w,w;addr:w" — the writes of a plan in a form a table can hold.
QString describe(const ConfigImportPlan &plan)
{
    QStringList parts;
    for (const ConfigWrite &w : plan.writes) {
        QStringList values;
        for (int v : w.values)
            values << QString::number(v);
        parts << QStringLiteral("%1:%2").arg(w.address).arg(values.join(QLatin1Char(',')));
    }
    return parts.join(QLatin1Char(';'));
}

const QList<int> AllFileRegions = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11};

} // namespace

class TestConfigDocument : public QObject
{
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void parseHexKey_data();
    void parseHexKey();
    void buildEveryRegion_data();
    void buildEveryRegion();
    void buildCounts_data();
    void buildCounts();
    void buildWithoutImageOrRegions_data();
    void buildWithoutImageOrRegions();
    void jsonText();
    void exportFile();
    void exportFailures();
    void exportLeavesSpecialFilesAlone_data();
    void exportLeavesSpecialFilesAlone();
    void exportFollowsLinkToRegularFile();
    void parseFailures_data();
    void parseFailures();
    void readFileFailures();
    void plan_data();
    void plan();
    void planProgressIndexes();
    void planOfOwnExportIsExact();
};

void TestConfigDocument::keys_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("entry");
    QTest::newRow("one") << 1 << "0x01" << "0x0001";
    QTest::newRow("ten") << 10 << "0x0A" << "0x000A";
    QTest::newRow("motor spd max") << 0x0521 << "0x521" << "0x0521";
    QTest::newRow("system") << 0x0A04 << "0xA04" << "0x0A04";
}

void TestConfigDocument::keys()
{
    QFETCH(int, number);
    QTEST(ConfigDocument::regionKey(number), "region");
    QTEST(ConfigDocument::entryKey(number), "entry");
}

void TestConfigDocument::parseHexKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("value"); // -1: does not parse
    QTest::newRow("prefixed") << "0x0521" << 0x0521;
    QTest::newRow("upper prefix") << "0X0A" << 10;
    QTest::newRow("bare") << "0B" << 11;
    QTest::newRow("lower digits") << "0x0a04" << 0x0A04;
    QTest::newRow("eight digits") << "0x7FFFFFFF" << 0x7FFFFFFF;
    QTest::newRow("sign bit") << "0x80000000" << -1;
    QTest::newRow("nine digits") << "0x000000001" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("prefix only") << "0x" << -1;
    QTest::newRow("not hex") << "0xZZ" << -1;
    QTest::newRow("space") << " 0x05" << -1;
    QTest::newRow("trailing") << "0x05 " << -1;
    QTest::newRow("negative") << "-0x05" << -1;
    QTest::newRow("plus") << "+5" << -1;
    QTest::newRow("decimal point") << "0x5.0" << -1;
}

void TestConfigDocument::parseHexKey()
{
    QFETCH(QString, key);
    QFETCH(int, value);
    const std::optional<int> parsed = ConfigDocument::parseHexKey(key);
    QCOMPARE(parsed.value_or(-1), value);
}

void TestConfigDocument::buildEveryRegion_data()
{
    QTest::addColumn<int>("region");
    for (int r : AllFileRegions)
        QTest::newRow(qPrintable(ConfigDocument::regionKey(r))) << r;
}

void TestConfigDocument::buildEveryRegion()
{
    QFETCH(int, region);
    const auto image = patternImage();
    const QDateTime stamp(QDate(2024, 3, 5), QTime(9, 41, 7, 250));
    const QJsonObject doc = ConfigDocument::build(image.get(), {region}, stamp);

    QCOMPARE(doc.keys(), QStringList({"metadata", "registers"}));
    const QJsonObject meta = doc.value("metadata").toObject();
    QCOMPARE(meta.keys(), QStringList({"device_type", "timestamp", "version"}));
    QCOMPARE(meta.value("device_type").toString(), QString("Tarvik"));
    QCOMPARE(meta.value("timestamp").toString(), QString("2024-03-05T09:41:07"));
    QCOMPARE(meta.value("version").toString(), QString("1.0"));

    const QJsonObject registers = doc.value("registers").toObject();
    QCOMPARE(registers.keys(), QStringList({ConfigDocument::regionKey(region)}));
    const QJsonObject entries = registers.value(ConfigDocument::regionKey(region)).toObject();
    const QList<RegisterConfig> list = RegisterMap::regionRegisters(region);
    QCOMPARE(entries.size(), list.size());

    for (const RegisterConfig &rc : list) {
        const QString key = ConfigDocument::entryKey(rc.address);
        QVERIFY2(entries.contains(key), qPrintable(key));
        const QJsonObject entry = entries.value(key).toObject();
        QCOMPARE(entry.keys(), QStringList({"config", "value"}));
        const QJsonObject config = entry.value("config").toObject();
        QCOMPARE(config.keys(),
                 QStringList({"addr", "desc", "export", "import", "name", "num", "write"}));
        QCOMPARE(config.value("name").toString(), rc.name);
        QCOMPARE(config.value("addr").toInt(-1), rc.address);
        QCOMPARE(config.value("num").toInt(-1), rc.count);
        QCOMPARE(config.value("export"), QJsonValue(true));
        QCOMPARE(config.value("import"), QJsonValue(true));
        QVERIFY(config.value("write").isBool());
        QCOMPARE(config.value("desc"), QJsonValue(QString()));
        const QJsonArray values = entry.value("value").toArray();
        QCOMPARE(values.size(), rc.count);
        for (int i = 0; i < rc.count; ++i)
            QCOMPARE(values.at(i).toInt(-1), image->registerValue(rc.address + i));
    }
}

void TestConfigDocument::buildCounts_data()
{
    QTest::addColumn<QList<int>>("regions");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("values");
    QTest::newRow("motor base and pid") << QList<int>{7, 5} << QStringList{"0x05", "0x07"}
                                        << 24 + 35 << 32 + 70;
    QTest::newRow("system") << QList<int>{11} << QStringList{"0x0B"} << 2 << 24;
    QTest::newRow("repeated") << QList<int>{8, 8} << QStringList{"0x08"} << 5 << 5;
    QTest::newRow("all") << AllFileRegions
                         << QStringList{"0x01", "0x02", "0x03", "0x05", "0x06", "0x07",
                                        "0x08", "0x09", "0x0A", "0x0B"}
                         << 16 + 112 + 34 + 24 + 9 + 35 + 5 + 15 + 4 + 2
                         << 16 + 128 + 34 + 32 + 12 + 70 + 5 + 18 + 4 + 24;
}

void TestConfigDocument::buildCounts()
{
    QFETCH(QList<int>, regions);
    QFETCH(int, entries);
    const auto image = patternImage();
    const QJsonObject doc =
        ConfigDocument::build(image.get(), regions, QDateTime::currentDateTime());
    const QJsonObject registers = doc.value("registers").toObject();
    QTEST(registers.keys(), "keys");
    int n = 0;
    for (const QJsonValue &r : registers)
        n += int(r.toObject().size());
    QCOMPARE(n, entries);
    QTEST(ConfigDocument::valueCount(doc), "values");
}

void TestConfigDocument::buildWithoutImageOrRegions_data()
{
    QTest::addColumn<bool>("withImage");
    QTest::addColumn<QList<int>>("regions");
    QTest::newRow("no image") << false << QList<int>{5};
    QTest::newRow("no regions") << true << QList<int>{};
}

void TestConfigDocument::buildWithoutImageOrRegions()
{
    QFETCH(bool, withImage);
    QFETCH(QList<int>, regions);
    const auto image = patternImage();
    const QJsonObject doc = ConfigDocument::build(withImage ? image.get() : nullptr, regions,
                                                  QDateTime::currentDateTime());
    QVERIFY(doc.isEmpty());
    QCOMPARE(ConfigDocument::valueCount(doc), 0);
    QCOMPARE(ConfigDocument::toJson(doc).trimmed(), QByteArray("{\n}"));
}

void TestConfigDocument::jsonText()
{
    TarvikDataModel image;
    // A signed -2 is stored as its raw word.
    const unsigned short words[] = {0xFFFE, 7, 8, 9, 10};
    image.setRegisters(RegisterMap::CurvePlanFirst, 5, words);
    const QJsonObject doc = ConfigDocument::build(
        &image, {RegisterMap::RegionCurvePlan}, QDateTime(QDate(2024, 3, 5), QTime(9, 41, 7)));
    const QByteArray text = ConfigDocument::toJson(doc);

    const QByteArray head = "{\n"
                            "    \"metadata\": {\n"
                            "        \"device_type\": \"Tarvik\",\n"
                            "        \"timestamp\": \"2024-03-05T09:41:07\",\n"
                            "        \"version\": \"1.0\"\n"
                            "    },\n"
                            "    \"registers\": {\n"
                            "        \"0x08\": {\n"
                            "            \"0x0800\": {\n"
                            "                \"config\": {\n"
                            "                    \"addr\": 2048,\n"
                            "                    \"desc\": \"\",\n"
                            "                    \"export\": true,\n"
                            "                    \"import\": true,\n"
                            "                    \"name\": \"Motor Profile Type\",\n"
                            "                    \"num\": 1,\n";
    QVERIFY2(text.startsWith(head), text.left(head.size()).constData());
    QVERIFY(text.contains("                \"value\": [\n"
                          "                    65534\n"
                          "                ]\n"));
    QVERIFY(text.contains("\"0x0804\": {"));
    QVERIFY(!text.contains('\t'));
    QCOMPARE(QString::fromUtf8(text).toUtf8(), text);
}

void TestConfigDocument::exportFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("config_file_20240305094107.cfg");
    const auto image = patternImage();
    const QDateTime stamp = QDateTime::currentDateTime();

    ConfigFileResult r = ConfigDocument::exportToFile(path, image.get(), {5, 7}, stamp);
    QVERIFY2(r.success, qPrintable(r.message));
    QCOMPARE(r.total, 102);
    QVERIFY(r.message.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(),
             ConfigDocument::toJson(ConfigDocument::build(image.get(), {5, 7}, stamp)));
    file.close();

    // Nothing to export is refused and leaves the file that is there alone.
    const QByteArray before = ConfigDocument::toJson(ConfigDocument::build(image.get(), {5, 7},
                                                                           stamp));
    for (const QList<int> &regions : {QList<int>{5}, QList<int>{}}) {
        r = ConfigDocument::exportToFile(path, regions.isEmpty() ? image.get() : nullptr,
                                         regions, stamp);
        QVERIFY(!r.success);
        QCOMPARE(r.total, 0);
        QVERIFY(!r.message.isEmpty());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        file.close();
    }
}

void TestConfigDocument::exportLeavesSpecialFilesAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("character device") << "chardev";
    QTest::newRow("folder") << "folder";
    QTest::newRow("link to a character device") << "link-chardev";
    QTest::newRow("link to a fifo") << "link-fifo";
}

void TestConfigDocument::exportLeavesSpecialFilesAlone()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString node = dir.filePath("node");
    const QByteArray nodePath = QFile::encodeName(node);
    if (kind.endsWith("fifo")) {
        QCOMPARE(::mkfifo(nodePath.constData(), 0600), 0);
    } else if (kind.endsWith("chardev")) {
        // The null device's numbers: harmless to read and write even if one got through.
        if (::mknod(nodePath.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP("creating a device node needs the right to do so (root)");
    } else {
        QVERIFY(QDir(dir.path()).mkdir("node"));
    }
    QString target = node;
    if (kind.startsWith("link-")) {
        target = dir.filePath("config.cfg");
        QVERIFY(QFile::link(node, target));
    }
    struct stat before {};
    QCOMPARE(::stat(nodePath.constData(), &before), 0);

    const auto image = patternImage();
    const ConfigFileResult r = ConfigDocument::exportToFile(target, image.get(), {5},
                                                            QDateTime::currentDateTime());
    QVERIFY(!r.success);
    QVERIFY2(r.message.contains("not a regular file"), qPrintable(r.message));

    // The node is the same node, and nothing was left beside it.
    struct stat after {};
    QCOMPARE(::stat(nodePath.constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_rdev, before.st_rdev);
    QCOMPARE(QFileInfo(target).isSymLink(), kind.startsWith("link-"));
    QCOMPARE(QDir(dir.path()).entryList(AllNames)
                 .size(),
             kind.startsWith("link-") ? 2 : 1);
}

void TestConfigDocument::exportFollowsLinkToRegularFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString real = dir.filePath("real.cfg");
    const QString link = dir.filePath("link.cfg");
    QFile old(real);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QVERIFY(QFile::link(real, link));
    const auto image = patternImage();
    const QDateTime stamp = QDateTime::currentDateTime();
    const ConfigFileResult r = ConfigDocument::exportToFile(link, image.get(), {5}, stamp);
    QVERIFY2(r.success, qPrintable(r.message));
    QVERIFY(QFileInfo(link).isSymLink());
    QFile file(real);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), ConfigDocument::toJson(ConfigDocument::build(image.get(), {5},
                                                                          stamp)));
}

void TestConfigDocument::exportFailures()
{
    const auto image = patternImage();
    ConfigFileResult r =
        ConfigDocument::exportToFile(QString(), image.get(), {5}, QDateTime::currentDateTime());
    QVERIFY(!r.success);
    QCOMPARE(r.message, QString("File path is empty"));

    QTemporaryDir dir;
    r = ConfigDocument::exportToFile(dir.filePath("missing/sub/x.cfg"), image.get(), {5},
                                     QDateTime::currentDateTime());
    QVERIFY(!r.success);
    QVERIFY2(r.message.startsWith("Cannot open file for writing: "), qPrintable(r.message));
    QVERIFY(r.message.size() > QString("Cannot open file for writing: ").size());
}

void TestConfigDocument::parseFailures_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message"); // prefix; empty: parses and has "registers"
    const QString parseError = "JSON parse error: ";
    const QString noRegisters = "Invalid JSON format: missing 'registers' section";
    QTest::newRow("empty") << QByteArray() << parseError;
    QTest::newRow("not json") << QByteArray("config=1\n") << parseError;
    QTest::newRow("truncated") << QByteArray("{\"registers\": {\"0x05\": {") << parseError;
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe{", 4) << parseError;
    QTest::newRow("array") << QByteArray("[1, 2, 3]") << noRegisters;
    QTest::newRow("no registers") << QByteArray("{\"metadata\": {}}") << noRegisters;
    QTest::newRow("registers array") << QByteArray("{\"registers\": [1]}") << noRegisters;
    QTest::newRow("registers number") << QByteArray("{\"registers\": 5}") << noRegisters;
    QTest::newRow("registers null") << QByteArray("{\"registers\": null}") << noRegisters;
    QTest::newRow("empty registers") << QByteArray("{\"registers\": {}}") << QString();
}

void TestConfigDocument::parseFailures()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    QJsonObject doc;
    QString error;
    QList<int> regions;
    const bool ok = ConfigDocument::parse(text, &doc, &error)
                    && ConfigDocument::regionsPresent(doc, &regions, &error);
    QCOMPARE(ok, message.isEmpty());
    if (!ok)
        QVERIFY2(error.startsWith(message), qPrintable(error));
    if (message.startsWith("JSON"))
        QVERIFY(error.size() > message.size());
}

void TestConfigDocument::readFileFailures()
{
    QJsonObject doc;
    QString error;
    QVERIFY(!ConfigDocument::readFile(QString(), &doc, &error));
    QCOMPARE(error, QString("File path is empty"));

    QTemporaryDir dir;
    QVERIFY(!ConfigDocument::readFile(dir.filePath("absent.cfg"), &doc, &error));
    QVERIFY2(error.startsWith("Cannot open file for reading: "), qPrintable(error));

    QFile big(dir.filePath("big.cfg"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.resize(qint64(ConfigDocument::MaxFileSize) + 1));
    big.close();
    QVERIFY(!ConfigDocument::readFile(big.fileName(), &doc, &error));
    QVERIFY2(error.startsWith("File is too large"), qPrintable(error));
}

void TestConfigDocument::plan_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QList<int>>("chosen");
    QTest::addColumn<QString>("writes");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<int>("regionCount");

    const QByteArray cfg = "\"config\": {\"import\": true}";
    auto file = [](const QByteArray &registers) {
        return QByteArray("{\"metadata\": {\"version\": \"9\"}, \"registers\": {") + registers
               + "}}";
    };

    QTest::newRow("three regions, one chosen")
        << file("\"0x01\": {\"0x0112\": {" + cfg + ", \"value\": [1]}},"
                "\"0x05\": {\"0x0500\": {" + cfg + ", \"value\": [2, 3]},"
                "           \"0x050A\": {" + cfg + ", \"value\": [4]}},"
                "\"0x09\": {\"0x0902\": {" + cfg + ", \"value\": [5]}}")
        << QList<int>{5} << "1280:2,3;1290:4" << QStringList() << 1;
    QTest::newRow("regions in key order")
        << file("\"0x0A\": {\"0x0A00\": {" + cfg + ", \"value\": [1]}},"
                "\"0x09\": {\"0x0900\": {" + cfg + ", \"value\": [2]}}")
        << QList<int>{10, 9} << "2304:2;2560:1" << QStringList() << 2;
    QTest::newRow("wrapping and signs")
        << file("\"0x05\": {\"0x0500\": {" + cfg + ", \"value\": [70000, -1, 65535, 0]}}")
        << QList<int>{5} << "1280:4464,65535,65535,0" << QStringList() << 1;
    QTest::newRow("count follows the array, not num or addr")
        << file("\"0x05\": {\"0x0500\": {\"config\": {\"import\": true, \"num\": 2, "
                "\"addr\": 9}, \"value\": [1, 2, 3]}}")
        << QList<int>{5} << "1280:1,2,3" << QStringList() << 1;
    QTest::newRow("import flag")
        << file("\"0x08\": {\"0x0800\": {\"config\": {\"import\": false}, \"value\": [1]},"
                "           \"0x0801\": {\"config\": {}, \"value\": [2]},"
                "           \"0x0802\": {\"config\": {\"import\": 1}, \"value\": [3]},"
                "           \"0x0803\": {\"config\": {\"import\": \"true\"}, \"value\": [4]},"
                "           \"0x0804\": {" + cfg + ", \"value\": [5]}}")
        << QList<int>{8} << "2052:5" << QStringList() << 1;
    QTest::newRow("malformed entries listed in file order")
        << file("\"0x08\": {\"0x08zz\": {" + cfg + ", \"value\": [1]},"
                "           \"0x0801\": {" + cfg + "},"
                "           \"0x0802\": {\"value\": [3]},"
                "           \"0x0803\": {\"config\": 7, \"value\": [4]},"
                "           \"0x0804\": {" + cfg + ", \"value\": [5]},"
                "           \"0xnope\": 12}")
        << QList<int>{8} << "2052:5"
        << QStringList{"Invalid value for register: 0x0801",
                       "Invalid config for register: 0x0802",
                       "Invalid config for register: 0x0803",
                       "Invalid address format: 0x08zz",
                       "Invalid address format: 0xnope"}
        << 1;
    QTest::newRow("values that are not words")
        << file("\"0x05\": {\"0x0500\": {" + cfg + ", \"value\": []},"
                "           \"0x0502\": {" + cfg + ", \"value\": 5},"
                "           \"0x0504\": {" + cfg + ", \"value\": [1, \"x\"]},"
                "           \"0x0506\": {" + cfg + ", \"value\": [1.5]},"
                "           \"0x0508\": {" + cfg + ", \"value\": [null]},"
                "           \"0x050A\": {" + cfg + ", \"value\": [1e300]},"
                "           \"0x050C\": {" + cfg + ", \"value\": [[1]]},"
                "           \"0x0521\": {" + cfg + ", \"value\": [7]}}")
        << QList<int>{5} << "1313:7"
        << QStringList{"Invalid value for register: 0x0500",
                       "Invalid value for register: 0x0502",
                       "Invalid value for register: 0x0504",
                       "Invalid value for register: 0x0506",
                       "Invalid value for register: 0x0508",
                       "Invalid value for register: 0x050A",
                       "Invalid value for register: 0x050C"}
        << 1;

    QByteArray many = "[";
    for (int i = 0; i < 124; ++i)
        many += (i ? ",1" : "1");
    many += "]";
    QByteArray most = "[";
    for (int i = 0; i < 123; ++i)
        most += (i ? ",2" : "2");
    most += "]";
    QStringList mostWords;
    for (int i = 0; i < 123; ++i)
        mostWords << "2";
    QTest::newRow("request size")
        << file("\"0x02\": {\"0x0200\": {" + cfg + ", \"value\": " + many + "},"
                "           \"0x0280\": {" + cfg + ", \"value\": " + most + "}}")
        << QList<int>{2} << "640:" + mostWords.join(',')
        << QStringList{"Invalid value for register: 0x0200"} << 1;
    QTest::newRow("outside the image or the region")
        << file("\"0x0B\": {\"0x0BFF\": {" + cfg + ", \"value\": [1, 2]},"
                "           \"0x0BFE\": {" + cfg + ", \"value\": [1, 2]},"
                "           \"0x7FFFFFFF\": {" + cfg + ", \"value\": [1]},"
                "           \"0x0400\": {" + cfg + ", \"value\": [1]},"
                "           \"0x0AFF\": {" + cfg + ", \"value\": [1, 2]}}")
        << QList<int>{11} << "3070:1,2"
        << QStringList{"Register outside its region: 0x0400",
                       "Register outside its region: 0x0AFF",
                       "Register out of range: 0x0BFF",
                       "Register out of range: 0x7FFFFFFF"}
        << 1;
    // Limits as the device documentation lists them: speed max 1..10000, current max
    // 1..2000, encoder types 0..2, zero offsets -1000000..1000000.
    QTest::newRow("values outside the valid range or codes")
        << file("\"0x05\": {\"0x0521\": {" + cfg + ", \"value\": [0]},"
                "           \"0x0533\": {" + cfg + ", \"value\": [2001]},"
                "           \"0x0534\": {" + cfg + ", \"value\": [2000]},"
                "           \"0x0516\": {" + cfg + ", \"value\": [3]}},"
                "\"0x09\": {\"0x090C\": {" + cfg + ", \"value\": [15, 16961]},"
                "           \"0x0910\": {" + cfg + ", \"value\": [15, 16960]}}")
        << QList<int>{5, 9} << "1332:2000;2320:15,16960"
        << QStringList{"Value refused for register 0x0516: Enco Type (3 is not one of 0, 1, 2)",
                       "Value refused for register 0x0521: Motor Spd Max "
                       "(0 is outside 1 to 10000)",
                       "Value refused for register 0x0533: Motor Cur Max "
                       "(2001 is outside 1 to 2000)",
                       "Value refused for register 0x090C: Zero Fwd Offset "
                       "(1000001 is outside -1000000 to 1000000)"}
        << 2;
    QTest::newRow("regions that files never carry")
        << file("\"0x04\": {\"0x0400\": {" + cfg + ", \"value\": [1]}},"
                "\"0x00\": {\"0x0000\": {" + cfg + ", \"value\": [1]}},"
                "\"0x0C\": {\"0x0C00\": {" + cfg + ", \"value\": [1]}},"
                "\"0x05\": {\"0x0500\": {" + cfg + ", \"value\": [9]}}")
        << QList<int>{0, 4, 5, 12} << "1280:9"
        << QStringList{"Region cannot be imported: 0x00", "Region cannot be imported: 0x04",
                       "Region cannot be imported: 0x0C"}
        << 1;
    QTest::newRow("region not chosen or not parsed")
        << file("\"0x05\": {\"0x0500\": {" + cfg + ", \"value\": [9]}},"
                "\"five\": {\"0x0500\": {" + cfg + ", \"value\": [9]}}")
        << QList<int>{6} << "" << QStringList() << 0;
    QTest::newRow("region of the wrong shape")
        << file("\"0x05\": [1, 2], \"0x06\": 3")
        << QList<int>{5, 6} << "" << QStringList() << 2;
}

void TestConfigDocument::plan()
{
    QFETCH(QByteArray, json);
    QFETCH(QList<int>, chosen);
    const QJsonObject doc = parsed(json);
    QVERIFY(!doc.isEmpty());
    const ConfigImportPlan p = ConfigDocument::plan(doc, chosen);
    QTEST(describe(p), "writes");
    QTEST(p.errors, "errors");
    QTEST(p.regionCount, "regionCount");
    for (const ConfigWrite &w : p.writes) {
        QVERIFY(w.address >= 0);
        QVERIFY(w.address + w.values.size() <= RegisterMap::RegisterCount);
        QVERIFY(!w.values.isEmpty() && w.values.size() <= RegisterMap::MaxWriteCount);
    }
}

void TestConfigDocument::planProgressIndexes()
{
    const QByteArray json =
        "{\"registers\": {"
        "\"0x08\": {\"0x0800\": {\"config\": {\"import\": true}, \"value\": [1]},"
        "           \"0x0801\": {\"config\": {\"import\": false}, \"value\": [1]},"
        "           \"0x0802\": {\"config\": {\"import\": true}, \"value\": [1]}},"
        "\"0x0A\": {\"0x0A00\": {\"config\": {\"import\": true}, \"value\": [1]}}}}";
    const ConfigImportPlan p = ConfigDocument::plan(parsed(json), {8, 10});
    QCOMPARE(p.writes.size(), 3);
    QCOMPARE(p.regionCount, 2);
    QCOMPARE(p.writes[0].regionKey, QString("0x08"));
    QCOMPARE(p.writes[0].entryKey, QString("0x0800"));
    QCOMPARE(p.writes[0].entryIndex, 0);
    QCOMPARE(p.writes[1].entryIndex, 2);
    QCOMPARE(p.writes[1].entryCount, 3);
    QCOMPARE(p.writes[1].regionIndex, 0);
    QCOMPARE(p.writes[2].regionKey, QString("0x0A"));
    QCOMPARE(p.writes[2].regionIndex, 1);
    QCOMPARE(p.writes[2].entryCount, 1);
    QCOMPARE(p.valueCount(), 3);
}

void TestConfigDocument::planOfOwnExportIsExact()
{
    const auto image = validImage();
    const QJsonObject doc =
        ConfigDocument::build(image.get(), AllFileRegions, QDateTime::currentDateTime());
    QJsonObject reread;
    QString error;
    QVERIFY(ConfigDocument::parse(ConfigDocument::toJson(doc), &reread, &error));
    QList<int> present;
    QVERIFY(ConfigDocument::regionsPresent(reread, &present, &error));
    QCOMPARE(present, AllFileRegions);

    const ConfigImportPlan p = ConfigDocument::plan(reread, AllFileRegions);
    QVERIFY(p.errors.isEmpty());
    QCOMPARE(p.valueCount(), ConfigDocument::valueCount(doc));
    int configured = 0;
    for (int r : AllFileRegions)
        configured += int(RegisterMap::regionRegisters(r).size());
    QCOMPARE(p.writes.size(), configured);
    for (const ConfigWrite &w : p.writes) {
        for (int i = 0; i < w.values.size(); ++i)
            QCOMPARE(w.values[i], image->registerValue(w.address + i));
    }
}

QTEST_GUILESS_MAIN(TestConfigDocument)
#include "tst_configdocument.moc"
