#include "productmodeldialog.h"
#include "ui_productmodeldialog.h"

#include "framelesshelper.h"
#include "idatamodel.h"
#include "productdatabase.h"
#include "registermap.h"

#include <QMessageBox>

#include <vector>

ProductModelDialog::ProductModelDialog(QWidget *parent)
    : FramelessDialog(parent)
    , ui(new Ui::ProductModelDialog)
{
    ui->setupUi(contentWidget());
    setWindowTitle(contentWidget()->windowTitle());
    framelessHelper()->setWidgetResizable(false);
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
    ui->cBoxProductModel->setCurrentText(text);
}

void ProductModelDialog::modelRegisters(QList<int> &out) const
{
    out.append(modelToRegisters(ui->cBoxProductModel->currentText()));
}

QList<int> ProductModelDialog::modelToRegisters(const QString &text)
{
    constexpr int Words = RegisterMap::ProductModelCount;
    constexpr int Bytes = 2 * Words;
    QByteArray bytes = text.toUtf8();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    if (bytes.size() > Bytes) {
        // Never leave half a character on the device.
        int cut = Bytes;
        while (cut > 0 && (static_cast<unsigned char>(bytes.at(cut)) & 0xC0) == 0x80)
            --cut;
        bytes.truncate(cut);
    }
    std::vector<unsigned short> words(Words, 0);
    IDataModel::str2Ascii(bytes.constData(), words.data());
    QList<int> out;
    out.reserve(Words);
    for (unsigned short w : words)
        out.append(int(w));
    return out;
}
