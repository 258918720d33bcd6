#pragma once

#include "velura_global.h"

#include <QComboBox>

// A combo box in the house style. The mouse wheel passes through to the scroll area
// around it instead of changing the selection, so scrolling a settings page never
// changes a parameter by accident.
class VELURA_EXPORT CustomComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit CustomComboBox(QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *event) override;
};
