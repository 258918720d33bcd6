/*
 * Keeps a sorted list of chosen region numbers in step with ten check boxes. Each row's box and
 * label carry their region number as a dynamic property; a box's state change reaches one shared
 * slot, which looks the number up and edits the list. The constructor fills the list by ticking
 * the boxes, and an import narrows it afterwards by unticking the regions its file lacks. The
 * buttons end the dialog with QMessageBox::Yes or Cancel, and callers compare exec()'s result with
 * Yes.
 */
#include "configmanagerdialog.h"
#include "ui_configmanagerdialog.h"

#include "model/registermap.h"
#include "velura/framelesshelper.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>

#include <algorithm>

namespace {

const char AddrProperty[] = "addr";

} // namespace

ConfigManagerDialog::ConfigManagerDialog(QWidget *parent)
    : FramelessDialog(parent), ui(new Ui::ConfigManagerDialog)
{
    ui->setupUi(contentWidget());
    setWindowTitle(contentWidget()->windowTitle());
    framelessHelper()->setWidgetResizable(false);

    // Each row's check box and name label know their region, so the handlers need no
    // table of their own.
    const QList<std::pair<QWidget *, QWidget *>> rows = {
        {ui->cBoxBaseControl, ui->labelBaseControl},
        {ui->cBoxMultiPos, ui->labelMultiPos},
        {ui->cBoxDIO, ui->labelDIO},
        {ui->cBoxMotorBase, ui->labelMotorBase},
        {ui->cBoxAlarm, ui->labelAlarm},
        {ui->cBoxPID, ui->labelPID},
        {ui->cBoxCurvePlan, ui->labelCurvePlan},
        {ui->cBoxZeroFunc, ui->labelZeroFunc},
        {ui->cBoxCommuni, ui->labelCommuni},
        {ui->cBoxSystem, ui->labelSystem},
    };
    // Pairs with rows by index: entry i here belongs to row i above, so adding, removing or moving
    // a row needs the same change in both.
    const int regions[] = {
        RegisterMap::RegionBaseControl, RegisterMap::RegionMultiPos,
        RegisterMap::RegionDigitalIo,   RegisterMap::RegionMotorBase,
        RegisterMap::RegionAlarm,       RegisterMap::RegionPid,
        RegisterMap::RegionCurvePlan,   RegisterMap::RegionZeroFunc,
        RegisterMap::RegionCommuni,     RegisterMap::RegionSystem,
    };
    for (int i = 0; i < int(rows.size()); ++i) {
        rows[i].first->setProperty(AddrProperty, regions[i]);
        rows[i].second->setProperty(AddrProperty, regions[i]);
    }

    const QList<QCheckBox *> boxes = findChildren<QCheckBox *>();
    for (QCheckBox *box : boxes)
        connect(box, &QCheckBox::stateChanged, this, &ConfigManagerDialog::checkBox_stateChanged);

    connect(ui->btnOk, &QPushButton::clicked, this, [this] { done(QMessageBox::Yes); });
    connect(ui->btnCancel, &QPushButton::clicked, this, [this] { done(QMessageBox::Cancel); });

    // Ticking comes after the properties and connections are in place, because m_selected is
    // filled by the slot and not here.
    for (QCheckBox *box : boxes)
        box->setChecked(true);
}

ConfigManagerDialog::~ConfigManagerDialog()
{
    delete ui;
}

void ConfigManagerDialog::checkBox_stateChanged(int state)
{
    const QObject *box = sender();
    if (!box)
        return;
    bool ok = false;
    const int region = box->property(AddrProperty).toInt(&ok);
    // A box without the property leaves the selection alone.
    if (!ok)
        return;
    if (state != Qt::Unchecked)
        m_selected.append(region);
    else
        m_selected.removeOne(region);
    std::sort(m_selected.begin(), m_selected.end());
}

void ConfigManagerDialog::setAvailableRegions(const QList<int> &regions)
{
    const QList<QCheckBox *> boxes = ui->gBoxRegions->findChildren<QCheckBox *>();
    for (QCheckBox *box : boxes) {
        bool ok = false;
        const int region = box->property(AddrProperty).toInt(&ok);
        if (!ok || regions.contains(region))
            continue;
        // Unticked while still checkable: the state change is what takes the region out of
        // m_selected, and setChecked() has no effect on a box that is not checkable.
        box->setChecked(false);
        box->setCheckable(false);
        box->setEnabled(false);
    }

    const QList<QLabel *> labels = ui->gBoxRegions->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        // A label that shows a hexadecimal number is matched by its text: "0x1200" leaves "1200"
        // after the x, read in base 16 as 4608. A label without an x falls back to its property.
        int region = -1;
        const QString text = label->text();
        const int x = int(text.indexOf(QLatin1Char('x')));
        bool ok = false;
        if (x >= 0)
            region = text.mid(x + 1).toInt(&ok, 16);
        else
            region = label->property(AddrProperty).toInt(&ok);
        if (!ok || region == -1 || regions.contains(region))
            continue;
        QFont font = label->font();
        font.setStrikeOut(true);
        label->setFont(font);
        label->setEnabled(false);
    }
}
