#pragma once

#include "model/registermap.h"
#include "velura/customtableview.h"

#include <QList>

class CustomComboBoxDelegate;
class CustomDoubleSpinDelegate;
class CustomLineEditDelegate;
class CustomSpinDelegate;
class QAbstractButton;
class MultiPosTableModel;
class TarvikDataModel;

// The table of the sixteen program points. The Function column with a Teach and a Go
// button per row stays at the right edge while the other columns scroll under it.
// The view does not talk to the device: a committed cell becomes a writeData request
// for the registers behind it, and the buttons ask the tab to teach or run a point.
class MultiPosTableView : public CustomTableView
{
    Q_OBJECT

public:
    enum TableColumn {
        Column_MovementMode = 0,
        Column_Position = 1,
        Column_Speed = 2,
        Column_Force = 3,
        Column_UpSlope = 4,
        Column_DownSlope = 5,
        Column_Wait = 6,
        Column_Comment = 7,
        Column_Function = 8,
    };
    Q_ENUM(TableColumn)

    enum TableFunc {
        Func_Teach = 0,
        Func_Run = 1,
    };
    Q_ENUM(TableFunc)

    static constexpr int RowCount = RegisterMap::PointCount;
    static constexpr int ColumnCount = 9;

    explicit MultiPosTableView(QWidget *parent = nullptr);
    ~MultiPosTableView() override;

    // Builds the model, the frozen button column and the delegates; the tab calls it
    // once its form is set up.
    void initTable();

    MultiPosTableModel *tableModel() const { return m_model; }
    CustomTableView *frozenView() const { return m_frozenView; }

    // Rewrites the sixteen rows from the register image; comments stay. Every row then
    // counts as read from the device.
    void fillFromImage(const TarvikDataModel &image);
    // Rewrites one row from the register image, which holds that row as read from the
    // device: its cells become editable and its Go button usable.
    void fillRow(const TarvikDataModel &image, int row);
    // Empties every row's register cells (comments stay): none of them holds a value
    // read from the device any more, so none can be edited or run.
    void forget();
    // The editors' limits as the register table gives them, until the device's own
    // mapping limits are read.
    void resetLimits();
    // Teach needs values beyond the row; the tab says when they are known.
    void setTeachEnabled(bool enabled);
    // Header labels, mode texts and button texts in the current language.
    void retranslate();

    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

signals:
    void retranslateButtonText();
    void writeData(int write_addr, QList<int> values, int read_addr, int read_num);
    void tabFuncTeach(int idx);
    void tabFuncRun(int idx);

public slots:
    void onTableBtnClicked();
    void onDataCommitted(QWidget *editor);
    void updateSectionWidth(int logicalIndex, int oldSize, int newSize);
    void updateSectionHeight(int logicalIndex, int oldSize, int newSize);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    static QString headerText(int column);
    static QList<QVariantList> movementModeItems();
    void updateFrozenTableGeometry();
    int frozenRightEdge() const;

    void setGoEnabled(int row, bool enabled);

    MultiPosTableModel *m_model = nullptr;
    QList<QAbstractButton *> m_teachButtons;
    QList<QAbstractButton *> m_goButtons;
    CustomTableView *m_frozenView = nullptr;
    CustomComboBoxDelegate *m_modeDelegate = nullptr;
    CustomDoubleSpinDelegate *m_positionDelegate = nullptr;
    CustomSpinDelegate *m_speedDelegate = nullptr;
    CustomSpinDelegate *m_forceDelegate = nullptr;
    CustomSpinDelegate *m_slopeDelegate = nullptr;
    CustomSpinDelegate *m_waitDelegate = nullptr;
    CustomLineEditDelegate *m_commentDelegate = nullptr;
};
