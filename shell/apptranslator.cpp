#include "apptranslator.h"

#include "languagetable.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

AppTranslator *s_instance = nullptr;

// Every load starts by discarding the translator's contents; loading nothing
// therefore leaves it empty, so the previous language's texts do not linger.
void clear(QTranslator *translator)
{
    (void)translator->load(nullptr, 0);
}

// Loads one catalogue. The file is checked first because QTranslator::load()
// falls back to shorter names ("zh_CN", "zh") and could pick up an unrelated file.
void loadCatalogue(QTranslator *translator, const QString &path)
{
    if (!QFile::exists(path) || !translator->load(path))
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

QString AppTranslator::cataloguePath(const QString &code, const QString &module)
{
    return QStringLiteral(":/translations/Resource/translations/%1_%2.qm").arg(code, module);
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

    loadCatalogue(m_program, cataloguePath(code, QStringLiteral("TarvikController")));
    loadCatalogue(m_widgetLibrary, cataloguePath(code, QStringLiteral("velura")));
    loadCatalogue(m_communicationLibrary, cataloguePath(code, QStringLiteral("corvane")));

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
