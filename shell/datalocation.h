#pragma once

#include <QString>

// Where the program keeps Settings.ini, its database/ folder and its log/ folder.
//
// A program run from a folder of its own that it can write (a build tree, a copy
// somewhere writable) works in place: Settings.ini and database/ in the working
// directory, log/ beside the executable. An installed copy (the installation's library
// folder lies beside its bin folder) and a program whose folder cannot be written keep
// all three in the user's data folder, ${XDG_DATA_HOME:-~/.local/share}/TarvikController,
// the folder in which the launcher of earlier versions ran the program, so settings and
// database kept there are found again. TARVIK_HOME names another folder for all three,
// wherever the program lies. Widget-free and safe to ask from any thread.
class DataLocation
{
public:
    // The folder below the data folder that the program's files go to.
    static constexpr const char *FolderName = "TarvikController";
    // The environment variable that names the folder instead.
    static constexpr const char *OverrideVariable = "TARVIK_HOME";

    // What the choice rests on; facts() gathers them for a program folder.
    struct Facts
    {
        QString programFolder;
        bool programFolderWritable = false;
        bool installed = false;
        QString homeOverride;   // TARVIK_HOME, empty when unset
        QString userDataFolder; // ${XDG_DATA_HOME:-~/.local/share}
    };

    // The choice itself, nothing but the facts asked.
    static DataLocation choose(const Facts &facts);
    static Facts facts(const QString &programFolder);
    // Whether a file can be created in `folder`, tried by creating one: permission bits
    // say nothing for an administrator, nor for a read-only file system.
    static bool isWritableFolder(const QString &folder);

    // The choice for the running program, made once, when the application object
    // exists; before that, for the working directory and not kept.
    static DataLocation current();

    // Whether the files go to the user's data folder (or TARVIK_HOME), not in place.
    bool inUserFolder() const { return !m_folder.isEmpty(); }
    // That folder, absolute; empty in place.
    QString folder() const { return m_folder; }
    // Where a file or folder kept in the working directory in place goes:
    // `name` itself in place (relative names then follow the working directory),
    // otherwise `name` inside folder().
    QString filePath(const QString &name) const;
    // The folder under which log/ is made.
    QString logRoot() const { return m_logRoot; }

private:
    QString m_folder;
    QString m_logRoot;
};
