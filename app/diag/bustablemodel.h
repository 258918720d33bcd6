#pragma once

#include "comm/rtustreamframe.h"
#include "model/busrow.h"

#include <QAbstractTableModel>
#include <QCache>
#include <QList>
#include <QPair>
#include <QString>
#include <QVector>

#include <deque>

// The frames a bus monitor captured and the rows of those that pass the filter. A frame
// is kept as its bytes with the few facts the filter needs; its decoded form (names,
// values, units, in the current language) is made again when a row is shown, so that a
// long capture of a busy bus costs its bytes, not every register's texts. New frames
// wait until showPending() (the view calls it on its refresh, and not while paused), so
// a burst of frames costs one table update. The oldest frames go once MaxFrames are kept.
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
        // Part of a register's name, or an address ("0x0412", "1042") that the frame's
        // registers cover; empty: every frame.
        QString name;
    };

    explicit BusTableModel(QObject *parent = nullptr);

    // Decodes and keeps the frames, and returns their rows; they are listed at the next
    // showPending().
    QList<BusRow> append(const QList<RtuStreamFrame> &frames);
    void showPending();
    void setFilter(const Filter &filter);
    const Filter &filter() const { return m_filter; }
    // The language changed: rows are decoded afresh when next shown.
    void retranslate();
    void clear();

    int capturedCount() const { return int(m_entries.size()); }
    // The frames of the rows listed, oldest first.
    QList<RtuStreamFrame> shownFrames() const;
    // The decoded row, in the current language.
    BusRow busRow(int row) const;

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
    // A frame and what the filter asks of it.
    struct Entry
    {
        RtuStreamFrame frame;
        qint8 kind = BusRow::Garbled;
        qint16 id = -1;
        qint16 function = -1;
        // The holding or input registers the frame names, first and one past the last;
        // first == end when it names none.
        int first = 0;
        int end = 0;
    };
    // Address ranges [first, end) of the registers the name filter asks for.
    using Ranges = QList<QPair<int, int>>;
    static Entry entryOf(const RtuStreamFrame &frame, const BusRow &row);
    bool matches(const Entry &entry) const;
    static Ranges rangesOf(const QString &name);
    const Entry &entryAt(qint64 seq) const;
    void dropOldest();

    std::deque<Entry> m_entries;
    qint64 m_first = 0;  // sequence number of m_entries.front()
    qint64 m_listed = 0; // frames up to this sequence number were offered to the rows
    QVector<qint64> m_rows; // sequence numbers of the rows, ascending
    Filter m_filter;
    Ranges m_nameRanges;
    // Rows decoded for the cells in view, by sequence number.
    mutable QCache<qint64, BusRow> m_decoded;
};
