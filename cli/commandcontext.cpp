#include "commandcontext.h"

#include "cliformat.h"
#include "comm/linestatistics.h"
#include "devicelink.h"
#include "model/configdocument.h"
#include "model/deviceidlist.h"
#include "model/registermap.h"
#include "model/tarvikdatamodel.h"
#include "registertext.h"
#include "shell/historystore.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cstdio>

namespace {

bool isFileRegion(int number)
{
    const std::optional<RegionInfo> info = RegisterMap::region(number);
    return info && info->inConfigFiles;
}

} // namespace

CommandContext::CommandContext(const QCommandLineParser &parser) : m_parser(parser) {}

CommandContext::~CommandContext()
{
    // What the command recorded while the plant's server was away gets one more try.
    if (m_history && m_history->pendingCount() > 0)
        m_history->forwardPending();
}

QString CommandContext::historyDatabase() const
{
    if (m_parser.isSet(QStringLiteral("history-db")))
        return m_parser.value(QStringLiteral("history-db"));
    return qEnvironmentVariable("TARVIK_HISTORY_DB");
}

HistoryStore *CommandContext::history(int *exitCode)
{
    if (m_sharedHistory)
        return m_sharedHistory;
    if (m_history)
        return m_history.get();
    const QString given = historyDatabase();
    if (!given.trimmed().isEmpty() && !HistoryDatabaseUrl::parse(given).isValid()) {
        *exitCode = fail(ExitUsage, QStringLiteral("--history-db: %1")
                                        .arg(HistoryDatabaseUrl::parse(given).error()));
        return nullptr;
    }
    auto store = std::make_unique<HistoryStore>(HistoryStore::defaultLocalPath(), given);
    if (!store->open()) {
        *exitCode = fail(ExitUsage, store->lastError());
        return nullptr;
    }
    m_history = std::move(store);
    return m_history.get();
}

QString CommandContext::writesRefused() const
{
    if (!m_sharedRefusal.isEmpty())
        return m_sharedRefusal;
    if (m_parser.isSet(QStringLiteral("read-only")))
        return QStringLiteral("this station is read-only (--read-only)");
    if (qEnvironmentVariable("TARVIKCTL_READ_ONLY").trimmed() == QLatin1String("1"))
        return QStringLiteral("this station is read-only (TARVIKCTL_READ_ONLY=1)");
    return QString();
}

bool CommandContext::prepareWrites(const QString &path, int *exitCode)
{
    HistoryStore *store = history(exitCode);
    if (!store)
        return false;
    m_link.journal = store;
    m_link.writePath = m_sharedHistory ? QStringLiteral("batch") : path;
    m_link.writesRefused = writesRefused();
    return true;
}

void CommandContext::recordRefusal(int addr, const QVector<quint16> &words,
                                   const QString &reason)
{
    if (!m_link.journal)
        return;
    DeviceLink link(m_link);
    link.recordRefusal(addr, words, reason);
}

void CommandContext::shareHistory(HistoryStore *store, const QString &writesRefused)
{
    m_sharedHistory = store;
    m_sharedRefusal = writesRefused;
}

bool CommandContext::isSet(const QString &option) const
{
    return m_parser.isSet(option);
}

QString CommandContext::value(const QString &option) const
{
    return m_parser.value(option);
}

int CommandContext::fail(ExitCode code, const QString &message, QJsonObject extra)
{
    if (!m_captured)
        std::fprintf(stderr, "tarvikctl: %s\n", qPrintable(message));
    if (m_json) {
        extra.insert("ok", false);
        extra.insert("error", message);
        extra.insert("exit_code", int(code));
        if (!m_command.isEmpty())
            extra.insert("command", m_command);
        printJson(extra);
    }
    return code;
}

void CommandContext::warn(const QString &message)
{
    if (m_captured)
        m_warnings << message;
    else
        std::fprintf(stderr, "tarvikctl: %s\n", qPrintable(message));
}

void CommandContext::printJson(const QJsonObject &object)
{
    if (m_captured) {
        m_result = object;
        return;
    }
    QJsonObject out = object;
    if (m_lineReport)
        out.insert("line", CliFormat::lineJson(DeviceLink::statistics()->snapshot()));
    std::fputs(QJsonDocument(out).toJson(QJsonDocument::Indented).constData(), stdout);
    std::fflush(stdout);
}

bool CommandContext::idRange(int *first, int *last, int *exitCode)
{
    DeviceIdList::Range range{DeviceIdList::FirstId, DeviceIdList::LastId};
    if (isSet(QStringLiteral("ids"))) {
        const std::optional<DeviceIdList::Range> given =
            DeviceIdList::parseRange(value(QStringLiteral("ids")));
        if (!given) {
            *exitCode = fail(ExitUsage, QStringLiteral("--ids expects A-B within 1-247"));
            return false;
        }
        range = *given;
    }
    *first = range.first;
    *last = range.last;
    return true;
}

