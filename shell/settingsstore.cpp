#include "settingsstore.h"

#include "datalocation.h"
#include "languagetable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QUuid>

namespace {

const QString GroupSettings = QStringLiteral("AppSettings");
const QString GroupWindow = QStringLiteral("AppWindow");
const QString KeyLanguage = QStringLiteral("Language");
const QString KeyBootAnimation = QStringLiteral("BootAnimationFlag");
const QString KeyChangesNeedSignIn = QStringLiteral("ChangesNeedSignIn");
const QString KeyRuntimeMode = QStringLiteral("RuntimeMode");
const QString KeyTheme = QStringLiteral("Theme");

SettingsStore *s_instance = nullptr;

// A value in Qt's serialised-variant form ("@Variant(...)") is decoded with the sizes it
// claims: a damaged or hostile settings file can make the program reserve gigabytes and
// fail at start. The program never writes values in that form (numbers and texts are
// plain, byte arrays are "@ByteArray(...)"), so such lines are dropped before the file is
// read, and the defaults apply to their keys.
void dropSerialisedVariants(const QString &fileName)
{
    QFile file(fileName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray text = file.readAll();
    file.close();
    if (!text.contains("@Variant("))
        return;
    QByteArray kept;
    bool dropped = false;
    for (const QByteArray &line : text.split('\n')) {
        const int eq = line.indexOf('=');
        if (eq > 0 && line.mid(eq + 1).trimmed().startsWith("@Variant(")) {
            dropped = true;
            continue;
        }
        kept += line + '\n';
    }
    kept.chop(1);
    if (!dropped)
        return;
    QSaveFile out(fileName);
    if (out.open(QIODevice::WriteOnly) && out.write(kept) == kept.size())
        out.commit();
    else
        out.cancelWriting();
}

} // namespace

SettingsStore *SettingsStore::instance()
{
    if (!s_instance)
        new SettingsStore(); // registers itself as the instance
    return s_instance;
}

QString SettingsStore::defaultPath()
{
    return DataLocation::current().filePath(QString::fromLatin1(DefaultFileName));
}

SettingsStore::SettingsStore(const QString &fileName)
    : m_settings((dropSerialisedVariants(fileName),
                  new QSettings(fileName, QSettings::IniFormat)))
{
    if (!s_instance)
        s_instance = this;
}

SettingsStore::~SettingsStore()
{
    if (s_instance == this)
        s_instance = nullptr;
    delete m_settings;
}

QSettings *SettingsStore::settings() const
{
    return m_settings;
}

bool SettingsStore::isWritable() const
{
    if (!m_settings->isWritable())
        return false;
    m_settings->sync();
    if (m_settings->status() == QSettings::AccessError)
        return false;

    const QFileInfo info(m_settings->fileName());
    // An existing file must accept writes; opening it for appending changes nothing.
    if (info.exists()) {
        QFile file(info.absoluteFilePath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
    }
    // Saving replaces the file through a new one in the same folder.
    const QString probePath = info.absoluteDir().filePath(
        QStringLiteral(".settings-probe-%1").arg(
            QUuid::createUuid().toString(QUuid::WithoutBraces)));
    QFile probe(probePath);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const bool written = probe.write("0", 1) == 1 && probe.flush();
    probe.close();
    probe.remove();
    return written;
}

QVariant SettingsStore::valueOrDefault(const QString &group, const QString &key,
                                       const QVariant &defaultValue) const
{
    const QString fullKey = group + QLatin1Char('/') + key;
    if (m_settings->contains(fullKey))
        return m_settings->value(fullKey);
    store(group, key, defaultValue);
    return defaultValue;
}

void SettingsStore::store(const QString &group, const QString &key,
                          const QVariant &value) const
{
    m_settings->beginGroup(group);
    m_settings->setValue(key, value);
    m_settings->endGroup();
    // The store lives until the process ends and is never destroyed, so nothing
    // else would save the change before exit.
    m_settings->sync();
}

int SettingsStore::language() const
{
    const QVariant code = valueOrDefault(GroupSettings, KeyLanguage,
                                         LanguageTable::code(LanguageTable::DefaultIndex));
    return LanguageTable::index(code.toString());
}

bool SettingsStore::hasLanguage() const
{
    return m_settings->contains(GroupSettings + QLatin1Char('/') + KeyLanguage);
}

void SettingsStore::setLanguage(int index)
{
    store(GroupSettings, KeyLanguage, LanguageTable::code(index));
}

bool SettingsStore::bootAnimationFlag() const
{
    return valueOrDefault(GroupSettings, KeyBootAnimation, 1).toInt() != 0;
}

void SettingsStore::setBootAnimationFlag(bool flag)
{
    store(GroupSettings, KeyBootAnimation, flag ? 1 : 0);
}

bool SettingsStore::changesNeedSignIn() const
{
    return valueOrDefault(GroupSettings, KeyChangesNeedSignIn, 0).toInt() != 0;
}

void SettingsStore::setChangesNeedSignIn(bool flag)
{
    store(GroupSettings, KeyChangesNeedSignIn, flag ? 1 : 0);
}

int SettingsStore::runtimeMode() const
{
    return valueOrDefault(GroupSettings, KeyRuntimeMode, 0).toInt();
}

int SettingsStore::theme() const
{
    return valueOrDefault(GroupWindow, KeyTheme, 0).toInt();
}

void SettingsStore::setTheme(int theme)
{
    store(GroupWindow, KeyTheme, theme);
}
