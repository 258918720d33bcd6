#include "global.h"

#include "shell/settingsstore.h"

Global::Global() = default;

Global::~Global() = default;

Global *Global::instance()
{
    static Global *global = new Global;
    return global;
}

bool Global::isAdmin()
{
    return instance()->m_admin;
}

void Global::setAdmin(bool flag)
{
    instance()->m_admin = flag;
    emit instance()->adminChanged(flag);
    emit instance()->writePolicyChanged();
}

bool Global::changesNeedSignIn()
{
    return SettingsStore::instance()->changesNeedSignIn();
}

void Global::setChangesNeedSignIn(bool flag)
{
    SettingsStore::instance()->setChangesNeedSignIn(flag);
    emit instance()->writePolicyChanged();
}

QString Global::writesRefused()
{
    if (!changesNeedSignIn() || isAdmin())
        return QString();
    return tr("Changes need sign-in: sign in to change the device");
}

Velura::CommonStyleTheme Global::theme()
{
    return instance()->m_theme;
}

void Global::setTheme(Velura::CommonStyleTheme theme)
{
    instance()->m_theme = theme;
    emit instance()->themeChanged(theme);
}
