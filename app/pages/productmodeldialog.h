#pragma once

#include "velura/framelessdialog.h"

#include <QList>
#include <QString>

namespace Ui {
class ProductModelDialog;
}

// Picks the product model to write to the device: the known models come from the
// product database, and any other model can be typed in.
class ProductModelDialog : public FramelessDialog
{
    Q_OBJECT

public:
    explicit ProductModelDialog(QWidget *parent = nullptr);
    ~ProductModelDialog() override;

    QStringList modelNames() const;
    QString currentText() const;
    void setCurrentText(const QString &text);

    // Appends the sixteen register words of the chosen model.
    void modelRegisters(QList<int> &out) const;

    // A model name as the words of the model registers: UTF-8, two bytes per word,
    // zero padded. A longer name is cut after its last whole character that fits.
    static QList<int> modelToRegisters(const QString &text);

private:
    Ui::ProductModelDialog *ui;
};
