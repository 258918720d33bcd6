#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;

// The administrator password prompt: the window's sign-in and the administrator
// commands of the system tab ask through this one box. The password lives (hashed) in
// the program's settings file; the first prompt asks for a new one twice.
class PasswordPrompt
{
    Q_DECLARE_TR_FUNCTIONS(PasswordPrompt)

public:
    struct Texts
    {
        int icon = 0; // a FramelessMessageBox icon
        QString title;
        QString text;
        QString informative;
        // The title of the box that reports a wrong password.
        QString failedTitle;
    };

    PasswordPrompt() = delete;

    // True when the password was given correctly. A wrong password is reported in a
    // box of its own, only to be acknowledged; a cancelled prompt is silent.
    static bool ask(QWidget *parent, const Texts &texts);
};
