#include "updatewidget.h"

#include "recentfolder.h"
#include "ui_updatewidget.h"

#include "filesaver.h"
#include "framelessmessagebox.h"
#include "framelessprogressdialog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

UpdateWidget::UpdateWidget(QWidget *parent) : QWidget(parent), ui(new Ui::UpdateWidget)
{
    ui->setupUi(this);
    ui->cBoxBaud->setCurrentText(QStringLiteral("115200"));
    ui->btnUpdate->setEnabled(false);

    connect(&m_transmit, &YmodemFileTransmit::transmitStatus, this,
            &UpdateWidget::transmitStatus);
    connect(&m_scanner, &SerialPortScanner::portsFound, this, &UpdateWidget::updatePortList);
    connect(ui->lEditMD5, &QLineEdit::textChanged, this, [this]() {
        updateButtonState();
        emit MD5TextChanged();
    });
}

UpdateWidget::~UpdateWidget()
{
    m_transmit.cancel();
    delete ui;
}

void UpdateWidget::retranslateUi()
{
    ui->retranslateUi(this);
    ui->btnOpen->setText(m_port.isOpen() ? tr("Close") : tr("Open"));
}

QString UpdateWidget::systemPortName(const QString &name)
{
#ifdef Q_OS_WIN
    return QStringLiteral("\\\\.\\") + name;
#else
    return name;
#endif
}

void UpdateWidget::refreshPortList()
{
    m_scanner.scan();
}

void UpdateWidget::updatePortList(const QMap<QString, QString> &ports)
{
    // The chosen port must not change under an open port or a running transfer.
    if (m_port.isOpen() || m_updating)
        return;
    SerialPortScanner::showPorts(ui->cBoxRtuName, ports);
}

QString UpdateWidget::filePath() const
{
    return ui->textEditFilePath->toPlainText().trimmed();
}

void UpdateWidget::updateButtonState()
{
    ui->btnUpdate->setEnabled(!ui->lEditMD5->text().isEmpty() && m_port.isOpen());
}

void UpdateWidget::showBox(int icon, const QString &title, const QString &text,
                           const QString &informative)
{
    FramelessMessageBox box(this);
    box.setIcon(icon);
    box.setWindowTitle(title);
    box.setText(text);
    box.setInformativeText(informative);
    box.btnCancel()->hide();
    box.exec();
}

void UpdateWidget::on_btnExport_clicked()
{
    const QString proposed = QDir(m_fileDirectory).filePath(m_fileBaseName);
    const QString path = QFileDialog::getSaveFileName(this, tr("Save File"), proposed,
                                                      tr("Tarvik MD5(*.md5)"));
    if (path.isEmpty())
        return;
    QString error;
    if (exportMD5(path, &error)) {
        emit showMessage(tr("MD5 file saved successfully!"));
        return;
    }
    emit showMessage(tr("Can not write data to file!"));
    // Nobody may have listened to the message; a refusal has to be seen with its cause.
    showBox(FramelessMessageBox::Warning, tr("Warning"), tr("Can not write data to file!"),
            error);
}

bool UpdateWidget::exportMD5(const QString &path, QString *error)
{
    // Saved like a configuration file: whole or not at all, and never over a device.
    return FileSaver::save(path, ui->lEditMD5->text().toUtf8(), error);
}

void UpdateWidget::on_btnLoad_clicked()
{
    const QString start = m_fileDirectory.isEmpty()
                              ? RecentFolder::folder(QStringLiteral("firmware"))
                              : m_fileDirectory;
    const QString path = QFileDialog::getOpenFileName(this, tr("Load File"), start,
                                                      tr("Tarvik Driver(*.bin)"));
    RecentFolder::remember(QStringLiteral("firmware"), path);
    if (!path.isEmpty())
        ui->textEditFilePath->setPlainText(QDir::toNativeSeparators(path));
}

void UpdateWidget::on_textEditFilePath_textChanged()
{
    emit filePathChanged();
    const QString path = filePath();
    if (path.isEmpty()) {
        ui->lEditMD5->clear();
        return;
    }
    const QFileInfo info(path);
    m_fileBaseName = info.completeBaseName();
    m_fileDirectory = info.absolutePath();

    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Md5);
    // A folder opens on some systems but is no firmware file.
    if (!info.isFile() || !file.open(QFile::ReadOnly) || !hash.addData(&file)) {
        emit showMessage(tr("Can not open the file!"));
        ui->lEditMD5->clear();
        return;
    }
    ui->lEditMD5->setText(QString::fromLatin1(hash.result().toHex()));
    emit showMessage(tr("File loaded successfully!"));
}

