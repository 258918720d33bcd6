/*
 * Applies a fixed set of display and selection settings to a QTableView, but only when initUI() is
 * called; the constructor leaves Qt's defaults in place.
 */
#include "customtableview.h"

#include <QHeaderView>

CustomTableView::CustomTableView(QWidget *parent)
    : QTableView(parent)
{
}

void CustomTableView::initUI()
{
    setAlternatingRowColors(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setShowGrid(true);
    // Scrolling by whole items would make a column wider than the viewport hard to read.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    QHeaderView *horizontal = horizontalHeader();
    horizontal->setDefaultAlignment(Qt::AlignCenter);
    horizontal->setStretchLastSection(true);
    horizontal->setHighlightSections(false);
    horizontal->setMinimumSectionSize(48);

    QHeaderView *vertical = verticalHeader();
    vertical->setDefaultAlignment(Qt::AlignCenter);
    vertical->setHighlightSections(false);
    // Cells hold spin boxes and combo boxes while edited; they need the height.
    vertical->setDefaultSectionSize(32);
    // Rows start at 32 pixels and can be dragged down to 24, no further.
    vertical->setMinimumSectionSize(24);
}
