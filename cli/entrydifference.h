#pragma once

#include "model/configimportplan.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVector>

class TarvikDataModel;

// An entry of a configuration file beside the device's words at its address. Dry run,
// import verification and diff compare the entries an import writes; diff also compares
// the entries whose values the register table refuses, and names why.
struct EntryDifference
{
    ConfigWrite write;
    QVector<quint16> device;
    QVector<quint16> file;
    // Why the register table refuses the file's or the device's words; empty when it
    // takes them.
    QString fileRefusal;
    QString deviceRefusal;

    bool differs() const { return device != file; }
    bool refused() const { return !fileRefusal.isEmpty() || !deviceRefusal.isEmpty(); }
    // The register's name, or the file's entry key where no register starts there.
    QString name() const;
    QJsonObject toJson() const;
    // "device 8231 (refused: ...), file 8232" as diff prints an entry.
    QString text() const;

    static QVector<quint16> wordsOf(const ConfigWrite &write);
    // The planned writes whose words differ on the device.
    static QList<EntryDifference> differing(const ConfigImportPlan &plan,
                                            const TarvikDataModel &image);
    // Every entry of the plan, refused ones included, in file order, with the table's
    // verdict on both sides.
    static QList<EntryDifference> compared(const ConfigImportPlan &plan,
                                           const TarvikDataModel &image);
};
