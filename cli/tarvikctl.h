#pragma once

#include "exitcode.h"
#include "linksettings.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class DeviceLink;
struct ConfigImportPlan;
class QCommandLineParser;
class TarvikDataModel;

// The command-line tool: parses one command line, runs the command against the device
// and says how it went through the exit code, stdout (text or JSON) and stderr.
class Tarvikctl
{
public:
    Tarvikctl() = default;

    // args without the program name.
    int run(const QStringList &args);

    static QStringList commands();

private:
    bool parse(const QStringList &args, QString *error);
    bool parseConnection(QString *error);
    bool parseRegions(const QString &text, QList<int> *regions, QString *error) const;
    QString helpText(const QString &command) const;

    int scan();
    int info();
    int readRegisters();
    int writeRegisters();
    int exportFile();
    int importFile();
    int diffFile();
    int save();
    int flash();

    // Opens the link to the device; on failure reports it and returns false.
    bool openLink(DeviceLink *link, int *exitCode);
    // Reads whole regions (or any address blocks) into an image.
    bool readRegions(DeviceLink *link, const QList<int> &regions, TarvikDataModel *image);

    // Warns about the skipped entries and lists them in the result; false when the plan
    // has nothing to write.
    bool checkPlan(const ConfigImportPlan &plan, QJsonObject *result) const;
    int fail(ExitCode code, const QString &message, QJsonObject extra = QJsonObject());
    void warn(const QString &message) const;
    void printJson(const QJsonObject &object) const;
    void print(const QString &line) const;

    QString m_command;
    QStringList m_positional;
    QCommandLineParser *m_parser = nullptr;
    LinkSettings m_link;
    bool m_json = false;
};
