#pragma once

#include "model/parameterdifference.h"

#include <QJsonObject>
#include <QString>

// How tarvikctl shows one entry of a comparison (the model's ParameterDifference): the
// file's or backup's words are the other side. Dry run, import verification and diff
// print and report entries this way.
class DifferenceText
{
public:
    DifferenceText() = delete;

    // The register's name, or the file's entry key where no register starts there.
    static QString name(const ParameterDifference &d);
    static QJsonObject toJson(const ParameterDifference &d);
    // "device 8231 (refused: ...), file 8232" as diff prints an entry.
    static QString text(const ParameterDifference &d);
};
