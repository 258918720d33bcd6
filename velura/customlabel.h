/*
 * Declares a QLabel subclass that adds only constructors, so text and pixmap handling stay those
 * of QLabel.
 */
#pragma once

#include "velura_global.h"

#include <QLabel>

// A label in the house style.
class VELURA_EXPORT CustomLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CustomLabel(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    explicit CustomLabel(const QString &text, QWidget *parent = nullptr,
                         Qt::WindowFlags flags = {});
};
