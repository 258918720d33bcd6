#pragma once

#include "custompushbutton.h"
#include "framelessdialog.h"
#include "velura_global.h"

class QLabel;
class CustomLineEdit;
class PasswordStore;

// A frameless message box with a confirm and a cancel button. exec() gives 0x4000
// for confirm and 0x400000 for cancel, the values of QMessageBox::Yes and
// QMessageBox::Cancel, so callers can compare with either.
//
// In encryption mode the box is a password prompt that checks the administrator
// password itself: 0x4000 when it is right, 0x40000 (QMessageBox::Abort) when it is
// wrong. While no password has been set yet, the prompt asks for a new one twice and
// stores it (0x4000 once stored).
class VELURA_EXPORT FramelessMessageBox : public FramelessDialog
{
    Q_OBJECT

public:
    enum Icon {
        NoIcon = 0,
        Information = 1,
        Warning = 2,
        Critical = 3,
        Question = 4,
    };
    Q_ENUM(Icon)

    enum ResultCode {
        ResultCode_Confirmed = 0x4000,
        ResultCode_WrongPassword = 0x40000,
        ResultCode_Cancelled = 0x400000,
    };
    Q_ENUM(ResultCode)

    explicit FramelessMessageBox(QWidget *parent = nullptr);
    ~FramelessMessageBox() override;

    // Takes the Icon values; plain ints and QMessageBox::Icon values convert.
    void setIcon(int icon);
    int icon() const;

    void setText(const QString &text);
    QString text() const;
    void setInformativeText(const QString &text);
    QString informativeText() const;

    CustomPushButton *btnOk() const;
    CustomPushButton *btnCancel() const;

    void setEncryptionMode(bool enabled);
    bool encryptionMode() const;
    // The store the prompt checks against (not owned). Without one, the prompt
    // uses the program's settings file.
    void setPasswordStore(PasswordStore *store);
    PasswordStore *passwordStore() const;

public slots:
    void reject() override;
    void done(int result) override;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void confirm();
    void updatePasswordFields();
    void showPasswordError(const QString &message);
    void retranslateUi();

    int m_icon = NoIcon;
    bool m_encryptionMode = false;
    bool m_choosingPassword = false;
    PasswordStore *m_store = nullptr;
    PasswordStore *m_ownStore = nullptr;

    QLabel *m_iconLabel = nullptr;
    QLabel *m_textLabel = nullptr;
    QLabel *m_informativeLabel = nullptr;
    QLabel *m_passwordHint = nullptr;
    CustomLineEdit *m_passwordEdit = nullptr;
    CustomLineEdit *m_confirmEdit = nullptr;
    QLabel *m_errorLabel = nullptr;
    CustomPushButton *m_okButton = nullptr;
    CustomPushButton *m_cancelButton = nullptr;
};
