#pragma once

#include "model/trafficlog.h"

#include <QAbstractTableModel>
#include <QVector>

// The matching entries of a traffic log as table rows. Rows remember their entry's
// sequence number, so an entry that dropped out of the ring shows as empty instead of
// as its successor until the next rebuild.
class TrafficTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Column_Time, Column_Device, Column_Function, Column_Range, Column_Values,
                  Column_RoundTrip, Column_Result, Column_Request, Column_Reply, ColumnCount };

    // Characters a cell shows before "…".
    static constexpr int DisplayLength = 60;

    explicit TrafficTableModel(const TrafficLog *log, QObject *parent = nullptr);

    // Every matching entry afresh (a new filter, a cleared log, another language).
    void rebuild(const TrafficLog::Filter &filter);
    // Only what changed since the last call: rows of entries that dropped out of the
    // ring go, matching new entries come; the rows in between are left alone.
    void update(const TrafficLog::Filter &filter);
    void retranslate();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The entry of a row, or null when it has dropped out.
    const TrafficEntry *entry(int row) const;

private:
    struct Row
    {
        qint64 seq;        // the entry's sequence number in the log
        QStringList texts; // the columns' texts, made once
        bool ok;
    };
    Row makeRow(qint64 seq, const TrafficEntry &e) const;

    const TrafficLog *m_log;
    QVector<Row> m_rows;
    qint64 m_seen = 0; // appended() at the last rebuild or update
};
