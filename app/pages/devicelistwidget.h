#pragma once

#include "basewidget.h"

#include <QHash>
#include <QList>
#include <QPair>

class ParameterCompareDialog;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

// The devices of the line beside the pages: one row per device id with its state
// lamp from the session's light poll, its product ID once read, its "Set on all
// selected" check box and the result of the last write sent to the ticked devices.
// Selecting a row makes every page show that device. Hidden while the line has one
// device; for a broadcast it says that writes go to every device without an answer.
class DeviceListWidget : public BaseWidget
{
    Q_OBJECT

public:
    // A row: the state lamp, then the device's id, its "Set on all selected" check box,
    // its product ID and the last write's result, one above the other.
    enum Column { ColumnState, ColumnDevice, ColumnCount };

    explicit DeviceListWidget(QWidget *parent = nullptr);

    // The list is worth showing: several devices, or the broadcast.
    bool isWanted() const;
    // Which device the pages show ("Device 2, product ID ..."); empty when the list is
    // not wanted or no connection runs.
    QString shownDeviceText() const;
    // The row of a device id; -1 when it has none.
    int rowOf(int id) const;
    // The texts a row shows: its id, product ID and result (empty when none).
    QLabel *idLabel(int id) const;
    QLabel *productLabel(int id) const;
    QLabel *resultLabel(int id) const;
    // Opens the comparison of compared with reference (both read afresh).
    ParameterCompareDialog *compareDevices(int reference, int compared);

signals:
    void shownDeviceChanged(const QString &text);

public slots:
    void onSessionRegistered() override;
    void receiveDeviceState(DeviceSession::Phase phase, QVariantHash args) override;
    void retranslateUi() override;
    void clearResults();

private:
    struct Result
    {
        DeviceSession::WriteOutcome outcome;
        QString cause;
    };

    void rebuild();
    void showState(int id);
    void showProductId(int id);
    void showResult(int id);
    void takeResult(int id, int addr, int count, DeviceSession::WriteOutcome outcome,
                    const QString &cause);
    void followSelection(int id);
    void onRowChosen();
    void onCompareClicked();
    void fitHeight();
    QLabel *rowLabel(const char *kind, int id) const;
    void updateButtons();
    QString productIdOf(int id) const;
    QString resultText(const Result &result) const;
    void announceShownDevice();

    QLabel *m_title = nullptr;
    QLabel *m_broadcast = nullptr;
    QTableWidget *m_table = nullptr;
    QPushButton *m_clear = nullptr;
    QPushButton *m_compare = nullptr;
    QList<int> m_ids;
    QHash<int, Result> m_results;
    // The write whose results are shown (address, count): a result for another write,
    // or a second one for the same device, starts a new set of results.
    QPair<int, int> m_resultWrite{-1, 0};
    QString m_announced;
};
