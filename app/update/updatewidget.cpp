#include "updatewidget.h"

#include "shell/recentfolder.h"
#include "ui_updatewidget.h"

#include "app/pages/basewidget.h"
#include "model/filesaver.h"
#include "shell/settingsstore.h"
#include "transfer/updatedevicelink.h"
#include "velura/framelessmessagebox.h"
#include "velura/framelessprogressdialog.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QSettings>

namespace {
// How long the boot loader gets to ask for the file after the restart command.
constexpr int kBootLoaderWaitMs = 10000;
// Messages that are no step of an update stay this long in the status bar.
constexpr int kMessageShownMs = 8000;

QList<UpdateWidget *> &panels()
{
    static QList<UpdateWidget *> list;
    return list;
}

// One device under two names (an identity link and its tty) is one port.
bool samePort(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    return a == b || (!ca.isEmpty() && ca == cb);
}
} // namespace

UpdateWidget::UpdateWidget(QWidget *parent) : QWidget(parent), ui(new Ui::UpdateWidget)
{
    ui->setupUi(this);
    ui->cBoxBaud->setCurrentText(QStringLiteral("115200"));
    ui->btnUpdate->setEnabled(false);

    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("labelBootLoaderHint"));
    m_hint->setWordWrap(true);
    m_restartFirst = new QCheckBox(this);
    m_restartFirst->setObjectName(QStringLiteral("chkRestartFirst"));
    m_stepLabel = new QLabel(this);
    m_stepLabel->setObjectName(QStringLiteral("labelUpdateStep"));
    m_stepLabel->setWordWrap(true);
    m_stepLabel->hide();
    ui->gridLayoutUpdate->addWidget(m_hint, 3, 0, 1, 5);
    ui->gridLayoutUpdate->addWidget(m_restartFirst, 4, 0, 1, 6);
    ui->gridLayoutUpdate->addWidget(m_stepLabel, 5, 0, 1, 6);
    retranslateUi();

    connect(&m_flow, &FirmwareUpdateFlow::stepChanged, this, &UpdateWidget::onStep);
    connect(&m_flow, &FirmwareUpdateFlow::finished, this, &UpdateWidget::onFinished);
    connect(&m_scanner, &SerialPortScanner::portsFound, this, &UpdateWidget::updatePortList);
    // The panel's messages go to the window's status bar; a step's stays until the next.
    connect(this, &UpdateWidget::showMessage, this, [this](const QString &text) {
        BaseWidget::showMainWindowMessage(text, m_stepText.isEmpty() ? kMessageShownMs : 0);
    });
    panels().append(this);
    // Identity names are longer than the box: the whole name, and where it leads.
    connect(ui->cBoxRtuName, &QComboBox::currentTextChanged, this, [this](const QString &name) {
        const QString info =
            SerialPortScanner::portInfo(name, ui->cBoxRtuName->currentData().toString());
        ui->cBoxRtuName->setToolTip(info.isEmpty() ? name : name + QLatin1Char('\n') + info);
    });
    connect(ui->lEditMD5, &QLineEdit::textChanged, this, [this]() {
        updateButtonState();
        emit MD5TextChanged();
    });
}

UpdateWidget::~UpdateWidget()
{
    panels().removeAll(this);
    // The flow's worker uses the link: the flow ends its steps before the link goes.
    m_flow.requestStop();
    m_flow.disconnect(this);
    delete ui;
}

void UpdateWidget::retranslateUi()
{
    ui->retranslateUi(this);
    ui->btnOpen->setText(m_port.isOpen() ? tr("Close") : tr("Open"));
    if (m_linePort.isEmpty()) {
        m_hint->setText(tr("The device must be in its boot loader to receive the firmware. "
                           "With a Modbus connection, the parameters are backed up first and "
                           "can be restored after the update."));
    } else {
        m_hint->setText(tr("Connected on %1: the update ends this connection, backs up the "
                           "parameters, restarts the device into its boot loader, sends the "
                           "firmware on the same port and connects again.")
                            .arg(m_linePort));
    }
    m_restartFirst->setText(
        tr("Send the restart command first and wait for the boot loader"));
    if (!m_stepText.isEmpty())
        m_stepText = m_flow.stepText(FirmwareUpdateFlow::Step(m_runningStep));
    m_stepLabel->setText(m_stepText.isEmpty() ? m_failureText : m_stepText);
}

