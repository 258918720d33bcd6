#include "multiposteachdialog.h"
#include "ui_multiposteachdialog.h"

#include "model/registermap.h"
#include "registergroup.h"

#include <QMessageBox>

#include <array>
#include <cmath>

MultiPosTeachDialog::MultiPosTeachDialog(QWidget *parent)
    : FramelessDialog(parent)
    , ui(new Ui::MultiPosTeachDialog)
{
    ui->setupUi(contentWidget());
    // A taught point is what a motion command would send: the same codes and limits.
    RegisterGroup::fillCodes(ui->cBoxMovementMode, RegisterMap::MotionMode);
    ui->dsBoxPosition->setSingleStep(0.01);
    RegisterGroup::limit(ui->sBoxSpeed, RegisterMap::MotionSpeed);
    RegisterGroup::limit(ui->sBoxForce, RegisterMap::MotionForce);
    RegisterGroup::limit(ui->sBoxUpSlope, RegisterMap::MotionUpSlope);
    RegisterGroup::limit(ui->sBoxDownSlope, RegisterMap::MotionDownSlope);
    // The dialog ends with QMessageBox codes, so a caller has to compare the result with
    // QMessageBox::Yes; Cancel is non-zero too.
    connect(ui->btnOk, &QPushButton::clicked, this, [this] { done(QMessageBox::Yes); });
    connect(ui->btnCancel, &QPushButton::clicked, this, [this] { done(QMessageBox::Cancel); });
    setFocus();
}

MultiPosTeachDialog::~MultiPosTeachDialog()
{
    delete ui;
}

void MultiPosTeachDialog::setData(const TeachData &d)
{
    // The ranges come before the values, because a spin box clamps setValue to the range it has at
    // that moment.
    ui->dsBoxPosition->setRange(d.posMin, d.posMax);
    ui->sBoxSpeed->setRange(d.speedMin, d.speedMax);
    ui->sBoxForce->setRange(d.forceMin, d.forceMax);
    // A mode missing from the list gives index -1 and so no selection, which values() turns into
    // 0.
    ui->cBoxMovementMode->setCurrentIndex(
        ui->cBoxMovementMode->findData(d.mode, Qt::UserRole, Qt::MatchCaseSensitive));
    ui->dsBoxPosition->setValue(d.position);
    ui->sBoxSpeed->setValue(d.speed);
    ui->sBoxForce->setValue(d.force);
    ui->sBoxUpSlope->setValue(d.upSlope);
    ui->sBoxDownSlope->setValue(d.downSlope);
}

void MultiPosTeachDialog::values(QList<int> &out) const
{
    std::array<unsigned short, 2> position{};
    IDataModel::setLongABCD(static_cast<int>(std::trunc(ui->dsBoxPosition->value())),
                            position.data());
    out.append(ui->cBoxMovementMode->currentData(Qt::UserRole).toInt());
    out.append(position[0]);
    out.append(position[1]);
    out.append(ui->sBoxSpeed->value());
    out.append(ui->sBoxForce->value());
    out.append(ui->sBoxUpSlope->value());
    out.append(ui->sBoxDownSlope->value());
}
