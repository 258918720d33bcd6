/*
 * Keeps a range as doubles and hands it to each editor at creation, so a changed limit applies
 * from the next edit on.
 */
#pragma once

#include "spindelegate.h"

// Edits a whole-number cell whose range exceeds what an int spin box offers.
class CustomDoubleSpinDelegate : public SpinDelegate
{
    Q_OBJECT

public:
    explicit CustomDoubleSpinDelegate(QObject *parent = nullptr);

    void setMinimum(double minimum) { m_minimum = minimum; }
    void setMaximum(double maximum) { m_maximum = maximum; }
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    QString displayText(const QVariant &value, const QLocale &locale) const override;

private:
    // The default range is that of an unsigned 16-bit register, 0 to 65535.
    double m_minimum = 0;
    double m_maximum = 65535;
};
