#pragma once

#include <QString>

// The folder a file dialog last used, per kind of file, kept in the settings file so
// that the next dialog (also after a restart) opens there instead of in the working
// directory.
class RecentFolder
{
public:
    // The remembered folder of `kind`, or the working directory (where the program
    // keeps its files) when there is none or it no longer exists.
    static QString folder(const QString &kind);
    // Remembers the folder of `path` (a file chosen in a dialog); an empty path, from a
    // cancelled dialog, changes nothing.
    static void remember(const QString &kind, const QString &path);
};
