#pragma once

#include "model/writerecord.h"

#include <QAbstractTableModel>
#include <QList>

// The write records of the History page, one row each, newest first.
class HistoryTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        Column_Time,
        Column_Device,
        Column_Line,
        Column_Register,
        Column_Before,
        Column_Written,
        Column_ReadBack,
        Column_Outcome,
        Column_User,
        Column_Path,
        Column_Program,
        ColumnCount
    };

    explicit HistoryTableModel(QObject *parent = nullptr);

    void setRecords(const QList<WriteRecord> &records);
    const QList<WriteRecord> &records() const { return m_records; }

    // The outcome as the page shows it, in the current language.
    static QString outcomeText(WriteRecord::Outcome outcome);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Header and outcome texts of a new language.
    void retranslate();

private:
    QList<WriteRecord> m_records;
};
