#pragma once

#include "model/writerecord.h"

#include <QWidget>

#include <optional>

class HistoryStore;
class HistoryTableModel;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The History page: the recorded writes of this station, or of the plant when its
// database is set, filtered by device (product ID), register, user, time range and
// outcome, and exported as CSV for spreadsheets. Compare and Restore take a chosen
// record's device as it was at that time into the compare dialog, whose apply writes.
class HistoryPage : public QWidget
{
    Q_OBJECT

public:
    explicit HistoryPage(QWidget *parent = nullptr);

    // The store the page reads; without one the page says so and stays empty.
    void setStore(HistoryStore *store);

    // Runs the query of the filters now (the Search button).
    void search();
    // Writes the shown records to `path` as CSV; false with the reason.
    bool exportTo(const QString &path, QString *error);

    void retranslateUi();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void onExportClicked();
    // The record chosen in the table, if any; Compare and Restore start from it.
    std::optional<WriteRecord> chosenRecord() const;
    void updatePointButtons();
    // The chosen record's device as of its time against the connected device, in the
    // compare dialog; restore: what it applies is recorded as a restore.
    void compareAsOf(bool restore);
    void showNotice(const QString &title, const QString &text);
    void updateSummary();

    HistoryStore *m_store = nullptr;
    HistoryTableModel *m_model = nullptr;
    QLabel *m_deviceLabel = nullptr;
    QLineEdit *m_device = nullptr;
    QLabel *m_registerLabel = nullptr;
    QLineEdit *m_register = nullptr;
    QLabel *m_userLabel = nullptr;
    QLineEdit *m_user = nullptr;
    QCheckBox *m_sinceOn = nullptr;
    QDateTimeEdit *m_since = nullptr;
    QCheckBox *m_untilOn = nullptr;
    QDateTimeEdit *m_until = nullptr;
    QComboBox *m_outcome = nullptr;
    QPushButton *m_search = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_compare = nullptr;
    QPushButton *m_restore = nullptr;
    QTableView *m_table = nullptr;
    QLabel *m_summary = nullptr;
    bool m_searched = false;
    bool m_fromPlant = false;
    bool m_failed = false;
    QString m_error;
};
