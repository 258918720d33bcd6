#pragma once

#include <QString>
#include <QVariant>

class QSettings;

// Owner of the program's INI file: "Settings.ini" in the folder the program's data
// location names (the working directory in place; see shell/datalocation.h).
// Every getter writes its default into the file when the key is missing, so a
// fresh installation ends up with a complete file after the first reads.
class SettingsStore
{
public:
    static constexpr const char *DefaultFileName = "Settings.ini";

    // The first store ever constructed; one is created on first use.
    static SettingsStore *instance();

    // The file the program uses unless told another.
    static QString defaultPath();

    explicit SettingsStore(const QString &fileName = defaultPath());
    ~SettingsStore();

    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    QSettings *settings() const;

    // Whether changes can really be saved. QSettings::isWritable() relies on
    // permission bits, which an administrator account ignores, so this also
    // checks the last save and tries to create a file beside the settings file.
    bool isWritable() const;

    int language() const;
    void setLanguage(int index);
    // A language was stored (chosen by the user or at a first start).
    bool hasLanguage() const;
    bool bootAnimationFlag() const;
    void setBootAnimationFlag(bool flag);
    // An administrator's setting: while nobody is signed in, every change to a device
    // is refused (a station where operators watch but change nothing).
    bool changesNeedSignIn() const;
    void setChangesNeedSignIn(bool flag);
    int runtimeMode() const;
    int theme() const;
    void setTheme(int theme);

private:
    QVariant valueOrDefault(const QString &group, const QString &key,
                            const QVariant &defaultValue) const;
    void store(const QString &group, const QString &key, const QVariant &value) const;

    QSettings *m_settings;
};
