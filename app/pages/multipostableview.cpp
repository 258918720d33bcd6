/*
 * Shows the program points as an editable table and turns a committed cell into a write request
 * for the registers behind it. initTable builds the model, a second view laid over the right edge
 * that shows only the button column, and one delegate per kind of value. Register values enter
 * through fillRow, which also marks the row as known; that mark decides whether a commit or a Go
 * click is passed on, and forget takes it back. The view reaches the device only through its
 * signals, so a new value returns by way of a later fillRow.
 */
#include "multipostableview.h"

#include "customcomboboxdelegate.h"
#include "customdoublespindelegate.h"
#include "customlineeditdelegate.h"
#include "customspindelegate.h"
#include "model/localizedstring.h"
#include "model/registermap.h"
#include "model/tarvikdatamodel.h"
#include "multipostablemodel.h"
#include "registergroup.h"
#include "velura/custompushbutton.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QSpacerItem>
#include <QSpinBox>

#include <array>
#include <cmath>
#include <limits>

namespace {

using RM = RegisterMap;

// The registers of point 1, whose limits every point shares.
constexpr int pointRegister(int offset)
{
    // Works for the limits because offset 0 of the first block is the first point's own start.
    return RegisterMap::PointBlockFirst + offset;
}
// Equals Column_Wait + 1. The comment and button columns come after these and have no register, so
// columnOffsets must not be indexed with them.
constexpr int EditedColumnCount = 7; // columns backed by registers
constexpr int FunctionColumnWidth = 180;

// The register of each edited column, as an offset into the row's point block.
constexpr std::array<int, EditedColumnCount> columnOffsets{
    RM::PointModeOffset,    RM::PointPositionOffset,  RM::PointSpeedOffset,
    RM::PointForceOffset,   RM::PointUpSlopeOffset,   RM::PointDownSlopeOffset,
    RM::PointWaitOffset,
};

// Rows count from 0, so row 0 is the first block and row 2 starts two whole block sizes after it.
int pointBlock(int row)
{
    return RM::PointBlockFirst + RM::PointBlockSize * row;
}

} // namespace

MultiPosTableView::MultiPosTableView(QWidget *parent)
    : CustomTableView(parent)
{
}

// The delegates are children of this view and are still alive here, so their signals can be cut
// before the base classes take the editors down.
MultiPosTableView::~MultiPosTableView()
{
    // An editor still open loses focus while the view is torn down and commits; by
    // then this object can no longer turn the commit into a write.
    for (QObject *d : {static_cast<QObject *>(m_modeDelegate),
                       static_cast<QObject *>(m_positionDelegate),
                       static_cast<QObject *>(m_speedDelegate),
                       static_cast<QObject *>(m_forceDelegate),
                       static_cast<QObject *>(m_slopeDelegate),
                       static_cast<QObject *>(m_waitDelegate),
                       static_cast<QObject *>(m_commentDelegate)}) {
        // The pointers are null when initTable never ran.
        if (d)
            d->disconnect(this);
    }
}

// The texts are looked up on each call instead of being stored, so a call after a language change
// gives the new language.
QString MultiPosTableView::headerText(int column)
{
    switch (column) {
    case Column_MovementMode:
        return tr("Mode");
    case Column_Position:
        return tr("Position");
    case Column_Speed:
        return tr("Speed");
    case Column_Force:
        return tr("Force");
    case Column_UpSlope:
        return tr("UpSlope(‰)");
    case Column_DownSlope:
        return tr("DownSlope(‰)");
    case Column_Wait:
        return tr("Wait(ms)");
    case Column_Comment:
        return tr("Comment");
    case Column_Function:
        return tr("Function");
    default:
        return QString();
    }
}

// Each entry pairs the text shown with the register code. A commit sends the code, so the order of
// the entries and the language have no influence on what is written.
QList<QVariantList> MultiPosTableView::movementModeItems()
{
    QList<QVariantList> items;
    const RegisterConfig mode =
        RegisterGroup::tableEntry(pointRegister(RegisterMap::PointModeOffset));
    for (int code : mode.codes)
        items.append({mode.codeText(code), code});
    return items;
}

