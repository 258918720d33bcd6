#pragma once

#include "configimportplan.h"
#include "parameterdifference.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QStringList>

class ConnectSnapshot;
class TarvikDataModel;

// Compares the device's configuration registers, as the register image holds them,
// with a parameter file or with the values the device had at connection time, and
// turns the differing entries into a parameter file of their own.
class ParameterComparison
{
    Q_DECLARE_TR_FUNCTIONS(ParameterComparison)

public:
    // Every entry of the document's chosen regions that an import would write, with
    // the image's words beside the file's. Entries the import would skip are listed
    // in skipped (malformed ones with the reason).
    static QList<ParameterDifference> withDocument(const QJsonObject &document,
                                                   const QList<int> &regions,
                                                   const TarvikDataModel *image,
                                                   QStringList *skipped = nullptr);
    // The plan's writes (and its refused entries when withRefused is set), in file
    // order, with the image's words beside the file's and the table's verdict on both.
    static QList<ParameterDifference> withPlan(const ConfigImportPlan &plan,
                                               const TarvikDataModel *image, bool withRefused);
    // One planned write as an entry to apply: the file's words, no device words yet.
    static ParameterDifference fromWrite(const ConfigWrite &write);
    // Every configuration entry of the regions that the snapshot holds completely.
    static QList<ParameterDifference> withSnapshot(const ConnectSnapshot &snapshot,
                                                   const QList<int> &regions,
                                                   const TarvikDataModel *image);
    // Only the entries whose words differ.
    static QList<ParameterDifference> differing(const QList<ParameterDifference> &all);
    // A parameter file holding just these entries, with the device's words (or the
    // other side's when deviceSide is false), in the export's format.
    static QJsonObject document(const QList<ParameterDifference> &entries, bool deviceSide,
                                const QDateTime &timestamp);
    // Regions of the configuration files, 0x01..0x0B without 0x04.
    static QList<int> fileRegions();
};
