#include "global.h"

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
