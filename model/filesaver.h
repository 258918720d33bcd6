#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// Saves a whole file in one step: the data is written beside the target and renamed
// over it at the end, so a full disk or a crash never leaves half a file where a good
// one was. A target that exists but is not a regular file (a device node, a FIFO, a
// folder, or a link to one of them) is refused and left as it is: renaming over it
// would replace a serial port or /dev/null with a plain file. A link to a regular
// file is followed, so the file it points to is replaced and the link stays.
class FileSaver
{
    Q_DECLARE_TR_FUNCTIONS(FileSaver)

public:
    // Why `path` must not be saved to, or an empty string when it may be.
    static QString refusal(const QString &path);
    // Checks, without changing anything, that `path` can be saved to: not refused, and
    // the file beside it can be created. False with the reason otherwise.
    static bool canSave(const QString &path, QString *error);
    // Writes `data` to `path` as described above; false with the reason otherwise.
    static bool save(const QString &path, const QByteArray &data, QString *error);
};
