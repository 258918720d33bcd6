/*
 * Builds a modal box with an icon, two texts and OK and Cancel buttons, which doubles as the
 * administrator password prompt. The labels and fields are all created up front and shown or
 * hidden as the setters and the mode require. In encryption mode updatePasswordFields() asks the
 * store whether a password exists, and the answer decides whether confirm() checks one entry or
 * stores a new one entered twice. OK goes through confirm() and Cancel through reject(), and both
 * close the box through done() with a ResultCode.
 */
#include "framelessmessagebox.h"

#include "customlineedit.h"
#include "custompushbutton.h"
#include "framelesshelper.h"
#include "passwordstore.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Takes an int because setIcon() does. Values outside the four cases, NoIcon among them, give an
// empty path, which setIcon() reads as "show no icon".
QString iconPath(int icon)
{
    switch (icon) {
    case FramelessMessageBox::Information:
        return QStringLiteral(":/velura/icons/msg-information.svg");
    case FramelessMessageBox::Warning:
        return QStringLiteral(":/velura/icons/msg-warning.svg");
    case FramelessMessageBox::Critical:
        return QStringLiteral(":/velura/icons/msg-critical.svg");
    case FramelessMessageBox::Question:
        return QStringLiteral(":/velura/icons/msg-question.svg");
    default:
        return QString();
    }
}

} // namespace

