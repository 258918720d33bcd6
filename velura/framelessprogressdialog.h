#pragma once

#include "framelessdialog.h"
#include "velura_global.h"

#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;

// A frameless progress dialog. It finishes by itself: the value reaching the maximum
// (100 unless changed) accepts the dialog, so exec() returns QDialog::Accepted. The
// cancel button, pressing Escape or closing the window emits canceled() and returns
// QDialog::Rejected; without a cancel button and without a close button the dialog
// cannot be dismissed by the user.
class VELURA_EXPORT FramelessProgressDialog : public FramelessDialog
{
    Q_OBJECT

public:
    explicit FramelessProgressDialog(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    QString labelText() const;
    int value() const;
    int minimum() const;
    int maximum() const;
    void setRange(int minimum, int maximum);
    void setMinimum(int minimum);
    void setMaximum(int maximum);

    // Replaces the cancel button (the dialog takes ownership); nullptr removes it.
    void setCancelButton(QPushButton *button);
    QPushButton *cancelButton() const;
    bool wasCanceled() const;

    QLabel *label() const;
    QProgressBar *progressBar() const;

public slots:
    void setLabelText(const QString &text);
    void setValue(int value);
    void setCancelButtonText(const QString &text);
    void cancel();
    int exec() override;
    void reject() override;

signals:
    void canceled();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();

    QLabel *m_label = nullptr;
    QProgressBar *m_bar = nullptr;
    QWidget *m_buttonRow = nullptr;
    QPointer<QPushButton> m_cancelButton;
    bool m_defaultCancelText = true;
    bool m_canceled = false;
};
