#pragma once

#include "velura_global.h"

#include <QWidget>

class QDockWidget;
class QLabel;
class QToolButton;

// The title strip of a CustomDockWidget: the dock's title and its float and close
// buttons, shown as the dock's features allow. Drags and double-clicks on the strip
// are left to the dock, which docks, undocks and moves itself.
class VELURA_EXPORT CustomDockTitleBar : public QWidget
{
    Q_OBJECT

public:
    explicit CustomDockTitleBar(QWidget *parent = nullptr);

    QLabel *titleLabel() const;
    QToolButton *floatButton() const;
    QToolButton *closeButton() const;

    void syncWithDock();

protected:
    void changeEvent(QEvent *event) override;

private:
    QDockWidget *dock() const;
    void retranslateUi();

    QLabel *m_title = nullptr;
    QToolButton *m_floatButton = nullptr;
    QToolButton *m_closeButton = nullptr;
};
