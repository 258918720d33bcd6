#pragma once

#include "serialportscanner.h"
#include "ymodemfiletransmit.h"

#include <QMap>
#include <QPointer>
#include <QSerialPort>
#include <QString>
#include <QWidget>

namespace Ui {
class UpdateWidget;
}

class FramelessProgressDialog;

// The firmware update panel of the system tab: pick a port and baud rate, load a
// firmware file, check (and save) its MD5, and send it to the device's boot loader
// with YMODEM while a modal progress dialog is shown. It does not use the Modbus
// connection; the device must already be waiting for a transfer on that port.
class UpdateWidget : public QWidget
{
    Q_OBJECT

public:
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

    // The name the operating system knows a port by.
    static QString systemPortName(const QString &name);

signals:
    void showMessage(QString msg);
    void filePathChanged();
    void MD5TextChanged();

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

private:
    void updateButtonState();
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
};