QString UpdateWidget::backupDirectory() const
{
    if (!m_backupDirectory.isEmpty())
        return m_backupDirectory;
    const QFileInfo settings(SettingsStore::instance()->settings()->fileName());
    return settings.absoluteDir().filePath(QStringLiteral("backups"));
}

void UpdateWidget::setBusy(bool busy)
{
    m_updating = busy;
    ui->btnOpen->setEnabled(!busy && m_linePort.isEmpty());
    updateButtonState();
    m_restartFirst->setEnabled(!busy && m_linePort.isEmpty());
}

QString UpdateWidget::backupNote() const
{
    if (m_flow.backupPath().isEmpty())
        return QString();
    return tr("The backup of the parameters is kept in %1")
        .arg(QDir::toNativeSeparators(m_flow.backupPath()));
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
    refreshLineMode();
    if (m_linePort.isEmpty())
        m_scanner.scan();
}

void UpdateWidget::updatePortList(const QMap<QString, QString> &ports)
{
    m_found = ports;
    // The chosen port must not change under an open port, a running transfer or the
    // connection's port.
    if (m_port.isOpen() || m_updating || !m_linePort.isEmpty())
        return;
    SerialPortScanner::showPorts(ui->cBoxRtuName, ports);
}

void UpdateWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refreshLineMode();
}

void UpdateWidget::setConnectionProbe(ConnectionProbe probe)
{
    m_probe = std::move(probe);
    refreshLineMode();
}

void UpdateWidget::refreshLineMode()
{
    // An update holds on to its port until it is done, connection or not.
    if (m_updating || !m_probe)
        return;
    const QString line = m_probe();
    if (line == m_linePort)
        return;
    m_linePort = line;
    if (!line.isEmpty() && m_port.isOpen())
        m_port.close(); // the connection's port is the one to use now
    on_disconnect();
    if (line.isEmpty())
        SerialPortScanner::showPorts(ui->cBoxRtuName, m_found);
    retranslateUi();
}

// The connection's port, chosen and fixed: the update runs on it.
void UpdateWidget::showLineMode()
{
    QMap<QString, QString> ports = m_found;
    if (!ports.contains(m_linePort))
        ports.insert(m_linePort, QString());
    SerialPortScanner::showPorts(ui->cBoxRtuName, ports, {m_linePort});
    ui->cBoxRtuName->setCurrentIndex(ui->cBoxRtuName->findText(m_linePort));
    ui->cBoxRtuName->setEnabled(false);
    ui->btnOpen->setEnabled(false);
    // The device runs its application, not its boot loader: it has to be restarted.
    m_restartFirst->setChecked(true);
    m_restartFirst->setEnabled(false);
    updateButtonState();
}

bool UpdateWidget::yieldPort(const QString &systemPath, QString *why)
{
    for (UpdateWidget *panel : std::as_const(panels())) {
        if (panel->m_updating && samePort(panel->m_transferPort, systemPath)) {
            *why = tr("The firmware update is using %1; connect once it has finished.")
                       .arg(systemPath);
            return false;
        }
        if (panel->m_port.isOpen() && samePort(panel->m_port.portName(), systemPath)) {
            panel->m_port.close();
            panel->on_disconnect();
            emit panel->showMessage(
                tr("The update panel closed %1: the connection uses it.").arg(systemPath));
        }
    }
    return true;
}

QString UpdateWidget::filePath() const
{
    return ui->textEditFilePath->toPlainText().trimmed();
}

