#include "importprogressdialog.h"
#include "ui_importprogressdialog.h"

#include "velura/framelesshelper.h"

#include <QCloseEvent>
#include <QMessageBox>

ImportProgressDialog::ImportProgressDialog(QWidget *parent)
    : FramelessDialog(parent), ui(new Ui::ImportProgressDialog)
{
    ui->setupUi(contentWidget());
    setWindowTitle(contentWidget()->windowTitle());
    framelessHelper()->setWidgetResizable(false);
    connect(ui->btnCancel, &QPushButton::clicked, this, [this] { done(QMessageBox::Cancel); });
}

void ImportProgressDialog::retranslateUi()
{
    ui->retranslateUi(contentWidget());
    setWindowTitle(contentWidget()->windowTitle());
}

ImportProgressDialog::~ImportProgressDialog()
{
    delete ui;
}

void ImportProgressDialog::updateRegionProgress(int value)
{
    ui->progressBarRegion->setValue(value);
}

void ImportProgressDialog::updateRegisterProgress(int value)
{
    ui->progressBarRegister->setValue(value);
}

void ImportProgressDialog::updateRegionTotal(int value)
{
    ui->progressBarRegion->setMaximum(value);
}

void ImportProgressDialog::updateRegisterTotal(int value)
{
    ui->progressBarRegister->setMaximum(value);
}

void ImportProgressDialog::updateRegionText(QString text)
{
    ui->labelRegion->setText(text);
}

void ImportProgressDialog::updateRegisterText(QString text)
{
    ui->labelRegister->setText(text);
}

void ImportProgressDialog::reject()
{
    // Escape must stop the import like Cancel does, not end the loop with another code
    // that the import would not recognise.
    done(QMessageBox::Cancel);
}

void ImportProgressDialog::closeEvent(QCloseEvent *event)
{
    done(QMessageBox::Cancel);
    event->accept();
}
