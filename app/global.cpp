#include "global.h"

#include "comm/imodbus.h"

Global::Global() = default;

Global::~Global()
{
    delete m_frameBuilder;
}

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

IModbus *Global::frameBuilder()
{
    Global *g = instance();
    if (!g->m_frameBuilder)
        g->m_frameBuilder = new IModbus;
    return g->m_frameBuilder;
}
