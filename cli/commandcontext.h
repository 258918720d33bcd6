#pragma once

#include "exitcode.h"
#include "linksettings.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class DeviceLink;
class HistoryStore;
class QCommandLineParser;
class TarvikDataModel;
struct ConfigImportPlan;

// What a running command knows of its command line, and the way it answers: text on
// stdout, one JSON object with --json, errors and warnings on stderr. A captured context
// (one device of a batch) prints nothing and keeps the JSON result instead.
class CommandContext
{
public:
    explicit CommandContext(const QCommandLineParser &parser);
    ~CommandContext();

    const QString &command() const { return m_command; }
    void setCommand(const QString &command) { m_command = command; }
    const QStringList &positional() const { return m_positional; }
    void setPositional(const QStringList &positional) { m_positional = positional; }
    const LinkSettings &link() const { return m_link; }
    LinkSettings &link() { return m_link; }
    bool json() const { return m_json; }
    void setJson(bool json) { m_json = json; }

    bool isSet(const QString &option) const;
    QString value(const QString &option) const;

    // Keeps results and messages instead of printing them.
    void setCaptured(bool captured) { m_captured = captured; }
    bool captured() const { return m_captured; }
    // The JSON object the command would have printed.
    const QJsonObject &result() const { return m_result; }
    const QStringList &warnings() const { return m_warnings; }

    // Reports a failure (stderr, and the JSON object with --json); returns code.
    int fail(ExitCode code, const QString &message, QJsonObject extra = QJsonObject());
    void warn(const QString &message);
    // With line reporting on (while a command runs), the object gains "line": the
    // requests the command sent and how they fared.
    void printJson(const QJsonObject &object);
    void setLineReport(bool on) { m_lineReport = on; }
    // A line of the text output; nothing with --json.
    void print(const QString &line) const;

    // The ids of --ids A-B, or 1-247 when it is not given; on a malformed range reports
    // it and returns false.
    bool idRange(int *first, int *last, int *exitCode);
    // Opens the link to the device; on failure reports it and returns false.
    bool openLink(DeviceLink *link, int *exitCode);
    // Reads whole regions (or any address blocks) into an image.
    static bool readRegions(DeviceLink *link, const QList<int> &regions, TarvikDataModel *image);
    // "0x05,0x07" or "all" into sorted region numbers of configuration files.
    static bool parseRegions(const QString &text, QList<int> *regions, QString *error);
    static QList<int> fileRegions();
    // Regions that the plan writes to.
    static QList<int> touchedRegions(const ConfigImportPlan &plan);

    // Warns about the skipped entries and lists them in the result; false when the plan
    // has nothing to write. Entries whose values the register table refuses count as
    // skipped unless the caller compares them (diff) or forced them into the writes.
    bool checkPlan(const ConfigImportPlan &plan, QJsonObject *result,
                   bool refusedCounted = true);
    // What an import writes, by its rules: a file made for another device type only with
    // --force (false, with the failure reported in *exitCode, otherwise), and the entries
    // whose values the register table refuses only with --force (then they join the
    // writes in file order).
    bool applyImportRules(const QJsonObject &document, const QString &path,
                          ConfigImportPlan *plan, int *exitCode);
    // The device type part of those rules alone.
    bool checkDeviceType(const QJsonObject &document, const QString &path, int *exitCode);

    // Where the write history is kept: --history-db, else the environment's
    // TARVIK_HISTORY_DB, else empty for this station's own file.
    QString historyDatabase() const;
    // The history store, opened on first use; nullptr after reporting why it cannot be
    // opened (the code in *exitCode).
    HistoryStore *history(int *exitCode);
    // Why this run may not write: --read-only, or TARVIKCTL_READ_ONLY=1 in the
    // environment (or the batch that runs this device says so); empty when it may.
    QString writesRefused() const;
    // Before a command connects for writing: its links record into the history with
    // this write path (a batch's devices keep "batch"), and refuse every write before
    // the wire on a read-only run. False after reporting why the history cannot be
    // opened.
    bool prepareWrites(const QString &path, int *exitCode);
    // A write the command refused itself (the register table's limits), recorded.
    void recordRefusal(int addr, const QVector<quint16> &words, const QString &reason);
    // One device of a batch: records go to the batch's store (not owned, shared by its
    // workers) under the path "batch"; writesRefused is the batch's own.
    void shareHistory(HistoryStore *store, const QString &writesRefused);

private:
    const QCommandLineParser &m_parser;
    std::unique_ptr<HistoryStore> m_history;
    HistoryStore *m_sharedHistory = nullptr;
    QString m_sharedRefusal;
    QString m_command;
    QStringList m_positional;
    LinkSettings m_link;
    bool m_json = false;
    bool m_captured = false;
    bool m_lineReport = false;
    QJsonObject m_result;
    QStringList m_warnings;
};
