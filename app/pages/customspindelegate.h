/*
 * Keeps the limits handed to each new spin box; storing the edited value is left to the base
 * class.
 */
#pragma once

#include "spindelegate.h"

// Edits an integer cell within the delegate's range.
class CustomSpinDelegate : public SpinDelegate
{
    Q_OBJECT

public:
    explicit CustomSpinDelegate(QObject *parent = nullptr);

    // Takes effect for editors created afterwards; one that is already open keeps the limits it
    // was given.
    void setMinimum(int minimum) { m_minimum = minimum; }
    void setMaximum(int maximum) { m_maximum = maximum; }
    void setRange(int minimum, int maximum)
    {
        m_minimum = minimum;
        m_maximum = maximum;
    }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;

private:
    int m_minimum = 0;
    int m_maximum = 100;
};
