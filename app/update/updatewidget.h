#pragma once

#include "app/serialportscanner.h"
#include "transfer/firmwareupdateflow.h"
#include "transfer/ymodemfiletransmit.h"

#include <QFutureWatcher>
#include <QMap>
#include <QPointer>
#include <QSerialPort>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class UpdateDeviceLink;

namespace Ui {
class UpdateWidget;
}

class FramelessProgressDialog;

// The firmware update panel of the system tab: pick a port and baud rate, load a
// firmware file, check (and save) its MD5, and send it to the device's boot loader
// with YMODEM while a modal progress dialog is shown. The device must be in its boot
// loader on that port.
//
// When the program has a Modbus connection to the device (see setLinkSource), the
// update keeps the device's parameters: before the transfer it saves a backup of every
// parameter region into the backup folder, optionally sends the software restart
// command and waits for the boot loader; after the transfer it reconnects with the same
// settings, shows the old and new driver versions and offers to restore the parameters
// that differ from the backup.
class UpdateWidget : public QWidget
{
    Q_OBJECT

public:
    // Gives the device's Modbus side for an update, or nullptr when there is no
    // connection. It may end the program's own connection so the link can use the line;
    // it then sets `released` to a test that says when the line is free.
    using LinkSource =
        std::function<std::unique_ptr<UpdateDeviceLink>(std::function<bool()> *released)>;

    explicit UpdateWidget(QWidget *parent = nullptr);
    ~UpdateWidget() override;

    // Re-sets every text after a language change.
    void retranslateUi();

    // Fills the port list from the system's serial ports, listed on a pool thread.
    void refreshPortList();
    // Puts `ports` (name -> description) into the port list; the list is left alone
    // when it already holds exactly these ports, so the user's choice survives the
    // periodic refresh.
    void updatePortList(const QMap<QString, QString> &ports);

    // Writes the MD5 text shown to `path`, nothing else; false with the reason when it
    // cannot.
    bool exportMD5(const QString &path, QString *error = nullptr);

    bool isUpdating() const { return m_updating; }
    YmodemFileTransmit *transmitter() { return &m_transmit; }

    void setLinkSource(LinkSource source) { m_linkSource = std::move(source); }
    // Tells the serial port of the program's running connection, empty when there is
    // none or it runs over the network. While there is one, the panel shows that port
    // and the update runs on it: it ends the connection, restarts the device into its
    // boot loader, sends the file there and connects again.
    using ConnectionProbe = std::function<QString()>;
    void setConnectionProbe(ConnectionProbe probe);
    QString linePort() const { return m_linePort; }

    // Called before a connection opens `systemPath`: a panel that holds that port open
    // closes it, since two users of one line read each other's bytes. False, with the
    // reason, while an update runs on it.
    static bool yieldPort(const QString &systemPath, QString *why);
    // Where backups go; by default the folder "backups" beside the settings file.
    void setBackupDirectory(const QString &path) { m_backupDirectory = path; }
    QString backupDirectory() const;
    const FirmwareUpdateFlow *flow() const { return &m_flow; }
    // The time the device gets to answer again after the transfer.
    void setReconnectTimeoutMs(int ms) { m_reconnectMs = ms; }

    // The name the operating system knows a port by.
    static QString systemPortName(const QString &name);

signals:
    void showMessage(QString msg);
    void filePathChanged();
    void MD5TextChanged();
    // The update is done with the link the link source gave (whatever the outcome):
    // the line is free for the program's own connection again.
    void linkReleased();

public slots:
    void on_btnExport_clicked();
    void on_btnLoad_clicked();
    void on_textEditFilePath_textChanged();
    void on_btnOpen_clicked();
    void on_btnUpdate_clicked();
    void transmitStatus(YmodemFileTransmit::Status status);
    void stopTransmit();
    void on_connect();
    void on_disconnect();

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum Step {
        StepIdle,
        StepRelease,
        StepBackup,
        StepRestart,
        StepTransfer,
        StepReconnect,
        StepRestore
    };

    void updateButtonState();
    void refreshLineMode();
    void showLineMode();
    void afterRelease(bool ok, bool restartFirst);
    void setStep(Step step);
    QString stepText() const;
    void setBusy(bool busy);
    // Runs work on a pool thread; done gets its result in this thread.
    void runInBackground(std::function<bool()> work, std::function<void(bool)> done);
    void startTransfer();
    void afterBackup(bool ok);
    void afterVerification(bool ok);
    void offerRestore();
    QString backupNote() const;
    void releaseLink();
    void showBox(int icon, const QString &title, const QString &text,
                 const QString &informative);
    QString filePath() const;
    QString failureDetails() const;

    Ui::UpdateWidget *ui;
    QSerialPort m_port;
    SerialPortScanner m_scanner;
    YmodemFileTransmit m_transmit;
    QString m_fileBaseName;
    QString m_fileDirectory;
    bool m_updating = false;
    QPointer<FramelessProgressDialog> m_progressDialog;

    QLabel *m_hint = nullptr;
    QCheckBox *m_restartFirst = nullptr;
    QLabel *m_stepLabel = nullptr;
    Step m_step = StepIdle;
    LinkSource m_linkSource;
    std::unique_ptr<UpdateDeviceLink> m_link;
    FirmwareUpdateFlow m_flow;
    QFutureWatcher<bool> m_watcher;
    std::function<void(bool)> m_whenDone;
    QString m_backupDirectory;
    int m_reconnectMs = FirmwareUpdateFlow::DefaultReconnectMs;
    ConnectionProbe m_probe;
    // The port of the program's connection that the update uses; empty without one.
    QString m_linePort;
    // The last ports listed, kept for when the connection's port is shown among them.
    QMap<QString, QString> m_found;
    // The port the running update sends on (as the system names it).
    QString m_transferPort;
    // A failure of the panel's own steps (not the flow's).
    QString m_stepError;
};
