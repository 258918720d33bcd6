#include "digitaliotabwidget.h"
#include "adminlock.h"
#include "ui_digitaliotabwidget.h"

#include "app/global.h"
#include "model/registermap.h"
#include "velura/customdoubleclicklineedit.h"

#include "valuedialog.h"

#include <QComboBox>
#include <QMessageBox>

namespace {

constexpr int IoCount = RegisterMap::IoCount;
const char RegAddrProperty[] = "reg_addr";

} // namespace

DigitalIOTabWidget::DigitalIOTabWidget(QWidget *parent)
    : BaseWidget(parent), ui(new Ui::DigitalIOTabWidget)
{
    ui->setupUi(this);

    m_modeAddr = RegisterTable::address("Digital IO Mode");
    m_diFirst = RegisterGroup::addressOf(QStringLiteral("Func DI 1"));
    m_doFirst = RegisterGroup::addressOf(QStringLiteral("Func DO 1"));

    m_block = RegisterGroup(m_modeAddr);
    m_block.readOnlyFromHere()
        .text(ui->dclEditDIOMode)
        .spin(ui->sBoxDIOWinTime)
        .fillTo(m_diFirst);
    for (int n = 1; n <= IoCount; ++n) {
        m_block.text(field(QStringLiteral("dclEditFuncDI%1"), n))
            .text(field(QStringLiteral("dclEditLogicDI%1"), n));
    }
    m_block.fillTo(m_doFirst);
    for (int n = 1; n <= IoCount; ++n) {
        m_block.text(field(QStringLiteral("dclEditFuncDO%1"), n))
            .text(field(QStringLiteral("dclEditLogicDO%1"), n));
    }
    m_params = RegisterGroup(RegisterTable::address("DIO Win Time"));
    m_params.spin(ui->sBoxDIOWinTime);
    bindGroup(&m_block);
    bindGroup(&m_params, ui->btnDIOParamSet);

    // Each field carries the address it shows, so one slot serves all 33.
    ui->dclEditDIOMode->setProperty(RegAddrProperty, m_modeAddr);
    connect(ui->dclEditDIOMode, &CustomDoubleClickLineEdit::doubleClickSignal, this,
            &DigitalIOTabWidget::showValueDialog);
    for (int n = 1; n <= IoCount; ++n) {
        const int offset = RegisterMap::IoStride * (n - 1);
        field(QStringLiteral("dclEditFuncDI%1"), n)->setProperty(RegAddrProperty,
                                                                 m_diFirst + offset);
        field(QStringLiteral("dclEditLogicDI%1"), n)->setProperty(RegAddrProperty,
                                                                  m_diFirst + offset + 1);
        field(QStringLiteral("dclEditFuncDO%1"), n)->setProperty(RegAddrProperty,
                                                                 m_doFirst + offset);
        field(QStringLiteral("dclEditLogicDO%1"), n)->setProperty(RegAddrProperty,
                                                                  m_doFirst + offset + 1);
    }
    for (CustomDoubleClickLineEdit *edit : ioFields())
        connect(edit, &CustomDoubleClickLineEdit::doubleClickSignal, this,
                &DigitalIOTabWidget::showValueDialog);

    // Locked until the administrator signs in.
    adminChanged(Global::isAdmin());
}

DigitalIOTabWidget::~DigitalIOTabWidget()
{
    delete ui;
}

CustomDoubleClickLineEdit *DigitalIOTabWidget::field(const QString &name, int n) const
{
    return findChild<CustomDoubleClickLineEdit *>(name.arg(n));
}

QList<CustomDoubleClickLineEdit *> DigitalIOTabWidget::ioFields() const
{
    return ui->groupBoxDI->findChildren<CustomDoubleClickLineEdit *>()
           + ui->groupBoxDO->findChildren<CustomDoubleClickLineEdit *>();
}





void DigitalIOTabWidget::retranslateUi()
{
    ui->retranslateUi(this);
    if (const TarvikDataModel *image = RegisterGroup::image(this))
        m_block.retranslate(*image);
    adminChanged(Global::isAdmin());
}

void DigitalIOTabWidget::showValueDialog()
{
    auto *edit = qobject_cast<QLineEdit *>(sender());
    if (!edit)
        return;
    const int addr = edit->property(RegAddrProperty).toInt();

    QString title;
    const int diOffset = addr - m_diFirst;
    const int doOffset = addr - m_doFirst;
    if (addr == m_modeAddr) {
        title = tr("Update DIO Mode");
    } else if (diOffset >= 0 && diOffset < RegisterMap::IoStride * IoCount) {
        const int n = diOffset / RegisterMap::IoStride + 1;
        const bool logic = diOffset % 2;
        title = logic ? tr("Update DI%1 Logic").arg(n) : tr("Update DI%1 Func").arg(n);
    } else if (doOffset >= 0 && doOffset < RegisterMap::IoStride * IoCount) {
        const int n = doOffset / RegisterMap::IoStride + 1;
        const bool logic = doOffset % 2;
        title = logic ? tr("Update DO%1 Logic").arg(n) : tr("Update DO%1 Func").arg(n);
    } else {
        return;
    }

    ValueDialog dialog(this);
    // The choices are the codes the register table lets a user write.
    RegisterGroup::fillCodes(dialog.comboBox(), addr);
    dialog.setCurrentValue(ValueDialog::Combobox, edit->text());
    dialog.setWindowTitle(title);
    if (dialog.exec() != QMessageBox::Yes)
        return;
    QList<int> values;
    dialog.values(values);
    if (values.isEmpty())
        return;
    // The field changes only when the read-back arrives.
    writeAndReadRegisters(addr, values, addr, int(values.size()));
}

void DigitalIOTabWidget::adminChanged(bool flag)
{
    // The mode field stays open to everyone; inputs and outputs are the administrator's.
    for (CustomDoubleClickLineEdit *edit : ioFields()) {
        edit->setClickable(flag);
        AdminLock::show(edit, !flag);
    }
}

void DigitalIOTabWidget::on_btnDIOParamSet_clicked()
{
    m_params.set(this);
}

void DigitalIOTabWidget::on_btnDIOParamRefresh_clicked()
{
    m_block.refresh(this);
}