void UpdateWidget::updateButtonState()
{
    ui->btnUpdate->setEnabled(!m_updating && !ui->lEditMD5->text().isEmpty()
                              && (m_port.isOpen() || !m_linePort.isEmpty()));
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
    // The connection may have come up since the last refresh: its port is not opened twice.
    refreshLineMode();
    if (!m_linePort.isEmpty())
        return;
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
    m_restartFirst->setEnabled(true);
    ui->LEDConnect->clear();
    if (!m_linePort.isEmpty())
        showLineMode();
}

void UpdateWidget::on_btnUpdate_clicked()
{
    if (m_updating) {
        m_flow.requestStop();
        return;
    }
    refreshLineMode();
    // On the connection's own line the device runs its application: only a restart
    // brings its boot loader up.
    const bool onLine = !m_linePort.isEmpty();
    m_link = m_linkSource ? m_linkSource() : nullptr;
    m_transferPort = systemPortName(ui->cBoxRtuName->currentText());
    if (m_link && onLine)
        m_transferPort = systemPortName(m_link->serialPort());

    FirmwareUpdateFlow::Options options;
    options.firmwarePath = filePath();
    options.portName = m_transferPort;
    options.baudRate = ui->cBoxBaud->currentText().toInt();
    options.restartFirst = onLine || m_restartFirst->isChecked();
    options.backupDirectory = backupDirectory();
    options.bootLoaderWaitMs = kBootLoaderWaitMs;
    options.reconnectMs = m_reconnectMs;
    FirmwareUpdateFlow::Hooks hooks;
    hooks.release = m_release;
    // The update no longer uses the line: the connection may take it again.
    hooks.reconnect = [this] {
        setBusy(false);
        if (m_reconnect)
            m_reconnect();
    };
    hooks.confirmRestore = [this](const QList<ParameterDifference> &differences,
                                  std::function<void(bool)> answer) {
        confirmRestore(differences, std::move(answer));
    };
    m_flow.setLink(m_link.get());
    m_flow.setHooks(std::move(hooks));
    // The flow opens the port itself, to wait for the boot loader and to send.
    m_port.close();
    m_failureText.clear();
    setBusy(true);
    m_flow.start(options);
}

void UpdateWidget::onStep(FirmwareUpdateFlow::Step step, FirmwareUpdateFlow::StepState state,
                          const QString &text)
{
    if (state == FirmwareUpdateFlow::Running) {
        m_runningStep = step;
        m_stepText = text;
        m_stepLabel->setText(text);
        m_stepLabel->show();
        emit showMessage(text);
        if (step == FirmwareUpdateFlow::Transfer)
            openProgress();
        return;
    }
    if (state == FirmwareUpdateFlow::Failed)
        m_failureText = text;
    if (step == FirmwareUpdateFlow::Transfer)
        closeProgress();
}

void UpdateWidget::openProgress()
{
    auto *dialog = new FramelessProgressDialog(this);
    dialog->setCancelButton(nullptr);
    dialog->setLabelText(tr("The program is being updated, please wait..."));
    dialog->setValue(0);
    connect(transmitter(), &YmodemFileTransmit::transmitProgress, dialog,
            &FramelessProgressDialog::setValue);
    connect(dialog, &FramelessProgressDialog::canceled, this, &UpdateWidget::stopTransmit);
    m_progressDialog = dialog;
    dialog->open();
}

void UpdateWidget::closeProgress()
{
    // A transfer that ends short of 100 % would otherwise leave the progress dialog
    // open for good: it has no cancel button.
    if (!m_progressDialog)
        return;
    m_progressDialog->disconnect(this);
    transmitter()->disconnect(m_progressDialog);
    m_progressDialog->done(QDialog::Rejected);
    m_progressDialog->deleteLater();
    m_progressDialog = nullptr;
}

