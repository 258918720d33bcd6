/*
 * Shows the progress of some work in a modal dialog that closes itself when the value reaches the
 * maximum. The bar holds the range and the value, so setValue() and exec() both judge completion
 * by it: a visible dialog is accepted at once, and one that is run after the end was reported
 * returns without being shown. The cancel button calls cancel() directly, while reject() first
 * checks that the user may leave and then calls it too.
 */
#include "framelessprogressdialog.h"

#include "custompushbutton.h"
#include "framelesshelper.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

FramelessProgressDialog::FramelessProgressDialog(QWidget *parent, Qt::WindowFlags flags)
    : FramelessDialog(parent, flags)
{
    setObjectName(QStringLiteral("FramelessProgressDialog"));
    setModal(true);
    framelessHelper()->setWidgetResizable(false);

    QWidget *content = contentWidget();
    m_label = new QLabel(content);
    m_label->setObjectName(QStringLiteral("labelText"));
    m_label->setWordWrap(true);

    m_bar = new QProgressBar(content);
    m_bar->setObjectName(QStringLiteral("progressBar"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(true);
    m_bar->setAlignment(Qt::AlignCenter);

    // The cancel button has a row of its own, so a replacement lands in the same place and the
    // whole row can be hidden when there is none.
    m_buttonRow = new QWidget(content);
    auto *buttons = new QHBoxLayout(m_buttonRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);

    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addWidget(m_buttonRow);
    content->setMinimumWidth(380);

    auto *cancel = new CustomPushButton(content);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setMinimumWidth(88);
    setCancelButton(cancel);
    // setCancelButton() has just cleared this flag, as it does for a caller's button. It must be
    // true again before retranslateUi(), or the built-in button would get no text.
    m_defaultCancelText = true;
    retranslateUi();
}

QString FramelessProgressDialog::labelText() const
{
    return m_label->text();
}

int FramelessProgressDialog::value() const
{
    return m_bar->value();
}

int FramelessProgressDialog::minimum() const
{
    return m_bar->minimum();
}

int FramelessProgressDialog::maximum() const
{
    return m_bar->maximum();
}

void FramelessProgressDialog::setRange(int minimum, int maximum)
{
    m_bar->setRange(minimum, maximum);
}

void FramelessProgressDialog::setMinimum(int minimum)
{
    m_bar->setMinimum(minimum);
}

void FramelessProgressDialog::setMaximum(int maximum)
{
    m_bar->setMaximum(maximum);
}

// Deletes the previous button, so callers must not keep using it. The new one keeps its own text,
// because clearing m_defaultCancelText stops retranslateUi() from overwriting it.
void FramelessProgressDialog::setCancelButton(QPushButton *button)
{
    // Setting the current button again must do nothing; going on would delete it and then use it.
    if (button == m_cancelButton)
        return;
    delete m_cancelButton;
    m_cancelButton = button;
    m_defaultCancelText = false;
    if (button) {
        button->setParent(m_buttonRow);
        m_buttonRow->layout()->addWidget(button);
        connect(button, &QPushButton::clicked, this, &FramelessProgressDialog::cancel);
        // Changing a widget's parent hides it, so it has to be shown again.
        button->show();
    }
    m_buttonRow->setVisible(button != nullptr);
}

QPushButton *FramelessProgressDialog::cancelButton() const
{
    return m_cancelButton;
}

// Stays true after a cancelled run until exec() next starts waiting.
bool FramelessProgressDialog::wasCanceled() const
{
    return m_canceled;
}

QLabel *FramelessProgressDialog::label() const
{
    return m_label;
}

QProgressBar *FramelessProgressDialog::progressBar() const
{
    return m_bar;
}

void FramelessProgressDialog::setLabelText(const QString &text)
{
    m_label->setText(text);
}

void FramelessProgressDialog::setValue(int value)
{
    // Like a progress bar, values outside the range are ignored rather than clamped:
    // a stray -1 must not finish the dialog.
    if (value < m_bar->minimum() || value > m_bar->maximum())
        return;
    m_bar->setValue(value);
    // With the default range, 100 accepts the dialog and 101 is dropped above. While the dialog is
    // hidden, the value just stays in the bar, where exec() finds it.
    if (value == m_bar->maximum() && isVisible())
        accept();
}

void FramelessProgressDialog::setCancelButtonText(const QString &text)
{
    // From now on a language change leaves the caller's text alone.
    m_defaultCancelText = false;
    if (m_cancelButton)
        m_cancelButton->setText(text);
}

// The flag is set before the signal, so a slot that asks wasCanceled() already gets true. The base
// class's reject() is called by name because this class's own reject() leads back here and would
// recurse without end.
void FramelessProgressDialog::cancel()
{
    m_canceled = true;
    emit canceled();
    FramelessDialog::reject();
}

int FramelessProgressDialog::exec()
{
    // The work may already have reported its end before the dialog was run (the
    // progress arrives from other threads); waiting then would never end.
    if (m_bar->value() == m_bar->maximum())
        return QDialog::Accepted;
    m_canceled = false;
    return FramelessDialog::exec();
}

void FramelessProgressDialog::reject()
{
    // Escape and the window's close button count as cancelling, but only while the
    // user is offered a way out at all; a dialog without a cancel and a close
    // button waits for its work to finish.
    if (!m_cancelButton && !(windowFlags() & Qt::WindowCloseButtonHint))
        return;
    cancel();
}

void FramelessProgressDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    FramelessDialog::changeEvent(event);
}

void FramelessProgressDialog::retranslateUi()
{
    if (m_cancelButton && m_defaultCancelText)
        m_cancelButton->setText(tr("Cancel"));
}
