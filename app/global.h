#pragma once

#include "velura/velura.h"

#include <QObject>

class DeviceSession;

// The two application-wide switches pages react to (administrator mode, theme), and the
// announcement of the window's device session to the pages.
class Global : public QObject
{
    Q_OBJECT

public:
    static Global *instance();

    static bool isAdmin();
    // Store the value and tell every page, also when it did not change.
    static void setAdmin(bool flag);
    static Velura::CommonStyleTheme theme();
    static void setTheme(Velura::CommonStyleTheme theme);
    static void setTheme(int theme) { setTheme(Velura::CommonStyleTheme(theme)); }
    // The administrator's "Changes need sign-in" (kept in the program's settings).
    static bool changesNeedSignIn();
    static void setChangesNeedSignIn(bool flag);
    // Why writes are refused now: "Changes need sign-in" is on and nobody is signed in.
    // Empty while writes are allowed. In the current language.
    static QString writesRefused();

signals:
    void adminChanged(bool flag);
    // The main window made its device session; pages inside it adopt it.
    void sessionRegistered(DeviceSession *session);
    void themeChanged(Velura::CommonStyleTheme theme);
    // Writes became refused or allowed: sign-in, sign-out or the setting changed.
    void writePolicyChanged();

private:
    Global();
    ~Global() override;

    bool m_admin = false;
    Velura::CommonStyleTheme m_theme = Velura::CommonStyleTheme_Dark;
};
