#pragma once

#include "teachdata.h"
#include "velura/framelessdialog.h"

#include <QList>

namespace Ui {
class MultiPosTeachDialog;
}

// Edits one program point (mode, position, speed, force and slopes) within the
// device's limits before the tab writes it.
class MultiPosTeachDialog : public FramelessDialog
{
    Q_OBJECT

public:
    explicit MultiPosTeachDialog(QWidget *parent = nullptr);
    ~MultiPosTeachDialog() override;

    void setData(const TeachData &data);
    // Appends the point's seven register words: mode, the two position words, speed,
    // force, up slope, down slope.
    void values(QList<int> &out) const;

private:
    Ui::MultiPosTeachDialog *ui;
};
