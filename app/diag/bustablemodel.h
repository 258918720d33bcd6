#pragma once

#include "comm/rtustreamframe.h"
#include "model/busrow.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVector>

#include <deque>

// The frames a bus monitor captured, decoded with the register table, and the rows of
// those that pass the filter. New frames wait until showPending() (the view calls it on
// its refresh, and not while paused), so a burst of frames costs one table update. The
// oldest frames go once MaxFrames are kept.
class BusTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Column_Time, Column_Direction, Column_Id, Column_Function, Column_Content,
                  Column_Reply, ColumnCount };
    // Function filter values besides a function code.
    static constexpr int AllFunctions = -1;
    static constexpr int ExceptionsOnly = -2;
    static constexpr int GarbledOnly = -3;
    static constexpr int MaxFrames = 100000;

    struct Filter
    {
        int id = -1; // -1: every id
        int function = AllFunctions;
        // Part of a register's name, or an address ("0x0412", "1042") that a register of
        // the frame covers; empty: every frame.
        QString name;
        bool matches(const BusRow &row) const;
    };

    explicit BusTableModel(QObject *parent = nullptr);

    // Decodes and keeps the frames, and returns their rows; they are listed at the next
    // showPending().
    QList<BusRow> append(const QList<RtuStreamFrame> &frames);
    void showPending();
    void setFilter(const Filter &filter);
    const Filter &filter() const { return m_filter; }
    // Decodes every frame again (the language changed) and lists them afresh.
    void redecode();
    void clear();

    int capturedCount() const { return int(m_entries.size()); }
    // The frames of the rows listed, oldest first.
    QList<RtuStreamFrame> shownFrames() const;
    const BusRow &busRow(int row) const;

    // "Pos 1 = 25.00 mm, Pos 2 = 30.00 mm"; garbled and exception rows say why.
    static QString contentText(const BusRow &row);
    static QString directionText(const BusRow &row);
    static QString functionText(const BusRow &row);
    static QString timeText(qint64 timeUs);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Entry
    {
        RtuStreamFrame frame;
        BusRow row;
    };
    const Entry *entryAt(qint64 seq) const;
    void dropOldest();

    std::deque<Entry> m_entries;
    qint64 m_first = 0;  // sequence number of m_entries.front()
    qint64 m_listed = 0; // frames up to this sequence number were offered to the rows
    QVector<qint64> m_rows; // sequence numbers of the rows, ascending
    Filter m_filter;
};