// Meant to run once per view. The model comes first because the overlay shares it, and the
// delegates exist before resetLimits and the column assignment use them.
void MultiPosTableView::initTable()
{
    m_model = new MultiPosTableModel(RowCount, ColumnCount, this);
    setModel(m_model);
    for (int c = 0; c < ColumnCount; ++c) {
        // Padding keeps the button column wide enough before the first resize.
        const QString padding(12, QLatin1Char(' '));
        const QString text = c == Column_Function ? padding + headerText(c) + padding
                                                  : headerText(c);
        m_model->setHeaderData(c, Qt::Horizontal, text, Qt::EditRole);
    }
    QFont headerFont = horizontalHeader()->font();
    headerFont.setPointSize(11);
    horizontalHeader()->setFont(headerFont);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setMinimumSectionSize(120);

    m_frozenView = new CustomTableView(this);
    m_frozenView->setModel(m_model);
    // Sharing the selection keeps both views on the same current cell. It has to follow setModel,
    // which gives a view a fresh selection model of its own.
    m_frozenView->setSelectionModel(selectionModel());
    m_frozenView->setFocusPolicy(Qt::NoFocus);
    m_frozenView->verticalHeader()->hide();
    m_frozenView->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozenView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozenView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The overlay and the viewport are siblings; this order keeps the scrolling cells from being
    // painted over the buttons.
    viewport()->stackUnder(m_frozenView);
    m_frozenView->show();

    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            &MultiPosTableView::updateSectionWidth);
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            &MultiPosTableView::updateSectionHeight);
    // The two scroll bars drive each other so that the buttons stay level with their rows. This
    // does not loop, because setValue emits valueChanged only when the value really changes.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_frozenView->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(m_frozenView->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
            &QScrollBar::setValue);

    // The buttons live in the overlay, so in this view the padded header text is what gives the
    // column its width. The new width reaches the overlay through updateSectionWidth.
    resizeColumnToContents(Column_Function);
    updateFrozenTableGeometry();

    for (int c = 0; c < ColumnCount; ++c) {
        if (c <= Column_Wait)
            setColumnWidth(c, 160);
        else if (c == Column_Comment)
            setColumnWidth(c, 200);
        // The overlay hides all but the button column, while this view keeps that column too: it
        // reserves the space that the overlay covers.
        if (c != Column_Function)
            m_frozenView->setColumnHidden(c, true);
    }

    initUI();
    // The overlay has rows of its own, and a different default height would let the buttons drift
    // away from their rows.
    m_frozenView->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    for (int r = 0; r < RowCount; ++r) {
        // The button column gets no item. fillRow and forget write into existing items and skip a
        // cell that has none.
        for (int c = 0; c <= Column_Comment; ++c) {
            // Empty until the row is read from the device.
            m_model->setItem(r, c, new QStandardItem);
        }
        // Created without a parent; setIndexWidget at the end of the loop body hands it to the
        // overlay, which then owns it together with its buttons.
        auto *cell = new QWidget;
        auto *layout = new QHBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *teach = new CustomPushButton(tr("Teach"), cell);
        // The two properties let a single slot serve all the buttons: onTableBtnClicked reads the
        // row and the function back from its sender.
        teach->setProperty("row_index", r);
        teach->setProperty("func_type", int(Func_Teach));
        auto *run = new CustomPushButton(tr("Go"), cell);
        run->setProperty("row_index", r);
        run->setProperty("func_type", int(Func_Run));
        layout->addWidget(teach);
        layout->addWidget(run);
        layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        m_teachButtons.append(teach);
        // Appended in row order, since setGoEnabled uses the row as the index into this list.
        m_goButtons.append(run);
        // A point nobody read cannot be run: Go would send whatever the cells hold.
        run->setEnabled(false);
        connect(teach, &QPushButton::clicked, this, &MultiPosTableView::onTableBtnClicked);
        connect(run, &QPushButton::clicked, this, &MultiPosTableView::onTableBtnClicked);
        // The button itself is the context object, so the connection ends with the button and the
        // lambda cannot run on a deleted one.
        connect(this, &MultiPosTableView::retranslateButtonText, teach,
                [teach] { teach->setText(tr("Teach")); });
        connect(this, &MultiPosTableView::retranslateButtonText, run,
                [run] { run->setText(tr("Go")); });
        m_frozenView->setIndexWidget(m_model->index(r, Column_Function), cell);
    }

    m_modeDelegate = new CustomComboBoxDelegate(this);
    m_modeDelegate->setItems(movementModeItems());
    m_positionDelegate = new CustomDoubleSpinDelegate(this);
    m_speedDelegate = new CustomSpinDelegate(this);
    m_forceDelegate = new CustomSpinDelegate(this);
    m_slopeDelegate = new CustomSpinDelegate(this);
    m_waitDelegate = new CustomSpinDelegate(this);
    m_commentDelegate = new CustomLineEditDelegate(this);
    resetLimits();

    // Indexed by column, so the order must match TableColumn. The slope delegate stands at 4 and
    // 5, which gives both slopes the same limits.
    const std::array<QAbstractItemDelegate *, Column_Comment + 1> delegates{
        m_modeDelegate,  m_positionDelegate, m_speedDelegate, m_forceDelegate,
        m_slopeDelegate, m_slopeDelegate,    m_waitDelegate,  m_commentDelegate,
    };
    for (int c = 0; c <= Column_Comment; ++c)
        setItemDelegateForColumn(c, delegates[size_t(c)]);
    // The view's own commit handler (connected when the delegate was installed) stores
    // the value first; this connection then turns it into a write. The slope delegate
    // serves two columns but must report each commit once.
    for (QAbstractItemDelegate *d : {static_cast<QAbstractItemDelegate *>(m_modeDelegate),
                                     static_cast<QAbstractItemDelegate *>(m_positionDelegate),
                                     static_cast<QAbstractItemDelegate *>(m_speedDelegate),
                                     static_cast<QAbstractItemDelegate *>(m_forceDelegate),
                                     static_cast<QAbstractItemDelegate *>(m_slopeDelegate),
                                     static_cast<QAbstractItemDelegate *>(m_waitDelegate)}) {
        // The comment delegate is not in this list: a comment has no register and stays in the
        // model only.
        connect(d, &QAbstractItemDelegate::commitData, this, &MultiPosTableView::onDataCommitted);
    }
}

