#include "apptranslator.h"

#include "languagetable.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

AppTranslator *s_instance = nullptr;

const QString ProgramResourceDir = QStringLiteral(":/translations/Resource/translations/");

QStringList catalogueCandidates(const QString &code, const QString &module,
                                const QString &libraryResourceDir)
{
    const QString fileName = QStringLiteral("%1_%2.qm").arg(code, module);
    QStringList paths{ProgramResourceDir + fileName};
    if (!libraryResourceDir.isEmpty())
        paths << libraryResourceDir + fileName;
    return paths;
}

// Every load starts by discarding the translator's contents; loading nothing
// therefore leaves it empty, so the previous language's texts do not linger.
void clear(QTranslator *translator)
{
    (void)translator->load(nullptr, 0);
}

// Loads the first catalogue that exists. The path is checked first because
// QTranslator::load() falls back to shorter names ("zh_CN", "zh") and could pick
// up an unrelated file; a translator whose load fails is left empty.
void loadFirstExisting(QTranslator *translator, const QStringList &paths)
{
    for (const QString &path : paths) {
        if (QFile::exists(path)) {
            if (translator->load(path))
                return;
        }
    }
    clear(translator);
}

void reinstall(QTranslator *translator)
{
    // Installing prepends to the application's list even when the translator is
    // already there; taking it out first keeps the list from growing with every
    // language switch.
    QCoreApplication::removeTranslator(translator);
    QCoreApplication::installTranslator(translator);
}

} // namespace

AppTranslator *AppTranslator::instance()
{
    if (!s_instance)
        new AppTranslator(); // registers itself as the instance
    return s_instance;
}

AppTranslator::AppTranslator()
    : QObject(nullptr),
      m_program(new QTranslator(this)),
      m_widgetLibrary(new QTranslator(this)),
      m_communicationLibrary(new QTranslator(this)),
      m_qtBase(new QTranslator(this)),
      m_index(LanguageTable::DefaultIndex)
{
    if (!s_instance)
        s_instance = this;
}

AppTranslator::~AppTranslator()
{
    if (s_instance == this)
        s_instance = nullptr;
    if (QCoreApplication::instance()) {
        for (QTranslator *translator :
             {m_program, m_widgetLibrary, m_communicationLibrary, m_qtBase})
            QCoreApplication::removeTranslator(translator);
    }
}

QStringList AppTranslator::programCataloguePaths(const QString &code)
{
    return catalogueCandidates(code, QStringLiteral("TarvikController"), QString());
}

QStringList AppTranslator::widgetLibraryCataloguePaths(const QString &code)
{
    return catalogueCandidates(code, QStringLiteral("velura"),
                               QStringLiteral(":/velura/translations/"));
}

QStringList AppTranslator::communicationLibraryCataloguePaths(const QString &code)
{
    return catalogueCandidates(code, QStringLiteral("corvane"),
                               QStringLiteral(":/corvane/translations/"));
}

void AppTranslator::load(int index)
{
    const QString code = LanguageTable::code(index);
    m_index = LanguageTable::index(code);

    // Qt's own texts (standard buttons and dialogs) come from the system's
    // translation folder; "qtbase_en_GB" falls back to "qtbase_en".
    if (!m_qtBase->load(QStringLiteral("qtbase_") + code,
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        clear(m_qtBase);

    loadFirstExisting(m_program, programCataloguePaths(code));
    loadFirstExisting(m_widgetLibrary, widgetLibraryCataloguePaths(code));
    loadFirstExisting(m_communicationLibrary, communicationLibraryCataloguePaths(code));

    // Installed lowest priority first: each installation is searched before
    // the ones made earlier.
    for (QTranslator *translator :
         {m_qtBase, m_program, m_widgetLibrary, m_communicationLibrary})
        reinstall(translator);

    emit languageChanged();
}

int AppTranslator::currentIndex() const
{
    return m_index;
}
