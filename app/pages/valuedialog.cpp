/*
 * Edits one value through a combo box, a spin box, a decimal spin box or a line edit, and hands
 * the result back as a list of integers. setCurrentValue shows the matching page and remembers the
 * type in m_type; values() reads the editor of that same type, so setCurrentValue has to come
 * first. The accessors let the caller prepare the editors, and the buttons end the dialog with Yes
 * or Cancel.
 */
#include "valuedialog.h"
#include "ui_valuedialog.h"

#include "model/registertextcodec.h"
#include "velura/framelesshelper.h"

#include <QMessageBox>

#include <algorithm>
#include <limits>
#include <cmath>

ValueDialog::ValueDialog(QWidget *parent)
    : FramelessDialog(parent)
    , ui(new Ui::ValueDialog)
{
    ui->setupUi(contentWidget());
    setWindowTitle(contentWidget()->windowTitle());
    framelessHelper()->setWidgetResizable(false);
    ui->stackedWidget->setCurrentIndex(0);
    connect(ui->btnOk, &QPushButton::clicked, this, [this] { done(QMessageBox::Yes); });
    connect(ui->btnCancel, &QPushButton::clicked, this, [this] { done(QMessageBox::Cancel); });
}

ValueDialog::~ValueDialog()
{
    delete ui;
}

QComboBox *ValueDialog::comboBox() const
{
    return ui->comboBox;
}

QSpinBox *ValueDialog::spinBox() const
{
    return ui->spinBox;
}

QDoubleSpinBox *ValueDialog::doubleSpinBox() const
{
    return ui->doubleSpinBox;
}

QLineEdit *ValueDialog::lineEdit() const
{
    return ui->lineEdit;
}

void ValueDialog::setCurrentValue(int type, const QVariant &value)
{
    m_type = type;
    const QString text = value.toString();
    ui->dclEditCurrentValue->setText(text);
    switch (type) {
    case Combobox:
        ui->stackedWidget->setCurrentWidget(ui->pageComboBox);
        // The field shows the item's text, so that is what identifies the current
        // choice; a text no item has leaves nothing selected.
        ui->comboBox->setCurrentIndex(
            ui->comboBox->findData(QVariant(text), Qt::DisplayRole, Qt::MatchCaseSensitive));
        break;
    case Spin:
        ui->stackedWidget->setCurrentWidget(ui->pageSpinBox);
        // The spin box limits the value to its range, so the range must be set beforehand: with 0
        // to 100, a value of 150 shows as 100.
        ui->spinBox->setValue(value.toInt());
        break;
    case DoubleSpin:
        ui->stackedWidget->setCurrentWidget(ui->pageDoubleSpinBox);
        ui->doubleSpinBox->setValue(double(value.toFloat()));
        break;
    case LineEdit:
        ui->stackedWidget->setCurrentWidget(ui->pageLineEdit);
        ui->lineEdit->setText(text);
        break;
    default:
        break;
    }
}

void ValueDialog::values(QList<int> &out) const
{
    switch (m_type) {
    case Combobox:
        // With nothing selected the item data is invalid and 0 is appended.
        out.append(ui->comboBox->currentData(Qt::UserRole).toInt());
        break;
    case Spin:
        out.append(ui->spinBox->value());
        break;
    // The fraction is dropped towards zero, so 12.9 gives 12 and -12.9 gives -12.
    case DoubleSpin:
        // A caller may widen the range beyond what a register word list can hold.
        out.append(static_cast<int>(std::clamp(std::trunc(ui->doubleSpinBox->value()),
                                               double(std::numeric_limits<int>::min()),
                                               double(std::numeric_limits<int>::max()))));
        break;
    case LineEdit:
        out.append(textToRegisters(ui->lineEdit->text()));
        break;
    default:
        break;
    }
}

QList<int> ValueDialog::textToRegisters(const QString &text)
{
    QList<int> out;
    out.reserve(TextRegisterCount);
    // Words are widened without a sign: 0xFFFF becomes 65535, not -1.
    for (quint16 w : RegisterTextCodec::encode(text, TextRegisterCount))
        out.append(int(w));
    return out;
}