FramelessMessageBox::FramelessMessageBox(QWidget *parent)
    : FramelessDialog(parent)
{
    setObjectName(QStringLiteral("FramelessMessageBox"));
    setModal(true);
    framelessHelper()->setWidgetResizable(false);

    QWidget *content = contentWidget();

    m_iconLabel = new QLabel(content);
    m_iconLabel->setObjectName(QStringLiteral("labelIcon"));
    m_iconLabel->setFixedSize(44, 44);
    // Widgets hidden explicitly stay hidden when the box is shown, and the layout gives them no
    // room, so a part that is not used leaves no gap.
    m_iconLabel->setVisible(false);

    m_textLabel = new QLabel(content);
    m_textLabel->setObjectName(QStringLiteral("labelText"));
    m_textLabel->setWordWrap(true);
    m_textLabel->setVisible(false);
    m_textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_informativeLabel = new QLabel(content);
    m_informativeLabel->setObjectName(QStringLiteral("labelInformativeText"));
    m_informativeLabel->setWordWrap(true);
    m_informativeLabel->setVisible(false);
    m_informativeLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_passwordHint = new QLabel(content);
    m_passwordHint->setObjectName(QStringLiteral("labelPasswordHint"));
    m_passwordHint->setWordWrap(true);
    m_passwordHint->setVisible(false);

    m_passwordEdit = new CustomLineEdit(content);
    m_passwordEdit->setObjectName(QStringLiteral("lEditPassword"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_passwordEdit->setVisible(false);

    m_confirmEdit = new CustomLineEdit(content);
    m_confirmEdit->setObjectName(QStringLiteral("lEditPasswordConfirm"));
    m_confirmEdit->setEchoMode(QLineEdit::Password);
    m_confirmEdit->setVisible(false);

    m_errorLabel = new QLabel(content);
    m_errorLabel->setObjectName(QStringLiteral("labelPasswordError"));
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setVisible(false);

    m_okButton = new CustomPushButton(content);
    m_okButton->setObjectName(QStringLiteral("btnOk"));
    m_okButton->setDefault(true);
    m_okButton->setMinimumWidth(88);
    m_cancelButton = new CustomPushButton(content);
    m_cancelButton->setObjectName(QStringLiteral("btnCancel"));
    m_cancelButton->setMinimumWidth(88);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(8);
    texts->addWidget(m_textLabel);
    texts->addWidget(m_informativeLabel);
    texts->addWidget(m_passwordHint);
    texts->addWidget(m_passwordEdit);
    texts->addWidget(m_confirmEdit);
    texts->addWidget(m_errorLabel);
    texts->addStretch(1);

    auto *body = new QHBoxLayout;
    body->setSpacing(16);
    body->addWidget(m_iconLabel, 0, Qt::AlignTop);
    body->addLayout(texts, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);

    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSpacing(18);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    content->setMinimumWidth(360);

    connect(m_okButton, &QPushButton::clicked, this, &FramelessMessageBox::confirm);
    connect(m_cancelButton, &QPushButton::clicked, this, &FramelessMessageBox::reject);
    // textEdited fires for the user's typing but not for changes made by code. With textChanged,
    // the clear() in confirm() after a mismatch would hide the message that had just been shown.
    connect(m_confirmEdit, &QLineEdit::textEdited, m_errorLabel, &QLabel::hide);
    connect(m_passwordEdit, &QLineEdit::textEdited, m_errorLabel, &QLabel::hide);

    // Must come after the widgets are created, since it writes to both buttons, the hint and both
    // fields without checking them for null.
    retranslateUi();
}

FramelessMessageBox::~FramelessMessageBox()
{
    // PasswordStore is not a QObject, so no parent deletes it. A store handed in through
    // setPasswordStore() belongs to the caller and is left alone.
    delete m_ownStore;
}

// The value is kept even when no picture belongs to it: after setIcon(7), icon() returns 7 while
// the label is hidden and cleared.
void FramelessMessageBox::setIcon(int icon)
{
    m_icon = icon;
    const QString path = iconPath(icon);
    m_iconLabel->setVisible(!path.isEmpty());
    if (!path.isEmpty())
        m_iconLabel->setPixmap(QIcon(path).pixmap(m_iconLabel->size(), devicePixelRatioF()));
    else
        m_iconLabel->clear();
}

int FramelessMessageBox::icon() const
{
    return m_icon;
}

// An empty text hides the label, so the texts below it move up.
void FramelessMessageBox::setText(const QString &text)
{
    m_textLabel->setText(text);
    m_textLabel->setVisible(!text.isEmpty());
}

QString FramelessMessageBox::text() const
{
    return m_textLabel->text();
}

void FramelessMessageBox::setInformativeText(const QString &text)
{
    m_informativeLabel->setText(text);
    m_informativeLabel->setVisible(!text.isEmpty());
}

QString FramelessMessageBox::informativeText() const
{
    return m_informativeLabel->text();
}

CustomPushButton *FramelessMessageBox::btnOk() const
{
    return m_okButton;
}

CustomPushButton *FramelessMessageBox::btnCancel() const
{
    return m_cancelButton;
}

void FramelessMessageBox::setEncryptionMode(bool enabled)
{
    m_encryptionMode = enabled;
    updatePasswordFields();
}

bool FramelessMessageBox::encryptionMode() const
{
    return m_encryptionMode;
}

// The store must outlive its use here, as only the pointer is kept. Passing nullptr goes back to
// the box's own store. The fields are worked out again because the new store may differ on whether
// a password is set.
void FramelessMessageBox::setPasswordStore(PasswordStore *store)
{
    m_store = store;
    updatePasswordFields();
}

// Creates the fallback store on first need, hence the const_cast, and keeps it until the box is
// destroyed. A store that was handed in takes precedence, even if the fallback already exists.
PasswordStore *FramelessMessageBox::passwordStore() const
{
    if (m_store)
        return m_store;
    auto *self = const_cast<FramelessMessageBox *>(this);
    if (!self->m_ownStore)
        self->m_ownStore = new PasswordStore;
    return self->m_ownStore;
}

// Brings the fields in line with the mode and the store. It runs on a change of either and again
// on each show in encryption mode, and it also drops an old error message.
void FramelessMessageBox::updatePasswordFields()
{
    // The mode is tested first, so a plain message box does not create a store or read the
    // settings. The result has to be in place before retranslateUi(), which picks the placeholder
    // "New password" or "Password" by it.
    m_choosingPassword = m_encryptionMode && !passwordStore()->hasPassword();
    m_passwordEdit->setVisible(m_encryptionMode);
    m_confirmEdit->setVisible(m_choosingPassword);
    m_passwordHint->setVisible(m_choosingPassword);
    m_errorLabel->setVisible(false);
    retranslateUi();
}

void FramelessMessageBox::showPasswordError(const QString &message)
{
    m_errorLabel->setText(message);
    m_errorLabel->setVisible(true);
}

// Slot of the OK button. Outside encryption mode it confirms at once; otherwise
// m_choosingPassword, as last set by updatePasswordFields(), selects between checking and storing.
void FramelessMessageBox::confirm()
{
    if (!m_encryptionMode) {
        done(ResultCode_Confirmed);
        return;
    }
    const QString password = m_passwordEdit->text();
    if (!m_choosingPassword) {
        // A wrong password closes the box too, with ResultCode_WrongPassword. There is no second
        // try inside the box, so a caller that wants one has to run it again.
        done(passwordStore()->verify(password) ? ResultCode_Confirmed
                                               : ResultCode_WrongPassword);
        return;
    }
    // Choosing a password: a typing mistake here would lock the administrator out,
    // so the entry must be repeated, and the box stays open until it is right.
    if (password.isEmpty()) {
        showPasswordError(tr("The password must not be empty."));
        m_passwordEdit->setFocus();
        return;
    }
    if (password != m_confirmEdit->text()) {
        showPasswordError(tr("The two entries do not match."));
        // Only the repetition is emptied; the first entry stays, so the user can retype just the
        // second.
        m_confirmEdit->clear();
        m_confirmEdit->setFocus();
        return;
    }
    // When the store reports failure the box stays open with both entries in place, and OK can be
    // pressed again.
    if (!passwordStore()->setPassword(password)) {
        showPasswordError(tr("The password could not be saved."));
        return;
    }
    done(ResultCode_Confirmed);
}

// QDialog would report 0 here. Overriding it gives every rejection, such as pressing Escape, the
// same code as the Cancel button.
void FramelessMessageBox::reject()
{
    done(ResultCode_Cancelled);
}

// The entries are cleared for each result alike, so a box that is shown again after a wrong
// password starts with empty fields.
void FramelessMessageBox::done(int result)
{
    // The entries are not needed once the box closes; do not keep them around in
    // the widgets.
    m_passwordEdit->clear();
    m_confirmEdit->clear();
    FramelessDialog::done(result);
}

void FramelessMessageBox::showEvent(QShowEvent *event)
{
    // The password may have been set by another prompt since this one was built.
    if (m_encryptionMode) {
        // Comes before the focus call because it makes the password field visible and settles
        // whether the repetition is asked for as well.
        updatePasswordFields();
        m_passwordEdit->setFocus();
    } else {
        m_okButton->setFocus();
    }
    FramelessDialog::showEvent(event);
}

void FramelessMessageBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    FramelessDialog::changeEvent(event);
}

// Sets only the box's own wording; the texts given by the caller are left for the caller to
// translate.
void FramelessMessageBox::retranslateUi()
{
    m_okButton->setText(tr("OK"));
    m_cancelButton->setText(tr("Cancel"));
    m_passwordHint->setText(tr("No administrator password has been set yet. "
                               "Choose one and enter it twice."));
    m_passwordEdit->setPlaceholderText(m_choosingPassword ? tr("New password")
                                                          : tr("Password"));
    m_confirmEdit->setPlaceholderText(tr("Repeat the new password"));
}
