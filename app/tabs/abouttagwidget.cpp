#include "abouttagwidget.h"
#include "app/pages/adminlock.h"
#include "ui_abouttagwidget.h"

#include "app/global.h"
#include "model/registermap.h"
#include "model/registertextcodec.h"
#include "model/tarvikdatamodel.h"
#include "app/pages/productmodeldialog.h"
#include "shell/productdatabase.h"
#include "app/pages/valuedialog.h"
#include "velura/framelessmessagebox.h"

#include <QMessageBox>

#include <algorithm>
#include <limits>
#include <vector>

using RM = RegisterMap;

namespace {

const char RegAddrProperty[] = "reg_addr";

} // namespace

AboutTagWidget::AboutTagWidget(QWidget *parent)
    : BaseWidget(parent)
    , ui(new Ui::AboutTagWidget)
{
    ui->setupUi(this);
    ui->dclEditHardwareVer->setProperty(RegAddrProperty, int(RM::HardwareVersion));
    ui->dclEditProductSN->setProperty(RegAddrProperty, int(RM::ProductSerial));
    connect(ui->dclEditHardwareVer, &CustomDoubleClickLineEdit::doubleClickSignal, this,
            &AboutTagWidget::showValueDialog);
    connect(ui->dclEditProductSN, &CustomDoubleClickLineEdit::doubleClickSignal, this,
            &AboutTagWidget::showValueDialog);
    // Nothing is shown, and nothing can be changed, before the device was read.
    keepReadRecord();
    ui->sBoxRunCount->clear();
    // Editing is the administrator's; the fields start locked unless signed in.
    adminChanged(Global::isAdmin());
}

AboutTagWidget::~AboutTagWidget()
{
    delete ui;
}

QString AboutTagWidget::productIdText(const TarvikDataModel &image)
{
    const QVector<unsigned short> words = image.registers(RM::ProductId, RM::ProductIdCount);
    if (words.size() != RM::ProductIdCount)
        return QString();
    std::vector<char> text(4 * RM::ProductIdCount + 1, '\0');
    IDataModel::spliceStr(words.constData(), 0, RM::ProductIdCount, text.data());
    return QString::fromLatin1(text.data());
}

QString AboutTagWidget::registerText(const TarvikDataModel &image, int addr, int count)
{
    const QVector<unsigned short> words = image.registers(addr, count);
    if (words.size() != count)
        return QString();
    return RegisterTextCodec::decode(words.constData(), count);
}

void AboutTagWidget::onSessionRegistered()
{
    connect(session(), &DeviceSession::valuesRead, this, &AboutTagWidget::readResult,
            Qt::UniqueConnection);
}

void AboutTagWidget::readResult(int id, int addr, int num)
{
    Q_UNUSED(id)
    const TarvikDataModel *image = session() ? &session()->image() : nullptr;
    if (image)
        applyRegisters(*image, addr, num);
}

void AboutTagWidget::applyRegisters(const TarvikDataModel &image, int addr, int num)
{
    noteRead(addr, num);
    // A text is shown once all of its registers were read.
    auto hit = [this, addr, num](int first, int count) {
        return TarvikDataModel::updateFlag(first, first + count - 1, addr, num)
               && wasRead(first, count);
    };
    if (hit(RM::DriverVersion, RM::DriverVersionCount))
        ui->lEditDriverVer->setText(
            registerText(image, RM::DriverVersion, RM::DriverVersionCount));
    if (hit(RM::HardwareVersion, RM::HardwareVersionCount))
        ui->dclEditHardwareVer->setText(
            registerText(image, RM::HardwareVersion, RM::HardwareVersionCount));
    if (hit(RM::ProductModel, RM::ProductModelCount))
        ui->lEditProductModel->setText(
            registerText(image, RM::ProductModel, RM::ProductModelCount));
    if (hit(RM::ProductId, RM::ProductIdCount)) {
        const QString productId = productIdText(image);
        ui->lEditProductID->setText(productId);
        // The count shown is always that of the product now connected.
        const qint64 count = ProductDatabase::instance()->runCount(productId);
        updateRunCount(int(std::clamp<qint64>(count, 0, std::numeric_limits<int>::max())));
    }
    if (hit(RM::ProductSerial, RM::ProductSerialCount))
        ui->dclEditProductSN->setText(
            registerText(image, RM::ProductSerial, RM::ProductSerialCount));
    updateKnownControls();
}