void CommandContext::print(const QString &line) const
{
    if (!m_json && !m_captured)
        std::printf("%s\n", qPrintable(line));
}

bool CommandContext::openLink(DeviceLink *link, int *exitCode)
{
    if (link->open())
        return true;
    *exitCode = fail(link->failureCode(), link->failure());
    return false;
}

bool CommandContext::readRegions(DeviceLink *link, const QList<int> &regions,
                                 TarvikDataModel *image)
{
    for (const QPair<int, int> &read : RegisterMap::imageReads(regions)) {
        QVector<quint16> words;
        if (!link->read(read.first, read.second, &words))
            return false;
        image->setRegisters(read.first, int(words.size()), words.constData());
    }
    return true;
}

QList<int> CommandContext::fileRegions()
{
    QList<int> out;
    for (const RegionInfo &r : RegisterMap::regions())
        if (r.inConfigFiles)
            out << r.number;
    return out;
}

bool CommandContext::parseRegions(const QString &text, QList<int> *regions, QString *error)
{
    regions->clear();
    if (text.trimmed().compare(QLatin1String("all"), Qt::CaseInsensitive) == 0) {
        *regions = fileRegions();
        return true;
    }
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const std::optional<int> n = RegisterText::parseNumber(part, 0, 0xFF);
        if (!n || !isFileRegion(*n)) {
            *error = QStringLiteral("'%1' is not a region of configuration files "
                                    "(0x01..0x0B without 0x04)").arg(part.trimmed());
            return false;
        }
        if (!regions->contains(*n))
            regions->append(*n);
    }
    if (regions->isEmpty()) {
        *error = QStringLiteral("--regions expects a list such as 0x05,0x07");
        return false;
    }
    std::sort(regions->begin(), regions->end());
    return true;
}

QList<int> CommandContext::touchedRegions(const ConfigImportPlan &plan)
{
    QList<int> touched;
    for (const ConfigWrite &w : plan.writes)
        if (!touched.contains(w.address / RegisterMap::RegionSize))
            touched << w.address / RegisterMap::RegionSize;
    return touched;
}

bool CommandContext::checkPlan(const ConfigImportPlan &plan, QJsonObject *result,
                               bool refusedCounted)
{
    QStringList skipped = plan.errors;
    if (!refusedCounted) {
        for (int i = 0; i < plan.refused.size(); ++i)
            skipped.removeAll(ConfigDocument::refusedEntryText(plan.refused.at(i).entryKey,
                                                               plan.refusedReasons.value(i)));
    }
    for (const QString &key : plan.notImported)
        skipped << QStringLiteral("not marked for import: %1").arg(key);
    for (const QString &e : skipped)
        warn(QStringLiteral("skipped: ") + e);
    result->insert("skipped", QJsonArray::fromStringList(skipped));
    return !plan.writes.isEmpty();
}

bool CommandContext::checkDeviceType(const QJsonObject &document, const QString &path,
                                     int *exitCode)
{
    const QString foreign = ConfigDocument::foreignDeviceType(document);
    if (foreign.isEmpty() || isSet(QStringLiteral("force")))
        return true;
    *exitCode = fail(ExitUsage, QStringLiteral("%1: the file is for device type \"%2\", "
                                               "not \"%3\"; nothing was written "
                                               "(--force writes it anyway)")
                                    .arg(path, foreign, ConfigDocument::deviceType()));
    return false;
}

bool CommandContext::applyImportRules(const QJsonObject &document, const QString &path,
                                      ConfigImportPlan *plan, int *exitCode)
{
    if (!checkDeviceType(document, path, exitCode))
        return false;
    if (isSet(QStringLiteral("force")) && !plan->refused.isEmpty()) {
        for (int i = 0; i < plan->refused.size(); ++i) {
            const ConfigWrite &w = plan->refused.at(i);
            plan->errors.removeAll(
                ConfigDocument::refusedEntryText(w.entryKey, plan->refusedReasons.value(i)));
            warn(QStringLiteral("writing %1 although the register table refuses it (%2)")
                     .arg(w.entryKey, plan->refusedReasons.value(i)));
        }
        plan->writes += plan->refused;
        std::stable_sort(plan->writes.begin(), plan->writes.end(),
                         [](const ConfigWrite &a, const ConfigWrite &b) {
                             return a.regionIndex != b.regionIndex
                                        ? a.regionIndex < b.regionIndex
                                        : a.entryIndex < b.entryIndex;
                         });
        plan->refused.clear();
        plan->refusedReasons.clear();
    }
    return true;
}
