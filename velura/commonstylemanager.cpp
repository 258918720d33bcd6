#include "commonstylemanager.h"

#include <QFile>

namespace {

QString readSheet(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

QString CommonStyleManager::getStyleSheet(Velura::CommonStyleTheme theme)
{
    return getStyleSheet(static_cast<int>(theme));
}

QString CommonStyleManager::getStyleSheet(int theme)
{
    // Read once per theme: the sheets are a few kilobytes and every theme switch
    // asks for them again.
    static const QString light = readSheet(QStringLiteral(":/velura/qss/light.qss"));
    static const QString dark = readSheet(QStringLiteral(":/velura/qss/dark.qss"));
    return theme == Velura::CommonStyleTheme_Light ? light : dark;
}
