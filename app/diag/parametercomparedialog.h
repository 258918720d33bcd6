#pragma once

#include "model/parameterapplysession.h"
#include "model/parameterdifference.h"
#include "velura/framelessdialog.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>

#include <memory>

class ConnectSnapshot;
class MachineThread;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class ThreadRegisterAccess;
struct CompareReadGuard;

// Shows where the device's configuration differs from a parameter file or from the
// values it had when the program connected, and writes the checked entries on request.
// The device's regions are read afresh before the comparison; nothing is written
// without "Apply selected".
class ParameterCompareDialog : public FramelessDialog
{
    Q_OBJECT

public:
    enum Column { Column_Check, Column_Region, Column_Register, Column_Name, Column_Device,
                  Column_Other, Column_Result, ColumnCount };

    // Compares with the chosen regions of a parameter file.
    ParameterCompareDialog(MachineThread *thread, int deviceId, const QJsonObject &document,
                           const QList<int> &regions, const QString &fileName,
                           QWidget *parent = nullptr);
    // Compares with the values read when the connection was made.
    ParameterCompareDialog(MachineThread *thread, int deviceId,
                           const ConnectSnapshot *snapshot, QWidget *parent = nullptr);
    ~ParameterCompareDialog() override;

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

    QPointer<MachineThread> m_thread;
    int m_deviceId;
    QJsonObject m_document;
    QList<int> m_regions;
    QString m_fileName;
    const ConnectSnapshot *m_snapshot = nullptr;

    QList<ParameterDifference> m_entries;
    QList<int> m_sessionRows; // table row of each session row
    std::unique_ptr<ThreadRegisterAccess> m_access;
    ParameterApplySession *m_session = nullptr;
    bool m_reading = false;
    QString m_status;
    int m_readGeneration = 0;
    std::shared_ptr<CompareReadGuard> m_guard;

    QLabel *m_title = nullptr;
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