void UpdateWidget::on_btnOpen_clicked()
{
    if (m_port.isOpen() || ui->btnOpen->text() == tr("Close")) {
        m_port.close();
        on_disconnect();
        return;
    }
    const QString name = ui->cBoxRtuName->currentText();
    if (name.isEmpty()) {
        showBox(FramelessMessageBox::Warning, tr("Warning"),
                tr("The device port cannot be empty"), tr("Please choice the device port!"));
        return;
    }
    m_port.setPortName(systemPortName(name));
    m_port.setBaudRate(ui->cBoxBaud->currentText().toInt());
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port.open(QSerialPort::ReadWrite)) {
        showBox(FramelessMessageBox::Warning, tr("Warning"), tr("Serial port opening failed"),
                tr("Please check if the serial port is already occupied!"));
        return;
    }
    on_connect();
    updateButtonState();
}

void UpdateWidget::on_connect()
{
    ui->btnOpen->setText(tr("Close"));
    ui->cBoxRtuName->setEnabled(false);
    ui->cBoxBaud->setEnabled(false);
    ui->LEDConnect->setLEDStatusStyle(1);
}

void UpdateWidget::on_disconnect()
{
    ui->btnOpen->setText(tr("Open"));
    ui->btnOpen->setEnabled(true);
    ui->btnUpdate->setEnabled(false);
    ui->cBoxRtuName->setEnabled(true);
    ui->cBoxBaud->setEnabled(true);
    ui->LEDConnect->clear();
}

void UpdateWidget::on_btnUpdate_clicked()
{
    if (m_updating) {
        m_transmit.cancel();
        return;
    }
    // The sender opens the port itself.
    m_port.close();
    m_transmit.setFile(filePath());
    m_transmit.setSerialPortName(systemPortName(ui->cBoxRtuName->currentText()));
    m_transmit.setSerialBaudRate(ui->cBoxBaud->currentText().toInt());
    if (!m_transmit.begin()) {
        on_disconnect();
        showBox(FramelessMessageBox::Warning, tr("Warning"), tr("Update failed"),
                failureDetails());
        return;
    }
    m_updating = true;
    ui->btnOpen->setEnabled(false);

    FramelessProgressDialog dialog(this);
    dialog.setCancelButton(nullptr);
    dialog.setLabelText(tr("The program is being updated, please wait..."));
    dialog.setValue(0);
    connect(&m_transmit, &YmodemFileTransmit::transmitProgress, &dialog,
            &FramelessProgressDialog::setValue);
    connect(&dialog, &FramelessProgressDialog::canceled, this, &UpdateWidget::stopTransmit);
    m_progressDialog = &dialog;
    dialog.exec();
    m_progressDialog = nullptr;
}

void UpdateWidget::transmitStatus(YmodemFileTransmit::Status status)
{
    if (status == Ymodem::Establishing || status == Ymodem::Transferring)
        return;
    m_updating = false;
    // A transfer that ends short of 100 % would otherwise leave the progress dialog
    // open for good: it has no cancel button.
    if (m_progressDialog) {
        m_progressDialog->disconnect(this);
        m_progressDialog->done(QDialog::Rejected);
    }
    on_disconnect();
    if (status == Ymodem::Finished) {
        showBox(FramelessMessageBox::Information, tr("Info"), tr("Update succeeded"),
                tr("Please wait for the motor to start automatically!"));
    } else {
        showBox(FramelessMessageBox::Warning, tr("Warning"), tr("Update failed"),
                failureDetails());
    }
}

QString UpdateWidget::failureDetails() const
{
    // The advice, and what actually went wrong, so the user knows where to look.
    QString text = tr("Please check if the link is normal and try again!");
    if (!m_transmit.errorString().isEmpty())
        text += QLatin1Char('\n') + m_transmit.errorString();
    return text;
}

void UpdateWidget::stopTransmit()
{
    m_transmit.cancel();
}
