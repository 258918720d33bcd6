#pragma once

#include "velura_global.h"

#include <QGroupBox>

// A group box in the house style.
class VELURA_EXPORT CustomGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit CustomGroupBox(QWidget *parent = nullptr);
    explicit CustomGroupBox(const QString &text, QWidget *parent = nullptr);
};