// Replaces limits that the tab took from one device, so that they do not carry over to the next.
void MultiPosTableView::resetLimits()
{
    // One pointer stands for all of them, because initTable creates every delegate before it calls
    // this.
    if (!m_positionDelegate)
        return;
    const RegisterConfig position =
        RegisterGroup::tableEntry(pointRegister(RegisterMap::PointPositionOffset));
    m_positionDelegate->setMinimum(position.minimum);
    m_positionDelegate->setMaximum(position.maximum);
    const auto limit = [](CustomSpinDelegate *delegate, int offset) {
        const RegisterConfig reg = RegisterGroup::tableEntry(pointRegister(offset));
        delegate->setRange(int(reg.minimum), int(reg.maximum));
    };
    limit(m_speedDelegate, RegisterMap::PointSpeedOffset);
    limit(m_forceDelegate, RegisterMap::PointForceOffset);
    limit(m_slopeDelegate, RegisterMap::PointUpSlopeOffset);
    limit(m_waitDelegate, RegisterMap::PointWaitOffset);
}

void MultiPosTableView::setTeachEnabled(bool enabled)
{
    for (QAbstractButton *b : std::as_const(m_teachButtons))
        b->setEnabled(enabled);
}

// An unknown row is ignored, which also covers a call before initTable, when the list is still
// empty.
void MultiPosTableView::setGoEnabled(int row, bool enabled)
{
    if (row >= 0 && row < m_goButtons.size())
        m_goButtons.at(row)->setEnabled(enabled);
}

// The x position, in this view's coordinates, where the scrolling columns end and the overlay
// begins. With a 800 wide header, a 180 wide button column, a 30 wide row header and a frame of 1
// this gives 800 - 180 + 30 + 1 = 651.
int MultiPosTableView::frozenRightEdge() const
{
    return horizontalHeader()->width() - m_frozenView->columnWidth(Column_Function)
           + verticalHeader()->width() + frameWidth();
}

