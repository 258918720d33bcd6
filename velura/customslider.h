#pragma once

#include "velura_global.h"

#include <QSlider>

// A slider in the house style. The mouse wheel passes through to the scroll area
// around it instead of moving the handle, so scrolling a settings page never
// changes a value by accident.
class VELURA_EXPORT CustomSlider : public QSlider
{
    Q_OBJECT

public:
    explicit CustomSlider(QWidget *parent = nullptr);
    explicit CustomSlider(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *event) override;
};
