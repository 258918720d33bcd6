// Arbitrary settings files against the values read back from them.
//
// Input layout: byte 0 picks a language index and byte 1 a theme to store after the
// reads (both as signed bytes, so out-of-range values come up); the rest is the file's
// text. Whatever the file holds, the language read back must name a catalogue, a second
// store on the same file must read what the first one read (the defaults written for
// missing keys included), and values stored afterwards must read back as stored.
#include "shell/languagetable.h"
#include "shell/settingsstore.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

struct Values
{
    int language;
    bool bootAnimation;
    int runtimeMode;
    int theme;

    bool operator==(const Values &o) const
    {
        return language == o.language && bootAnimation == o.bootAnimation
            && runtimeMode == o.runtimeMode && theme == o.theme;
    }
};

Values readAll(const SettingsStore &store)
{
    Values v{store.language(), store.bootAnimationFlag(), store.runtimeMode(), store.theme()};
    require(v.language >= 0 && v.language < LanguageTable::count());
    require(!LanguageTable::code(v.language).isEmpty());
    require(LanguageTable::index(LanguageTable::code(v.language)) == v.language);
    return v;
}

QTemporaryDir *folder()
{
    // Every save ends in fsync; in memory that costs nothing, on a disk it would make
    // each run wait for the disk.
    // Removed again when the fuzzer exits.
    static QTemporaryDir dir(QFile::exists(QStringLiteral("/dev/shm"))
                                 ? QStringLiteral("/dev/shm/fuzz-settings-XXXXXX")
                                 : QString());
    return &dir;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication *app = new QCoreApplication(*argc, *argv);
    (void)app;
    require(folder()->isValid());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int language = static_cast<int8_t>(data[0]);
    const int theme = static_cast<int8_t>(data[1]);
    const QString path = folder()->filePath(QStringLiteral("Settings.ini"));
    {
        QFile file(path);
        require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const qint64 n = qint64(size - 2);
        require(file.write(reinterpret_cast<const char *>(data + 2), n) == n);
    }

    Values first{};
    {
        SettingsStore store(path);
        first = readAll(store);
    }
    {
        SettingsStore store(path);
        require(readAll(store) == first);

        store.setLanguage(language);
        store.setTheme(theme);
        store.setBootAnimationFlag(!first.bootAnimation);
        const bool known = language >= 0 && language < LanguageTable::count();
        require(store.language() == (known ? language : LanguageTable::DefaultIndex));
        require(store.theme() == theme);
        require(store.bootAnimationFlag() == !first.bootAnimation);
    }
    {
        // What was stored survives a new store on the same file.
        SettingsStore store(path);
        const Values again = readAll(store);
        require(again.theme == theme);
        require(again.bootAnimation == !first.bootAnimation);
        require(again.runtimeMode == first.runtimeMode);
    }
    return 0;
}