void AboutTagWidget::forgetReadValues()
{
    for (QLineEdit *field : {static_cast<QLineEdit *>(ui->lEditDriverVer),
                             static_cast<QLineEdit *>(ui->dclEditHardwareVer),
                             static_cast<QLineEdit *>(ui->lEditProductModel),
                             static_cast<QLineEdit *>(ui->lEditProductID),
                             static_cast<QLineEdit *>(ui->dclEditProductSN)})
        field->clear();
    // The count belongs to the product, which is no longer known.
    ui->sBoxRunCount->clear();
    updateKnownControls();
}

void AboutTagWidget::updateKnownControls()
{
    const bool admin = Global::isAdmin();
    ui->dclEditHardwareVer->setClickable(
        admin && wasRead(RM::HardwareVersion, RM::HardwareVersionCount));
    ui->dclEditProductSN->setClickable(admin
                                       && wasRead(RM::ProductSerial, RM::ProductSerialCount));
    ui->btnProductModelChange->setEnabled(wasRead(RM::ProductModel, RM::ProductModelCount));
    ui->btnRunCountClear->setEnabled(wasRead(RM::ProductId, RM::ProductIdCount));
}

void AboutTagWidget::retranslateUi()
{
    ui->retranslateUi(this);
    adminChanged(Global::isAdmin());
}

void AboutTagWidget::updateRunCount(int value)
{
    // A count that arrives after the connection ended (a run recorded as it stopped)
    // belongs to a product this page no longer shows.
    if (!wasRead(RM::ProductId, RM::ProductIdCount))
        return;
    ui->sBoxRunCount->setValue(value);
}

void AboutTagWidget::adminChanged(bool flag)
{
    updateKnownControls();
    AdminLock::show(ui->dclEditHardwareVer, !flag);
    AdminLock::show(ui->dclEditProductSN, !flag);
}

void AboutTagWidget::showValueDialog()
{
    // The fields are locked outside administrator mode; a signal that gets here
    // anyway changes nothing on the device.
    if (!Global::isAdmin())
        return;
    QObject *field = sender();
    if (!field)
        return;
    const int addr = field->property(RegAddrProperty).toInt();
    const int count = addr == RM::ProductSerial ? int(RM::ProductSerialCount)
                                                : int(RM::HardwareVersionCount);
    if (!wasRead(addr, count))
        return;
    QString title;
    QString text;
    if (addr == RM::ProductSerial) {
        title = tr("Product SN");
        text = ui->dclEditProductSN->text();
    } else if (addr == RM::HardwareVersion) {
        title = tr("Hardware Version");
        text = ui->dclEditHardwareVer->text();
    } else {
        return;
    }

    ValueDialog dialog(this);
    dialog.setCurrentValue(ValueDialog::LineEdit, text);
    dialog.setWindowTitle(title);
    if (dialog.exec() != QMessageBox::Yes)
        return;
    QList<int> values;
    dialog.values(values);
    if (values.isEmpty())
        return;
    // The field changes when the read-back arrives.
    writeAndReadRegisters(addr, values, addr, int(values.size()));
}

void AboutTagWidget::on_btnProductModelChange_clicked()
{
    if (!wasRead(RM::ProductModel, RM::ProductModelCount))
        return;
    ProductModelDialog dialog(this);
    dialog.setWindowTitle(tr("Model Update"));
    dialog.setCurrentText(ui->lEditProductModel->text());
    if (dialog.exec() != QMessageBox::Yes)
        return;
    QList<int> values;
    dialog.modelRegisters(values);
    writeAndReadRegisters(RM::ProductModel, values, RM::ProductModel, RM::ProductModelCount);
}

void AboutTagWidget::on_btnRunCountClear_clicked()
{
    const QString productId = ui->lEditProductID->text();
    if (productId.isEmpty() || !wasRead(RM::ProductId, RM::ProductIdCount))
        return;
    FramelessMessageBox box(this);
    box.setIcon(FramelessMessageBox::Question);
    box.setWindowTitle(tr("Tip"));
    box.setText(tr("Clear the current product run count"));
    box.setInformativeText(tr("Are you sure to clear now?"));
    if (box.exec() != FramelessMessageBox::ResultCode_Confirmed)
        return;
    if (ProductDatabase::instance()->clearRunCount(productId))
        updateRunCount(0);
}