void UpdateWidget::confirmRestore(const QList<ParameterDifference> &differences,
                                  std::function<void(bool)> answer)
{
    // A box cannot list a whole region; the backup file has every entry.
    constexpr int kNamesShown = 12;
    QStringList names;
    for (const ParameterDifference &d : differences.mid(0, kNamesShown))
        names << d.label();
    if (differences.size() > kNamesShown)
        names << tr("and %n more", "", int(differences.size()) - kNamesShown);
    FramelessMessageBox box(this);
    box.setIcon(FramelessMessageBox::Question);
    box.setWindowTitle(tr("Update succeeded"));
    box.setText(tr("%n parameter(s) differ from the backup. Restore them?", "",
                   int(differences.size())));
    box.setInformativeText(versions() + QLatin1Char('\n') + names.join(QStringLiteral(", "))
                           + QLatin1Char('\n') + backupNote());
    answer(box.exec() == FramelessMessageBox::ResultCode_Confirmed);
}

QString UpdateWidget::versions() const
{
    return tr("Driver version: %1 → %2")
        .arg(m_flow.identityBefore().driverVersion, m_flow.identityAfter().driverVersion);
}

void UpdateWidget::onFinished()
{
    closeProgress();
    const bool ended = !m_stepText.isEmpty();
    m_stepText.clear();
    // A failure stays in view after its box is closed; a success leaves nothing.
    m_stepLabel->setText(m_failureText);
    m_stepLabel->setVisible(!m_failureText.isEmpty());
    if (ended)
        BaseWidget::showMainWindowMessage(QString(), 0); // a step that is over is no news
    setBusy(false);
    on_disconnect();
    const bool withLink = m_link != nullptr;
    m_flow.setLink(nullptr);
    if (withLink) {
        m_link.reset();
        emit linkReleased();
    }

    using F = FirmwareUpdateFlow;
    const F::Result &r = m_flow.result();
    const QString note = backupNote().isEmpty() ? QString() : QLatin1Char('\n') + backupNote();
    if (r.restoreRan) {
        // "Restored" only when every parameter came back and the save was taken; a
        // partial restore says which did not, and that nothing was made permanent.
        const bool whole = r.ok && r.restore.failed.isEmpty() && r.restore.stored;
        QString details = tr("%1 of %2 parameters restored and read back.")
                              .arg(r.restore.restored)
                              .arg(m_flow.differences().size());
        if (whole)
            details += QLatin1Char('\n') + tr("They were saved to power-off storage.");
        else
            details += QLatin1Char('\n') + r.restore.failed.join(QLatin1Char('\n'))
                       + QLatin1Char('\n') + tr("Nothing was saved to power-off storage.");
        showBox(whole ? FramelessMessageBox::Information : FramelessMessageBox::Warning,
                whole ? tr("Info") : tr("Warning"),
                whole ? tr("Parameters restored") : tr("Not every parameter was restored"),
                details + note);
        return;
    }
    if (!r.ok) {
        switch (r.failedStep) {
        case F::Transfer:
            showBox(FramelessMessageBox::Warning, tr("Warning"), tr("Update failed"),
                    failureDetails() + note);
            return;
        case F::Reconnect:
        case F::Compare:
            showBox(FramelessMessageBox::Warning, tr("Warning"),
                    tr("The firmware was sent, but the device could not be checked"),
                    r.error + note);
            return;
        default:
            showBox(FramelessMessageBox::Warning, tr("Warning"), tr("Update failed"),
                    r.error + QLatin1Char('\n') + tr("The firmware was not sent.") + note);
            return;
        }
    }
    if (!withLink) {
        showBox(FramelessMessageBox::Information, tr("Info"), tr("Update succeeded"),
                tr("Please wait for the motor to start automatically!"));
        return;
    }
    if (m_flow.differences().isEmpty())
        showBox(FramelessMessageBox::Information, tr("Info"), tr("Update succeeded"),
                versions() + QLatin1Char('\n') + tr("All parameters match the backup.") + note);
    // A declined restore was the user's answer; the question box said it all.
}

QString UpdateWidget::failureDetails() const
{
    // The advice, and what actually went wrong, so the user knows where to look.
    QString text = tr("Please check if the link is normal and try again!");
    const QString error = m_flow.result().error;
    if (!error.isEmpty())
        text += QLatin1Char('\n') + error;
    return text;
}

void UpdateWidget::stopTransmit()
{
    m_flow.requestStop();
}
