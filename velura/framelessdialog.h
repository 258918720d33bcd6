#pragma once

#include "velura_global.h"

#include <QColor>
#include <QDialog>

class FramelessBar;
class FramelessHelper;

// A dialog without the system frame. Its form goes into contentWidget(); the title
// bar above it shows the dialog's title and a close button (plus minimize and
// maximize when the window flags ask for them).
class VELURA_EXPORT FramelessDialog : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)

public:
    explicit FramelessDialog(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    QWidget *contentWidget() const;
    FramelessBar *framelessBar() const;
    FramelessHelper *framelessHelper() const;

    QColor borderColor() const;
    void setBorderColor(const QColor &color);

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateMargins();

    FramelessBar *m_bar = nullptr;
    FramelessHelper *m_helper = nullptr;
    QWidget *m_content = nullptr;
    QColor m_borderColor = QColor(0x9a, 0xa3, 0xaf);
};
