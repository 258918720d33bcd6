#pragma once

#include "batchtarget.h"

#include <QList>
#include <QString>

// The targets file of a batch: one target per line, written as the connection options
// of a single command ("--tcp 10.0.0.5:502 --id 3", "--rtu /dev/ttyUSB0 --id 1-8");
// '#' starts a comment; an id range or list stands for one device per id.
class BatchTargetFile
{
public:
    BatchTargetFile() = delete;

    // Every device of the file in file order; false with "FILE:LINE: cause" when a line
    // is not a valid connection or the file cannot be read.
    static bool read(const QString &path, QList<BatchTarget> *targets, QString *error);
};
