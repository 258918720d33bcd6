/*
 * Builds a tab container from a QTabBar and a QStackedWidget that must hold their entries in the
 * same order, since one index addresses both. The bar decides which tab is current:
 * setCurrentIndex() goes to the bar, whose currentChanged signal switches the stack and is then
 * passed on to listeners. Inserting, removing, moving and hiding tabs also set the stack's index
 * from the bar afterwards, because either part may have shifted its own current index on the way.
 */
#include "customtabwidget.h"

#include <QBoxLayout>
#include <QStackedWidget>
#include <QTabBar>

CustomTabWidget::CustomTabWidget(QWidget *parent)
    : QWidget(parent)
{
    // A plain QWidget subclass paints no style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground, true);

    m_bar = new QTabBar(this);
    m_bar->setObjectName(QStringLiteral("veluraTabBar"));
    m_bar->setDrawBase(false);
    m_bar->setExpanding(false);
    m_bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("veluraTabPages"));

    m_layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_bar);
    // The stretch of 1 gives the pages the spare room, while the bar keeps its own size.
    m_layout->addWidget(m_stack, 1);

    // The stack is switched before the signal goes out, so a listener that calls currentWidget()
    // gets the new page.
    connect(m_bar, &QTabBar::currentChanged, this, [this](int index) {
        m_stack->setCurrentIndex(index);
        emit currentChanged(index);
    });
    connect(m_bar, &QTabBar::tabMoved, this, &CustomTabWidget::onTabMoved);
    connect(m_bar, &QTabBar::tabBarClicked, this, &CustomTabWidget::tabBarClicked);
    connect(m_bar, &QTabBar::tabCloseRequested, this, &CustomTabWidget::tabCloseRequested);
}

int CustomTabWidget::addTab(QWidget *page, const QString &label)
{
    return insertTab(-1, page, QIcon(), label);
}

int CustomTabWidget::addTab(QWidget *page, const QIcon &icon, const QString &label)
{
    return insertTab(-1, page, icon, label);
}

int CustomTabWidget::insertTab(int index, QWidget *page, const QString &label)
{
    return insertTab(index, page, QIcon(), label);
}

int CustomTabWidget::insertTab(int index, QWidget *page, const QIcon &icon,
                               const QString &label)
{
    if (!page)
        return -1;
    // A page already in the container keeps its place; adding it twice would leave
    // a tab without a page.
    const int existing = indexOf(page);
    if (existing >= 0)
        return existing;
    // A negative index or one past the end appends; both addTab() overloads rely on this by
    // passing -1.
    if (index < 0 || index > count())
        index = count();
    {
        // The stack must hold the page before the bar announces the new current
        // tab, or the first tab's page would not be shown.
        const QSignalBlocker blocker(m_stack);
        m_stack->insertWidget(index, page);
    }
    const int at = m_bar->insertTab(index, icon, label);
    // Inserting before the current tab shifts it: with tab 1 current, an insert at 0 makes the
    // bar's current index 2, and the stack has to follow.
    m_stack->setCurrentIndex(m_bar->currentIndex());
    return at;
}

void CustomTabWidget::removeTab(int index)
{
    QWidget *page = widget(index);
    if (!page)
        return;
    {
        const QSignalBlocker blocker(m_stack);
        // The page leaves the stack first, so when the bar picks a new current tab and signals it,
        // that index already fits the shortened stack. The page stays a child of the stack until
        // someone reparents it.
        m_stack->removeWidget(page);
    }
    m_bar->removeTab(index);
    m_stack->setCurrentIndex(m_bar->currentIndex());
}

void CustomTabWidget::clear()
{
    // Removing from the end leaves the indexes of the remaining pages alone.
    while (count() > 0)
        removeTab(count() - 1);
}

int CustomTabWidget::count() const
{
    return m_bar->count();
}

int CustomTabWidget::indexOf(const QWidget *page) const
{
    return page ? m_stack->indexOf(page) : -1;
}

QWidget *CustomTabWidget::widget(int index) const
{
    return m_stack->widget(index);
}

int CustomTabWidget::currentIndex() const
{
    return m_bar->currentIndex();
}

QWidget *CustomTabWidget::currentWidget() const
{
    return m_stack->currentWidget();
}

void CustomTabWidget::setTabText(int index, const QString &text)
{
    m_bar->setTabText(index, text);
}

QString CustomTabWidget::tabText(int index) const
{
    return m_bar->tabText(index);
}