void MultiPosTableView::updateFrozenTableGeometry()
{
    if (!m_frozenView)
        return;
    // The overlay starts one pixel higher and is one pixel taller than header and viewport
    // together, so its lower edge still meets the lower edge of the viewport.
    m_frozenView->setGeometry(frozenRightEdge(), frameWidth() - 1,
                              m_frozenView->columnWidth(Column_Function),
                              horizontalHeader()->height() + viewport()->height() + 1);
}

// The base class goes first, because the overlay's place is worked out from the header and
// viewport sizes. The event may also arrive before initTable has made the overlay.
void MultiPosTableView::resizeEvent(QResizeEvent *event)
{
    CustomTableView::resizeEvent(event);
    if (!m_frozenView)
        return;
    setColumnWidth(Column_Function, FunctionColumnWidth);
    // Needed even though a width change already moves the overlay: when the column keeps its
    // width, no sectionResized signal comes, yet the right edge has moved.
    updateFrozenTableGeometry();
}

void MultiPosTableView::updateSectionWidth(int logicalIndex, int oldSize, int newSize)
{
    Q_UNUSED(oldSize)
    if (logicalIndex != Column_Function || !m_frozenView)
        return;
    m_frozenView->setColumnWidth(Column_Function, newSize);
    updateFrozenTableGeometry();
}

void MultiPosTableView::updateSectionHeight(int logicalIndex, int oldSize, int newSize)
{
    Q_UNUSED(oldSize)
    if (m_frozenView)
        m_frozenView->setRowHeight(logicalIndex, newSize);
}

QModelIndex MultiPosTableView::moveCursor(CursorAction cursorAction,
                                          Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = CustomTableView::moveCursor(cursorAction, modifiers);
    if (m_frozenView && cursorAction == MoveRight && current.column() < Column_Function) {
        // A column moving under the button column is scrolled out from under it.
        const QRect rect = visualRect(current);
        // The test looks one column width beyond the cell, so scrolling starts before the cell
        // itself is covered: with the edge at 651, a 160 wide cell ending at 500 already triggers
        // it, since 660 is more than 651.
        const int width = columnWidth(current.column());
        if (rect.right() + width > frozenRightEdge()) {
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - width
                                            + rect.right());
        }
    }
    return current;
}

void MultiPosTableView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // The button column never scrolls into view: it is always shown by the overlay.
    if (index.column() != Column_Function)
        CustomTableView::scrollTo(index, hint);
}

void MultiPosTableView::onTableBtnClicked()
{
    // sender() is set only while a signal is being delivered, so a direct call does nothing.
    QObject *button = sender();
    if (!button)
        return;
    const int row = button->property("row_index").toInt();
    // A connected button must carry both properties. A missing one reads as 0, which would mean
    // the first row or Teach.
    switch (button->property("func_type").toUInt()) {
    case Func_Teach:
        emit tabFuncTeach(row);
        break;
    case Func_Run:
        if (m_model && m_model->isRowKnown(row))
            emit tabFuncRun(row);
        break;
    default:
        break;
    }
}

// Takes the value from the editor, not from the model, and asks for a write of just the registers
// behind that cell.
void MultiPosTableView::onDataCommitted(QWidget *editor)
{
    if (!editor)
        return;
    // The editor sits on its cell, so its position identifies the cell; the signal itself carries
    // no index.
    const QModelIndex index = indexAt(editor->pos());
    // Also keeps the column inside columnOffsets, which ends at Column_Wait.
    if (!index.isValid() || index.column() > Column_Wait)
        return;
    const int row = index.row();
    const int column = index.column();
    // An editor left open while the row was forgotten commits nothing to the device.
    if (!m_model->isRowKnown(row))
        return;
    const int address = pointBlock(row) + columnOffsets[size_t(column)];

    QList<int> values;
    if (column == Column_MovementMode) {
        auto *box = qobject_cast<QComboBox *>(editor);
        if (!box)
            return;
        // The register takes the mode's code, not its text or its place in the list.
        values.append(box->currentData(Qt::UserRole).toInt());
    } else if (column == Column_Position) {
        auto *box = qobject_cast<QDoubleSpinBox *>(editor);
        if (!box)
            return;
        std::array<unsigned short, 2> words{};
        // A position is one 32-bit number across two registers, so both words go out in one write.
        // The fraction is dropped toward zero: 12.7 becomes 12 and -12.7 becomes -12.
        IDataModel::setLongABCD(static_cast<int>(std::trunc(box->value())), words.data());
        values = {words[0], words[1]};
    } else {
        auto *box = qobject_cast<QSpinBox *>(editor);
        if (!box)
            return;
        values.append(box->value());
    }
    // The registers written are read back at once, two for a position and one for any other
    // column, so the row can be refilled with what the device holds.
    emit writeData(address, values, address, int(values.size()));
}

