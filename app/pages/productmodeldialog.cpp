/*
 * Offers the product models stored in the database in an editable list and turns the chosen name
 * into register words. The constructor loads the names once, so later database changes do not
 * appear in an open dialog. currentText and modelRegisters work on the text in the edit field,
 * whether it was picked or typed, and modelToRegisters does the conversion without needing a
 * dialog.
 */
#include "productmodeldialog.h"
#include "ui_productmodeldialog.h"

#include "model/registermap.h"
#include "model/registertextcodec.h"
#include "shell/productdatabase.h"
#include "velura/framelesshelper.h"

#include <QMessageBox>

#include <vector>

ProductModelDialog::ProductModelDialog(QWidget *parent)
    : FramelessDialog(parent)
    , ui(new Ui::ProductModelDialog)
{
    ui->setupUi(contentWidget());
    setWindowTitle(contentWidget()->windowTitle());
    framelessHelper()->setWidgetResizable(false);
    // Both results are non-zero QMessageBox codes, so a caller tests for Yes rather than for
    // truth.
    connect(ui->btnOk, &QPushButton::clicked, this, [this] { done(QMessageBox::Yes); });
    connect(ui->btnCancel, &QPushButton::clicked, this, [this] { done(QMessageBox::Cancel); });

    // A failed query leaves the list empty; a model can still be typed.
    QList<QVariantMap> rows;
    ProductDatabase::instance()->query(QStringLiteral("SELECT * FROM \"productModel\""), rows);
    QStringList names;
    for (const QVariantMap &row : rows)
        names << row.value(QStringLiteral("name")).toString();
    ui->cBoxProductModel->setEditable(true);
    ui->cBoxProductModel->clear();
    ui->cBoxProductModel->addItems(names);
}

ProductModelDialog::~ProductModelDialog()
{
    delete ui;
}

QStringList ProductModelDialog::modelNames() const
{
    QStringList names;
    for (int i = 0; i < ui->cBoxProductModel->count(); ++i)
        names << ui->cBoxProductModel->itemText(i);
    return names;
}

QString ProductModelDialog::currentText() const
{
    return ui->cBoxProductModel->currentText();
}

void ProductModelDialog::setCurrentText(const QString &text)
{
    // The list is editable, so a text that matches no entry is still taken over.
    ui->cBoxProductModel->setCurrentText(text);
}

void ProductModelDialog::modelRegisters(QList<int> &out) const
{
    out.append(modelToRegisters(ui->cBoxProductModel->currentText()));
}

QList<int> ProductModelDialog::modelToRegisters(const QString &text)
{
    QList<int> out;
    out.reserve(RegisterMap::ProductModelCount);
    // Widening from quint16 keeps each word between 0 and 65535.
    for (quint16 w : RegisterTextCodec::encode(text, RegisterMap::ProductModelCount))
        out.append(int(w));
    return out;
}
