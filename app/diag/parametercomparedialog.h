#pragma once

#include "model/parameterapplysession.h"
#include "model/parameterdifference.h"
#include "velura/framelessdialog.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>

#include <memory>

class ConnectSnapshot;
class DeviceSession;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// Shows where the device's configuration differs from a parameter file, from the
// values it had when the program connected, or from another device of the line (the
// reference), and writes the checked entries on request. The device's regions (and the
// reference's) are read afresh before the comparison; nothing is written without
// "Apply selected".
class ParameterCompareDialog : public FramelessDialog
{
    Q_OBJECT

public:
    enum Column { Column_Check, Column_Region, Column_Register, Column_Name, Column_Device,
                  Column_Other, Column_Result, ColumnCount };

    // Compares with the chosen regions of a parameter file.
    ParameterCompareDialog(DeviceSession *device, int deviceId, const QJsonObject &document,
                           const QList<int> &regions, const QString &fileName,
                           QWidget *parent = nullptr);
    // Compares with the values read when the connection was made.
    ParameterCompareDialog(DeviceSession *device, int deviceId,
                           const ConnectSnapshot *snapshot, QWidget *parent = nullptr);
    // Compares device deviceId with device referenceId of the same line, over every
    // region of the configuration files; both can be chosen again in the dialog.
    ParameterCompareDialog(DeviceSession *device, int deviceId, int referenceId,
                           QWidget *parent = nullptr);
    ~ParameterCompareDialog() override;

    // The device compared, and the reference device (-1 unless two devices are compared).
    int deviceId() const { return m_deviceId; }
    int referenceId() const { return m_referenceId; }
    void setDevices(int reference, int compared);

    // Reads the regions from the device and fills the table; the dialog shows the
    // reading and its outcome.
    void refresh();
    bool isReading() const { return m_reading; }
    const QList<ParameterDifference> &entries() const { return m_entries; }
    ParameterApplySession *session() const { return m_session; }

    // The checked entries, in table order.
    QList<ParameterDifference> checkedEntries() const;
    // Saves the differing entries (device values) as a parameter file.
    bool saveDifferences(const QString &path, QString *error) const;

public slots:
    void applySelected();
    void cancelApply();
    void retranslateUi();

protected:
    void changeEvent(QEvent *event) override;
    void reject() override;

private:
    void build();
    void onReadsDone(bool ok, const QString &cause);
    void compare();
    void fillTable();
    void applyFilter();
    void updateRow(int row);
    void updateButtons();
    void onSaveClicked();
    void onApplyFinished();
    bool comparesDevices() const { return m_referenceId >= 0; }
    void fillDeviceChoices();

    QPointer<DeviceSession> m_device;
    int m_deviceId;
    int m_referenceId = -1;
    QJsonObject m_document;
    QList<int> m_regions;
    QString m_fileName;
    const ConnectSnapshot *m_snapshot = nullptr;

    QList<ParameterDifference> m_entries;
    QList<int> m_sessionRows; // table row of each session row
    ParameterApplySession *m_session = nullptr;
    bool m_reading = false;
    QString m_status;
    int m_readGeneration = 0;

    QLabel *m_title = nullptr;
    QLabel *m_referenceLabel = nullptr;
    QComboBox *m_referenceChoice = nullptr;
    QLabel *m_comparedLabel = nullptr;
    QComboBox *m_comparedChoice = nullptr;
    QLabel *m_filterLabel = nullptr;
    QComboBox *m_filter = nullptr;
    QTableWidget *m_table = nullptr;
    QLabel *m_summary = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_refresh = nullptr;
};
