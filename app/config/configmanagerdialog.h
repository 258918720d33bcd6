#pragma once

#include "velura/framelessdialog.h"

#include <QList>

namespace Ui {
class ConfigManagerDialog;
}

// Lets the user choose the regions that an export writes or an import applies. Every
// region starts chosen; an import restricts the choice to the regions its file holds.
class ConfigManagerDialog : public FramelessDialog
{
    Q_OBJECT

public:
    explicit ConfigManagerDialog(QWidget *parent = nullptr);
    ~ConfigManagerDialog() override;

    // Regions outside the list are unchecked for good and their rows struck out.
    void setAvailableRegions(const QList<int> &regions);
    // The chosen region numbers, ascending.
    QList<int> selectedRegions() const { return m_selected; }

public slots:
    void checkBox_stateChanged(int state);

private:
    Ui::ConfigManagerDialog *ui;
    QList<int> m_selected;
};
