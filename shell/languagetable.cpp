#include "languagetable.h"

#include <QMap>

namespace {

struct Language
{
    QString code;
    QString name;
};

// Ordered by index; searched in that order.
const QMap<int, Language> &table()
{
    static const QMap<int, Language> languages{
        {0, {QStringLiteral("zh_CN"), QStringLiteral("中文")}},
        {1, {QStringLiteral("en_GB"), QStringLiteral("English")}},
    };
    return languages;
}

} // namespace

int LanguageTable::count()
{
    return table().size();
}

QString LanguageTable::code(int index)
{
    const auto it = table().constFind(index);
    return it != table().constEnd() ? it->code : table().value(DefaultIndex).code;
}

int LanguageTable::index(const QString &code)
{
    for (auto it = table().constBegin(); it != table().constEnd(); ++it) {
        if (it->code == code)
            return it.key();
    }
    return DefaultIndex;
}

QString LanguageTable::displayName(int index)
{
    return table().value(index).name;
}
