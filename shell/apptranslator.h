#pragma once

#include <QObject>
#include <QString>

class QTranslator;

// Owns the translators of the program, of the widget library and of the
// communication library, plus Qt's own texts for the standard dialogs, and
// tells every window when the language has changed.
class AppTranslator : public QObject
{
    Q_OBJECT

public:
    // The first translator object constructed; one is created on first use.
    static AppTranslator *instance();

    AppTranslator();
    ~AppTranslator() override;

    // Loads and installs the catalogues of the language `index` (see
    // LanguageTable), then emits languageChanged(). A catalogue that cannot be
    // loaded leaves its translator empty, so those texts show in English.
    void load(int index);

    // Index of the language most recently loaded; the default before any load.
    int currentIndex() const;

    // Resource path of the catalogue of `module` ("TarvikController", "velura",
    // "corvane") in the language `code`; the libraries embed theirs at the same place.
    static QString cataloguePath(const QString &code, const QString &module);

signals:
    void languageChanged();

private:
    QTranslator *m_program;
    QTranslator *m_widgetLibrary;
    QTranslator *m_communicationLibrary;
    QTranslator *m_qtBase;
    int m_index;
};
