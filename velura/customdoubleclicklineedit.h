#pragma once

#include "customlineedit.h"
#include "velura_global.h"

// A line edit that reports double-clicks, used for fields that open an editor
// dialog. Pages block the signal with setClickable(false) where editing is reserved
// for the administrator; a blocked field still selects text as usual.
class VELURA_EXPORT CustomDoubleClickLineEdit : public CustomLineEdit
{
    Q_OBJECT
    Q_PROPERTY(bool clickable READ isClickable WRITE setClickable)

public:
    explicit CustomDoubleClickLineEdit(QWidget *parent = nullptr);

    void setClickable(bool clickable);
    bool isClickable() const;

signals:
    void doubleClickSignal();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool m_clickable = true;
};
