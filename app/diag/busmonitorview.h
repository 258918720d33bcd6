#pragma once

#include "app/pages/basewidget.h"
#include "app/serialportscanner.h"
#include "model/busstatistics.h"

#include <QString>
#include <QTimer>

class BusPortListener;
class BusTableModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QTableWidget;
struct RtuStreamFrame;

// The console dock's "Bus monitor": listens on a serial port of its own to a line that
// another master (a PLC) drives, and lists every request and reply decoded with the
// register table, with per-device counters and reply times. It works whether or not the
// window is connected, and it never transmits: the port is opened read-only. It refuses
// the port of the window's own connection, whose replies it would take away.
class BusMonitorView : public BaseWidget
{
    Q_OBJECT

public:
    explicit BusMonitorView(QWidget *parent = nullptr);
    ~BusMonitorView() override;

    BusTableModel *model() const { return m_model; }
    const BusStatistics &statistics() const { return m_stats; }
    bool isRunning() const;
    bool isPaused() const { return m_paused; }
    // The error shown until the user acts; empty when none.
    QString errorText() const;
    // How often the port list was filled from a scan.
    int portScans() const { return m_portScans; }
    // Writes the frames listed (those that pass the filter) as a pcap file.
    bool savePcap(const QString &path, QString *error) const;

public slots:
    void start();
    void stop();
    void setPaused(bool paused);
    void clear();
    void retranslateUi() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void addFrames(const QList<RtuStreamFrame> &frames);
    void refresh();
    void refreshDevices();
    void fitDevices();
    void applyFilter();
    void showError(const QString &text);
    void clearError();
    void updateState();
    void onSaveClicked();
    bool isSessionPort(const QString &port) const;

    BusPortListener *m_listener;
    BusTableModel *m_model;
    BusStatistics m_stats;
    SerialPortScanner m_scanner;
    QComboBox *m_port;
    QLabel *m_portLabel;
    QComboBox *m_baud;
    QComboBox *m_format;
    QPushButton *m_start;
    QLabel *m_state;
    QLabel *m_error;
    QLabel *m_idLabel;
    QSpinBox *m_id;
    QComboBox *m_function;
    QLineEdit *m_name;
    QPushButton *m_pause;
    QPushButton *m_clear;
    QPushButton *m_save;
    QLabel *m_count;
    QTableView *m_table;
    QTableWidget *m_devices;
    QTimer m_refreshTimer;
    QTimer m_portTimer;
    QString m_listening; // the port listened to, for the state line
    int m_portScans = 0;
    bool m_paused = false;
    bool m_dirty = false;
};