void MultiPosTableView::fillFromImage(const TarvikDataModel &image)
{
    for (int r = 0; r < RowCount; ++r)
        fillRow(image, r);
}

void MultiPosTableView::fillRow(const TarvikDataModel &image, int r)
{
    if (!m_model || r < 0 || r >= RowCount)
        return;
    auto setCell = [this, r](int column, const QVariant &value, int role) {
        if (QStandardItem *item = m_model->item(r, column))
            item->setData(value, role);
    };
    const int b = pointBlock(r);
    // One block is fetched for the whole row, and the offsets below index into it.
    const QVector<unsigned short> w = image.registers(b, RM::PointBlockSize);
    // Registers hold unsigned words; the cast restores the sign, so 65486 is shown as -50.
    auto s16 = [&w](int offset) { return int(static_cast<qint16>(w.at(offset))); };
    const int mode = s16(RM::PointModeOffset);
    setCell(Column_MovementMode, Tarvik::LocalizedString::movementModeText(mode),
            Qt::DisplayRole);
    // The code is kept beside the text, because retranslate needs it to name the mode again and a
    // single move needs it for its command.
    setCell(Column_MovementMode, mode, Qt::UserRole);
    setCell(Column_Position, IDataModel::getLongABCD(w.constData() + RM::PointPositionOffset),
            Qt::DisplayRole);
    setCell(Column_Speed, s16(RM::PointSpeedOffset), Qt::DisplayRole);
    setCell(Column_Force, s16(RM::PointForceOffset), Qt::DisplayRole);
    setCell(Column_UpSlope, s16(RM::PointUpSlopeOffset), Qt::DisplayRole);
    setCell(Column_DownSlope, s16(RM::PointDownSlopeOffset), Qt::DisplayRole);
    // The wait time is unsigned: 40000 stays 40000, where the signed reading would give -25536.
    setCell(Column_Wait, int(w.at(RM::PointWaitOffset)), Qt::DisplayRole);
    // Set after the cells are filled, so a row never counts as known while it still shows old or
    // empty values.
    m_model->setRowKnown(r, true);
    setGoEnabled(r, true);
}

void MultiPosTableView::forget()
{
    if (!m_model)
        return;
    for (int r = 0; r < RowCount; ++r) {
        // The mark goes before the cells are emptied, so that a commit from an editor still open
        // is already refused.
        m_model->setRowKnown(r, false);
        setGoEnabled(r, false);
        for (int c = Column_MovementMode; c <= Column_Wait; ++c) {
            if (QStandardItem *item = m_model->item(r, c)) {
                item->setData(QVariant(), Qt::DisplayRole);
                // The mode code has to go as well, or retranslate would write a mode text back
                // into the empty row.
                item->setData(QVariant(), Qt::UserRole);
            }
        }
    }
}

void MultiPosTableView::retranslate()
{
    if (!m_model)
        return;
    QStringList labels;
    for (int c = 0; c < ColumnCount; ++c)
        labels << headerText(c);
    m_model->setHorizontalHeaderLabels(labels);
    // The list entries contain translated texts, so they are rebuilt; their codes stay the same.
    m_modeDelegate->setItems(movementModeItems());
    for (int r = 0; r < RowCount; ++r) {
        QStandardItem *item = m_model->item(r, Column_MovementMode);
        // A row whose mode was never read has no code to name.
        if (item && item->data(Qt::UserRole).isValid()) {
            item->setData(Tarvik::LocalizedString::movementModeText(
                              item->data(Qt::UserRole).toInt()),
                          Qt::DisplayRole);
        }
    }
    // The buttons are widgets outside the model, so each one listens for this signal and fetches
    // its own text.
    emit retranslateButtonText();
}