void CustomTabWidget::setTabIcon(int index, const QIcon &icon)
{
    m_bar->setTabIcon(index, icon);
}

QIcon CustomTabWidget::tabIcon(int index) const
{
    return m_bar->tabIcon(index);
}

void CustomTabWidget::setTabToolTip(int index, const QString &tip)
{
    m_bar->setTabToolTip(index, tip);
}

QString CustomTabWidget::tabToolTip(int index) const
{
    return m_bar->tabToolTip(index);
}

void CustomTabWidget::setTabEnabled(int index, bool enabled)
{
    m_bar->setTabEnabled(index, enabled);
    // The bar only blocks selecting the tab; disabling the page as well stops its controls from
    // taking input.
    if (QWidget *page = widget(index))
        page->setEnabled(enabled);
}

bool CustomTabWidget::isTabEnabled(int index) const
{
    return m_bar->isTabEnabled(index);
}

void CustomTabWidget::setTabVisible(int index, bool visible)
{
    m_bar->setTabVisible(index, visible);
    // Hiding the current tab makes the bar move to another one, and the stack must show that tab's
    // page.
    m_stack->setCurrentIndex(m_bar->currentIndex());
}

bool CustomTabWidget::isTabVisible(int index) const
{
    return m_bar->isTabVisible(index);
}

void CustomTabWidget::setMovable(bool movable)
{
    m_bar->setMovable(movable);
}

bool CustomTabWidget::isMovable() const
{
    return m_bar->isMovable();
}

void CustomTabWidget::setTabsClosable(bool closable)
{
    m_bar->setTabsClosable(closable);
}

bool CustomTabWidget::tabsClosable() const
{
    return m_bar->tabsClosable();
}

void CustomTabWidget::setTabPosition(QTabWidget::TabPosition position)
{
    m_position = position;
    switch (position) {
    case QTabWidget::North:
        m_bar->setShape(QTabBar::RoundedNorth);
        m_layout->setDirection(QBoxLayout::TopToBottom);
        break;
    case QTabWidget::South:
        m_bar->setShape(QTabBar::RoundedSouth);
        // The bar was added to the layout first, so reversing the direction puts it below the
        // pages without rebuilding the layout.
        m_layout->setDirection(QBoxLayout::BottomToTop);
        break;
    case QTabWidget::West:
        m_bar->setShape(QTabBar::RoundedWest);
        m_layout->setDirection(QBoxLayout::LeftToRight);
        break;
    case QTabWidget::East:
        m_bar->setShape(QTabBar::RoundedEast);
        m_layout->setDirection(QBoxLayout::RightToLeft);
        break;
    }
    // The fixed direction is the bar's thickness: height for North and South, width for West and
    // East.
    const bool vertical = position == QTabWidget::West || position == QTabWidget::East;
    m_bar->setSizePolicy(vertical ? QSizePolicy::Fixed : QSizePolicy::Preferred,
                         vertical ? QSizePolicy::Preferred : QSizePolicy::Fixed);
}

QTabWidget::TabPosition CustomTabWidget::tabPosition() const
{
    return m_position;
}

void CustomTabWidget::setElideMode(Qt::TextElideMode mode)
{
    m_bar->setElideMode(mode);
}

void CustomTabWidget::setUsesScrollButtons(bool useButtons)
{
    m_bar->setUsesScrollButtons(useButtons);
}

void CustomTabWidget::setDocumentMode(bool set)
{
    m_bar->setDocumentMode(set);
}

void CustomTabWidget::setIconSize(const QSize &size)
{
    m_bar->setIconSize(size);
}

QTabBar *CustomTabWidget::tabBar() const
{
    return m_bar;
}

void CustomTabWidget::setCurrentIndex(int index)
{
    m_bar->setCurrentIndex(index);
}

void CustomTabWidget::setCurrentWidget(QWidget *page)
{
    const int index = indexOf(page);
    if (index >= 0)
        setCurrentIndex(index);
}

void CustomTabWidget::onTabMoved(int from, int to)
{
    // Keep the pages in the order of their tabs, so index i means the same page for
    // the bar and the stack.
    {
        const QSignalBlocker blocker(m_stack);
        // For pages A, B, C and a move from 0 to 2, taking A out leaves B, C and inserting at 2
        // gives B, C, A, the order the bar already has.
        QWidget *page = m_stack->widget(from);
        m_stack->removeWidget(page);
        m_stack->insertWidget(to, page);
    }
    m_stack->setCurrentIndex(m_bar->currentIndex());
    emit tabMoved(from, to);
}
