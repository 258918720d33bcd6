#pragma once

#include "app/serialportscanner.h"
#include "transfer/firmwareupdateflow.h"
#include "transfer/ymodemfiletransmit.h"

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
// The update itself is the transfer library's FirmwareUpdateFlow; the panel starts it,
// shows its steps and its outcome, and asks the questions it has for the user. When
// the program has a Modbus connection to the device (see setLinkSource), the update
// keeps the device's parameters: a backup first, optionally the restart into the boot
// loader, and after the transfer the reconnection, the comparison with the backup and
// the offer to restore what differs.
class UpdateWidget : public QWidget
{
    Q_OBJECT

public:
    // Gives the device's Modbus side for an update, copied from the program's
    // connection, or nullptr when there is no connection.
    using LinkSource = std::function<std::unique_ptr<UpdateDeviceLink>()>;
    // The program's own connection during an update: ended so that the update can
    // use the line (done once the line is free), and made again as before afterwards.
    using ReleaseHook =
        std::function<void(std::function<void(bool ok, const QString &why)> done)>;
    using ReconnectHook = std::function<void()>;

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
    YmodemFileTransmit *transmitter() { return m_flow.transmitter(); }

    void setLinkSource(LinkSource source) { m_linkSource = std::move(source); }
    void setConnectionHooks(ReleaseHook release, ReconnectHook reconnect)
    {
        m_release = std::move(release);
        m_reconnect = std::move(reconnect);
    }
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
    void stopTransmit();
    void on_connect();
    void on_disconnect();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateButtonState();
    void refreshLineMode();
    void showLineMode();
    void setBusy(bool busy);
    void onStep(FirmwareUpdateFlow::Step step, FirmwareUpdateFlow::StepState state,
                const QString &text);
    void onFinished();
    void confirmRestore(const QList<ParameterDifference> &differences,
                        std::function<void(bool)> answer);
    void openProgress();
    void closeProgress();
    QString versions() const;
    QString backupNote() const;
    void showBox(int icon, const QString &title, const QString &text,
                 const QString &informative);
    QString filePath() const;
    QString failureDetails() const;

    Ui::UpdateWidget *ui;
    QSerialPort m_port;
    SerialPortScanner m_scanner;
    QString m_fileBaseName;
    QString m_fileDirectory;
    bool m_updating = false;
    QPointer<FramelessProgressDialog> m_progressDialog;

    QLabel *m_hint = nullptr;
    QCheckBox *m_restartFirst = nullptr;
    QLabel *m_stepLabel = nullptr;
    // The step running and its text; the text is empty while no update runs.
    int m_runningStep = -1;
    QString m_stepText;
    // Why the last update failed, shown under the panel until the next one starts.
    QString m_failureText;
    LinkSource m_linkSource;
    ReleaseHook m_release;
    ReconnectHook m_reconnect;
    std::unique_ptr<UpdateDeviceLink> m_link;
    FirmwareUpdateFlow m_flow;
    QString m_backupDirectory;
    int m_reconnectMs = FirmwareUpdateFlow::DefaultReconnectMs;
    ConnectionProbe m_probe;
    // The port of the program's connection that the update uses; empty without one.
    QString m_linePort;
    // The last ports listed, kept for when the connection's port is shown among them.
    QMap<QString, QString> m_found;
    // The port the running update sends on (as the system names it).
    QString m_transferPort;
};
