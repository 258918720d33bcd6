#include "pidtabwidget.h"
#include "adminlock.h"
#include "ui_pidtabwidget.h"

#include "app/global.h"
#include "model/registermap.h"

#include <QDoubleSpinBox>
#include <QPushButton>

namespace {

const char *const RowNames[] = {"KP", "KI", "KD", "Min", "Max", "Error", "Integral"};

} // namespace

PIDTabWidget::PIDTabWidget(QWidget *parent)
    : BaseWidget(parent), ui(new Ui::PIDTabWidget)
{
    ui->setupUi(this);
    // Each input takes its range and decimals from the register table.
    for (const char *loop : RegisterTable::kLoopNames) {
        const QString name = QString::fromLatin1(loop);
        const int first = RegisterGroup::addressOf(QStringLiteral("%1 PID KP").arg(name));
        RegisterGroup group(first);
        for (const char *row : RowNames)
            group.spin(findChild<QDoubleSpinBox *>(
                QStringLiteral("dsBox%1_%2").arg(name, QLatin1String(row))));
        auto *refresh = findChild<QPushButton *>(QStringLiteral("btn%1Refresh").arg(name));
        auto *set = findChild<QPushButton *>(QStringLiteral("btn%1Set").arg(name));
        // The map's nodes stay where they are, so the page can keep the group's address.
        bindGroup(&*m_loops.insert(first, group), set, [] { return Global::isAdmin(); });
        connect(refresh, &QPushButton::clicked, this,
                [this, first] { PID_Refresh_clicked(first); });
        connect(set, &QPushButton::clicked, this, [this, first] { PID_Set_clicked(first); });
    }

    // Locked until the administrator signs in.
    adminChanged(Global::isAdmin());
}

PIDTabWidget::~PIDTabWidget()
{
    delete ui;
}



void PIDTabWidget::retranslateUi()
{
    ui->retranslateUi(this);
    adminChanged(Global::isAdmin());
}

void PIDTabWidget::adminChanged(bool flag)
{
    const auto boxes = ui->scrollAreaWidgetContents->findChildren<QDoubleSpinBox *>();
    for (QDoubleSpinBox *box : boxes) {
        box->setEnabled(flag);
        AdminLock::show(box, !flag);
    }
    const auto buttons = ui->scrollAreaWidgetContents->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (button->objectName().endsWith(QLatin1String("Set")))
            AdminLock::show(button, !flag);
    }
    // A Set also waits for its loop's values to be read.
    for (const RegisterGroup &loop : std::as_const(m_loops))
        loop.updateSetButton();
}

void PIDTabWidget::PID_Set_clicked(int first)
{
    // The buttons are disabled outside administrator mode; a direct call is held to the
    // same rule.
    if (!Global::isAdmin())
        return;
    const auto it = m_loops.constFind(first);
    if (it != m_loops.constEnd())
        it->set(this);
}

void PIDTabWidget::PID_Refresh_clicked(int first)
{
    const auto it = m_loops.constFind(first);
    if (it != m_loops.constEnd())
        it->refresh(this);
}
