#pragma once

#include "velura_global.h"

#include <QDoubleSpinBox>

// A spin box for decimal values in the house style. The mouse wheel passes through to the scroll area
// around it instead of stepping the value, so scrolling a settings page never changes
// a parameter by accident.
class VELURA_EXPORT CustomDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit CustomDoubleSpinBox(QWidget *parent = nullptr);

    // An editable box takes typed and stepped input; a non-editable one only shows
    // its value.
    void setEditable(bool editable);
    bool isEditable() const;

protected:
    void wheelEvent(QWheelEvent *event) override;
};
