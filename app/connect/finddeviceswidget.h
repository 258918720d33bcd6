#pragma once

#include "model/founddevice.h"
#include "model/sessionsettings.h"

#include <QWidget>

#include <functional>
#include <memory>

class DeviceFinder;
class FinderLink;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSettings;
class QThread;
class QTreeWidget;

// "Find devices" on the Connect page: asks the chosen ids on the line the page's fields
// describe, on a worker thread, with progress and Cancel, and lists each gripper that
// answers with its id, model, product ID, firmware and line. The list and the ids asked
// are kept with the connection settings.
class FindDevicesWidget : public QWidget
{
    Q_OBJECT

public:
    // The line to search: false (with the reason for the user) when the chosen mode
    // cannot be searched.
    using SettingsSource = std::function<bool(SessionSettings *settings, QString *why)>;
    // The ids of the Device ID/Device Num fields.
    using RangeSource = std::function<QList<int>()>;

    explicit FindDevicesWidget(QWidget *parent = nullptr);
    ~FindDevicesWidget() override;

    void setSettingsSource(SettingsSource source) { m_settingsSource = std::move(source); }
    void setRangeSource(RangeSource source) { m_rangeSource = std::move(source); }
    // While a connection uses the line the search cannot: the button is disabled and
    // its tooltip says why.
    void setLineBusy(bool busy);
    bool isRunning() const;
    // Stops the search after the id under way and waits for it.
    void cancelAndWait();
    QList<FoundDevice> devices() const { return m_devices; }

    // Within the connection settings' group.
    void saveSettings(QSettings *settings) const;
    void restoreSettings(QSettings *settings);

    // Ids asked when none are typed.
    static QString defaultIds();

signals:
    // A search ended (found, cancelled or failed); the list is complete.
    void finished();
    // The user double-clicked a gripper of the list.
    void deviceChosen(int id);

public slots:
    void start();
    void cancel();
    void retranslateUi();

protected:
    void changeEvent(QEvent *event) override;

private:
    enum Status { Idle, Running, Found, Cancelled, Failed, BadIds, NotSearchable, Refused };

    void addDevice(const FoundDevice &device);
    void listDevice(const FoundDevice &device);
    void showProgress(int done, int total, int id);
    void end(bool opened, const QString &failure, int gatewayIds);
    void showStatus();
    void updateButtons();

    QLabel *m_idsLabel;
    QLineEdit *m_ids;
    QPushButton *m_range;
    QPushButton *m_find;
    QPushButton *m_cancel;
    QProgressBar *m_progress;
    QLabel *m_status;
    QTreeWidget *m_list;

    SettingsSource m_settingsSource;
    RangeSource m_rangeSource;
    bool m_lineBusy = false;
    QList<FoundDevice> m_devices;

    // The search under way: its link and finder belong to the worker until it ends.
    QThread *m_worker = nullptr;
    std::unique_ptr<FinderLink> m_link;
    std::unique_ptr<DeviceFinder> m_finder;
    QString m_lineText;

    // What the status line says, kept as its parts so that it follows a language switch.
    Status m_statusKind = Idle;
    int m_done = 0;
    int m_total = 0;
    int m_currentId = 0;
    int m_gatewayIds = 0;
    QString m_reason;
};
