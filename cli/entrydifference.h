#pragma once

#include "model/configimportplan.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVector>

class TarvikDataModel;

// A planned entry of a configuration file whose words on the device differ from the
// file's. Dry run, import verification and diff all compare the entries an import writes.
struct EntryDifference
{
    ConfigWrite write;
    QVector<quint16> device;
    QVector<quint16> file;

    // The register's name, or the file's entry key where no register starts there.
    QString name() const;
    QJsonObject toJson() const;

    static QVector<quint16> wordsOf(const ConfigWrite &write);
    static QList<EntryDifference> differing(const ConfigImportPlan &plan,
                                            const TarvikDataModel &image);
};
