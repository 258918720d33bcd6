#pragma once

#include "velura_global.h"

#include <QIcon>
#include <QTabWidget>
#include <QWidget>

class QBoxLayout;
class QStackedWidget;
class QTabBar;

// A tab container: a tab bar over a stack of pages. It offers the calls of a tab
// widget that forms and pages use (forms can promote a QTabWidget to it), while its
// tab bar carries its own object name so the style sheet can dress page tabs
// differently from other tab bars.
class VELURA_EXPORT CustomTabWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentChanged)
    Q_PROPERTY(int count READ count)
    Q_PROPERTY(bool movable READ isMovable WRITE setMovable)
    Q_PROPERTY(bool tabsClosable READ tabsClosable WRITE setTabsClosable)

public:
    explicit CustomTabWidget(QWidget *parent = nullptr);

    int addTab(QWidget *page, const QString &label);
    int addTab(QWidget *page, const QIcon &icon, const QString &label);
    int insertTab(int index, QWidget *page, const QString &label);
    int insertTab(int index, QWidget *page, const QIcon &icon, const QString &label);
    // Takes the page out of the container without deleting it.
    void removeTab(int index);
    // Removes every page without deleting them.
    void clear();

    int count() const;
    int indexOf(const QWidget *page) const;
    QWidget *widget(int index) const;
    int currentIndex() const;
    QWidget *currentWidget() const;

    void setTabText(int index, const QString &text);
    QString tabText(int index) const;
    void setTabIcon(int index, const QIcon &icon);
    QIcon tabIcon(int index) const;
    void setTabToolTip(int index, const QString &tip);
    QString tabToolTip(int index) const;
    void setTabEnabled(int index, bool enabled);
    bool isTabEnabled(int index) const;
    void setTabVisible(int index, bool visible);
    bool isTabVisible(int index) const;

    void setMovable(bool movable);
    bool isMovable() const;
    void setTabsClosable(bool closable);
    bool tabsClosable() const;
    void setTabPosition(QTabWidget::TabPosition position);
    QTabWidget::TabPosition tabPosition() const;
    void setElideMode(Qt::TextElideMode mode);
    void setUsesScrollButtons(bool useButtons);
    void setDocumentMode(bool set);
    void setIconSize(const QSize &size);

    QTabBar *tabBar() const;

public slots:
    void setCurrentIndex(int index);
    void setCurrentWidget(QWidget *page);

signals:
    void currentChanged(int index);
    void tabBarClicked(int index);
    void tabCloseRequested(int index);
    void tabMoved(int from, int to);

private:
    void onTabMoved(int from, int to);

    QBoxLayout *m_layout = nullptr;
    QTabBar *m_bar = nullptr;
    QStackedWidget *m_stack = nullptr;
    QTabWidget::TabPosition m_position = QTabWidget::North;
};
