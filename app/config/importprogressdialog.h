#pragma once

#include "velura/framelessdialog.h"

#include <QString>

namespace Ui {
class ImportProgressDialog;
}

// Shows which region and which register an import is writing, one bar for each.
// Cancel, the close box and Escape all end the modal loop with QMessageBox::Cancel.
class ImportProgressDialog : public FramelessDialog
{
    Q_OBJECT

public:
    explicit ImportProgressDialog(QWidget *parent = nullptr);
    ~ImportProgressDialog() override;

public slots:
    void updateRegionProgress(int value);
    void updateRegisterProgress(int value);
    void updateRegionTotal(int value);
    void updateRegisterTotal(int value);
    void updateRegionText(QString text);
    void updateRegisterText(QString text);

    void reject() override;
    // Form texts again in the current language (the region and register lines are
    // addresses and stay as they are).
    void retranslateUi();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Ui::ImportProgressDialog *ui;
};
