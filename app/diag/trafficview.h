#pragma once

#include "app/pages/basewidget.h"
#include "model/trafficlog.h"

#include <QTimer>

class LinePanel;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;
class TrafficTableModel;

// The console dock's table of every request and its outcome, with the "Line" panel of
// the connection's statistics beside it. The bus reports its traffic only while this
// view is shown and not paused; hidden, it costs the machine thread one flag test per
// request.
class TrafficView : public BaseWidget
{
    Q_OBJECT

public:
    explicit TrafficView(QWidget *parent = nullptr);

    const TrafficLog &log() const { return m_log; }
    TrafficTableModel *model() const { return m_model; }
    LinePanel *linePanel() const { return m_linePanel; }
    TrafficLog::Filter filter() const;
    bool isPaused() const { return m_paused; }
    // Whether the bus is asked to report its traffic now.
    bool isWatching() const { return m_watching; }
    bool saveTo(const QString &path, QString *error) const;

public slots:
    void onSessionRegistered() override;
    void retranslateUi() override;
    void addRecord(const TrafficRecord &record);
    void setPaused(bool paused);
    void clear();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updateWatch();
    void refresh();
    void onSaveClicked();

    TrafficLog m_log;
    TrafficTableModel *m_model;
    QTableView *m_table;
    LinePanel *m_linePanel;
    QComboBox *m_function;
    QLabel *m_rangeLabel;
    QSpinBox *m_first;
    QSpinBox *m_last;
    QCheckBox *m_failuresOnly;
    QPushButton *m_pause;
    QPushButton *m_clear;
    QPushButton *m_save;
    QLabel *m_count;
    QTimer m_refreshTimer;
    bool m_paused = false;
    bool m_watching = false;
    bool m_dirty = false;
    bool m_refilter = false; // the rows must be made afresh
};
