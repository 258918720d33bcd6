#pragma once

#include <QString>

// The UI languages the program offers. The index is what the settings file and
// the language list of the advanced page use; the code names the catalogues.
class LanguageTable
{
public:
    static constexpr int DefaultIndex = 0;

    static int count();
    // Code of an index ("zh_CN", "en_GB"); an index outside the table gives the
    // default language's code so that no caller ever asks for a nameless catalogue.
    static QString code(int index);
    // Index of an exactly matching (case-sensitive) code, the default index otherwise.
    static int index(const QString &code);
    // The language's own name, shown untranslated in the language list.
    static QString displayName(int index);
};
