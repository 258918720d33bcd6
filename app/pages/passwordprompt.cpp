#include "passwordprompt.h"

#include "shell/settingsstore.h"
#include "velura/framelessmessagebox.h"
#include "velura/passwordstore.h"

bool PasswordPrompt::ask(QWidget *parent, const Texts &texts)
{
    PasswordStore store(SettingsStore::instance()->settings());
    FramelessMessageBox prompt(parent);
    prompt.setPasswordStore(&store);
    prompt.setEncryptionMode(true);
    prompt.setIcon(texts.icon);
    prompt.setWindowTitle(texts.title);
    if (!texts.text.isEmpty())
        prompt.setText(texts.text);
    prompt.setInformativeText(texts.informative);
    const int result = prompt.exec();
    if (result == FramelessMessageBox::ResultCode_Confirmed)
        return true;
    if (result == FramelessMessageBox::ResultCode_WrongPassword) {
        FramelessMessageBox failed(parent);
        failed.setIcon(FramelessMessageBox::Critical);
        failed.setWindowTitle(texts.failedTitle);
        failed.setText(tr("Password Error"));
        failed.setInformativeText(tr("Please try again!"));
        // Only to be acknowledged: there is nothing to cancel.
        failed.btnCancel()->hide();
        failed.exec();
    }
    return false;
}
