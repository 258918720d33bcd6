#include "configmanagerwidget.h"
#include "ui_configmanagerwidget.h"

#include "app/diag/parametercomparedialog.h"
#include "configmanagerdialog.h"
#include "importprogressdialog.h"
#include "model/configdocument.h"
#include "model/configimportsession.h"
#include "model/machinedevice.h"
#include "model/registermap.h"
#include "model/tarvikdatamodel.h"
#include "shell/recentfolder.h"
#include "velura/custompushbutton.h"
#include "velura/framelessmessagebox.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QMessageBox>

namespace {

QString fileFilter()
{
    return QStringLiteral("Tarvik Config(*.cfg)");
}

} // namespace

ConfigManagerWidget::ConfigManagerWidget(QWidget *parent)
    : BaseWidget(parent), ui(new Ui::ConfigManagerWidget),
      m_progressDialog(new ImportProgressDialog(this))
{
    ui->setupUi(this);
    // These two buttons are not part of the form, so their names, connections and texts are set by
    // hand. Layout positions 2 and 3 place the second button directly after the first.
    m_btnCompareFile = new CustomPushButton(this);
    m_btnCompareFile->setObjectName(QStringLiteral("btnCompareFile"));
    m_btnCompareConnect = new CustomPushButton(this);
    m_btnCompareConnect->setObjectName(QStringLiteral("btnCompareConnect"));
    ui->horizontalLayoutConfig->insertWidget(2, m_btnCompareFile);
    ui->horizontalLayoutConfig->insertWidget(3, m_btnCompareConnect);
    connect(m_btnCompareFile, &QPushButton::clicked, this,
            &ConfigManagerWidget::compareWithFile);
    connect(m_btnCompareConnect, &QPushButton::clicked, this,
            &ConfigManagerWidget::compareWithConnection);
    retranslateCompareButtons();

    // The progress dialog is wired once and reused, while each import creates its own session and
    // connects it to these signals of the same names.
    connect(this, &ConfigManagerWidget::updateRegionProgress, m_progressDialog,
            &ImportProgressDialog::updateRegionProgress);
    connect(this, &ConfigManagerWidget::updateRegisterProgress, m_progressDialog,
            &ImportProgressDialog::updateRegisterProgress);
    connect(this, &ConfigManagerWidget::updateRegionTotal, m_progressDialog,
            &ImportProgressDialog::updateRegionTotal);
    connect(this, &ConfigManagerWidget::updateRegisterTotal, m_progressDialog,
            &ImportProgressDialog::updateRegisterTotal);
    connect(this, &ConfigManagerWidget::updateRegionText, m_progressDialog,
            &ImportProgressDialog::updateRegionText);
    connect(this, &ConfigManagerWidget::updateRegisterText, m_progressDialog,
            &ImportProgressDialog::updateRegisterText);
    // importFinished comes from a session that ends by itself, or from importRegions() after a
    // cancel; both paths lead to finishImport().
    connect(this, &ConfigManagerWidget::importFinished, m_progressDialog,
            [this] { finishImport(); });
}

ConfigManagerWidget::~ConfigManagerWidget()
{
    // The form object is not a QObject and has no parent to delete it, unlike the progress dialog
    // and the two compare buttons, which are children of this widget.
    delete ui;
}

void ConfigManagerWidget::onSessionRegistered()
{
    // The first value read from each register after connecting is how the device
    // was found; a new connection starts a new snapshot. The phase arrives before any
    // result of the reads that the connection starts.
    connect(session(), &DeviceSession::phaseChanged, this,
            [this](DeviceSession::Phase state, QVariantHash) {
                if (state == DeviceSession::Operational)
                    m_snapshot.reset();
            });
    connect(session(), &DeviceSession::valuesRead, this,
            [this](int, int addr, int num) {
                const TarvikDataModel *image = session() ? &session()->image() : nullptr;
                if (!image || addr < RegisterMap::RegionSize)
                    return;
                QVector<quint16> words;
                for (unsigned short w : image->registers(addr, num))
                    words.append(quint16(w));
                m_snapshot.capture(addr, words);
            });
}

void ConfigManagerWidget::retranslateUi()
{
    // This covers the form's own widgets only, so the progress dialog and the two buttons made in
    // code are translated separately.
    ui->retranslateUi(this);
    m_progressDialog->retranslateUi();
    retranslateCompareButtons();
}

void ConfigManagerWidget::retranslateCompareButtons()
{
    m_btnCompareFile->setText(tr("Compare with file..."));
    m_btnCompareConnect->setText(tr("Changes since connecting..."));
}

void ConfigManagerWidget::compareWithFile()
{
    if (!isConnected()) {
        showResultBox(true, tr("Compare with file"), notConnectedMessage(), QString());
        return;
    }
    const QString path = QDir::toNativeSeparators(QFileDialog::getOpenFileName(
        this, tr("Load File"), RecentFolder::folder(QStringLiteral("config")), fileFilter()));
    if (path.isEmpty())
        return;
    RecentFolder::remember(QStringLiteral("config"), path);
    QJsonObject document;
    QList<int> present;
    QString error;
    if (!ConfigDocument::readFile(path, &document, &error)
        || !ConfigDocument::regionsPresent(document, &present, &error)) {
        showResultBox(true, tr("Compare with file"), tr("The file cannot be compared"), error);
        return;
    }
    ParameterCompareDialog dialog(session(), session()->selectedId(), document,
                                  present, QFileInfo(path).fileName(), this);
    dialog.refresh();
    // What the dialog applies is recorded as applied from a comparison.
    session()->setWritePath(QStringLiteral("apply"));
    dialog.exec();
    session()->setWritePath(QStringLiteral("page"));
}

void ConfigManagerWidget::compareWithConnection()
{
    if (!isConnected() || m_snapshot.isEmpty()) {
        showResultBox(true, tr("Changes since connecting"), notConnectedMessage(), QString());
        return;
    }
    ParameterCompareDialog dialog(session(), session()->selectedId(), &m_snapshot,
                                  this);
    dialog.refresh();
    session()->setWritePath(QStringLiteral("apply"));
    dialog.exec();
    session()->setWritePath(QStringLiteral("page"));
}

void ConfigManagerWidget::finishImport()
{
    // Writes still queued belong to the import that just ended; drop them so a
    // failed or cancelled import stops here.
    if (session())
        session()->clearQueue();
    m_progressDialog->accept();
}

QJsonObject ConfigManagerWidget::buildDocument(const QList<int> &regions) const
{
    const TarvikDataModel *image = session() ? &session()->image() : nullptr;
    return ConfigDocument::build(image, regions, m_exportTime);
}

bool ConfigManagerWidget::isConnected() const
{
    return session() && session()->isOperational();
}

ConfigFileResult ConfigManagerWidget::exportToFile(const QString &path,
                                                   const QList<int> &regions)
{
    // Without a connection the image holds nothing or an earlier device's values; a
    // file of those would pass for this device's parameter set.
    if (!isConnected())
        return ConfigFileResult::failure(notConnectedMessage());
    if (!m_exportTime.isValid())
        m_exportTime = QDateTime::currentDateTime();
    const TarvikDataModel *image = session() ? &session()->image() : nullptr;
    return ConfigDocument::exportToFile(path, image, regions, m_exportTime);
}

QString ConfigManagerWidget::notConnectedMessage()
{
    return tr("The device is not connected");
}

// The connection is tested before the user is asked anything, and again in exportToFile(), because
// it can end while the dialogs are open.
void ConfigManagerWidget::on_btnExport_clicked()
{
    if (!isConnected()) {
        showExportResult(ConfigFileResult::failure(notConnectedMessage()), QString());
        return;
    }
    ConfigManagerDialog dialog(this);
    dialog.setWindowTitle(tr("Config Export"));
    if (dialog.exec() != QMessageBox::Yes)
        return;

    // Taken once and kept in the member, so the proposed file name and the time passed to
    // ConfigDocument agree. The pattern gives 14 digits from year to second, so the names sort by
    // time.
    m_exportTime = QDateTime::currentDateTime();
    const QString name = QStringLiteral("config_file_%1")
                             .arg(m_exportTime.toString(QStringLiteral("yyyyMMddhhmmss")));
    const QString proposal =
        QDir(RecentFolder::folder(QStringLiteral("config"))).absoluteFilePath(name);
    const QString path = QDir::toNativeSeparators(
        QFileDialog::getSaveFileName(this, tr("Save File"), proposal, fileFilter()));
    RecentFolder::remember(QStringLiteral("config"), path);

    showExportResult(exportToFile(path, dialog.selectedRegions()), path);
}

void ConfigManagerWidget::on_btnImport_clicked()
{
    const QString path = QDir::toNativeSeparators(QFileDialog::getOpenFileName(
        this, tr("Load File"), RecentFolder::folder(QStringLiteral("config")), fileFilter()));
    RecentFolder::remember(QStringLiteral("config"), path);

    const ConfigFileResult result = importFromFile(path);
    // Skipped entries go to the log as well as into the result box, which lists them through
    // importSummary().
    for (const QString &error : result.errors)
        qWarning().noquote() << "Configuration import skipped an entry:" << error;
    showImportResult(result);
}

void ConfigManagerWidget::showResultBox(bool warning, const QString &title,
                                        const QString &text, const QString &details)
{
    // A dialog, not a status message: the user has to see what was and was not done.
    FramelessMessageBox box(this);
    box.setIcon(warning ? FramelessMessageBox::Warning : FramelessMessageBox::Information);
    box.setWindowTitle(title);
    box.setText(text);
    box.setInformativeText(details);
    // There is nothing to decide in this box, so Cancel is hidden.
    box.btnCancel()->hide();
    box.exec();
}

void ConfigManagerWidget::showExportResult(const ConfigFileResult &result,
                                           const QString &path)
{
    // The details line holds the file's path on success and the reason on failure.
    if (result.success)
        showResultBox(false, tr("Config Export"),
                      tr("Export succeeded: %1 registers saved").arg(result.total), path);
    else
        showResultBox(true, tr("Config Export"), tr("Export failed"), result.message);
}

QString ConfigManagerWidget::importSummary(const ConfigFileResult &result)
{
    QStringList lines;
    if (!result.success && !result.message.isEmpty())
        lines << result.message;
    lines << tr("Entries written: %1 (%2 registers)").arg(result.entriesWritten)
                 .arg(result.total);
    // Skipped entries have two sources: those with an error, listed one per line, and those not
    // marked for import, joined on a single line. With 2 errors and 3 unmarked entries the count
    // reads 5, followed by three lines.
    const int skipped = int(result.errors.size() + result.notImported.size());
    lines << tr("Entries skipped: %1").arg(skipped);
    for (const QString &error : result.errors)
        lines << QStringLiteral("  - ") + error;
    if (!result.notImported.isEmpty())
        lines << QStringLiteral("  - ")
                     + tr("Not marked for import: %1")
                           .arg(result.notImported.join(QStringLiteral(", ")));
    // At most 1 for results from importRegions(), which records a single failed write per import.
    lines << tr("Entries failed: %1").arg(result.entriesFailed);
    if (result.entriesNotSent > 0)
        lines << tr("Entries not sent after the import stopped: %1").arg(result.entriesNotSent);
    return lines.join(QLatin1Char('\n'));
}

void ConfigManagerWidget::showImportResult(const ConfigFileResult &result)
{
    // There are three outcomes. Only an import that succeeded and skipped nothing gets the
    // information icon; a successful one with skipped entries is still shown as a warning, so that
    // the gaps are noticed.
    const bool clean = result.success && result.errors.isEmpty() && result.notImported.isEmpty();
    const QString text = !result.success ? tr("Import failed")
                         : clean        ? tr("Import succeeded")
                                        : tr("Import finished with skipped entries");
    showResultBox(!clean, tr("Config Import"), text, importSummary(result));
}

ConfigFileResult ConfigManagerWidget::importFromFile(const QString &path)
{
    QJsonObject document;
    QString error;
    if (!ConfigDocument::readFile(path, &document, &error))
        return ConfigFileResult::failure(error);
    return importDocument(document);
}

// Nothing is sent to the device until every question here is answered. The order is the file's
// regions, then a mismatched device type, then the choice of regions; a refusal at any step
// returns a failure before importRegions() is reached.
ConfigFileResult ConfigManagerWidget::importDocument(const QJsonObject &document)
{
    QList<int> present;
    QString error;
    if (!ConfigDocument::regionsPresent(document, &present, &error))
        return ConfigFileResult::failure(error);

    const QString foreign = ConfigDocument::foreignDeviceType(document);
    if (!foreign.isEmpty() && !confirmForeignFile(foreign))
        return ConfigFileResult::failure(
            tr("The file is for device type \"%1\"; nothing was written").arg(foreign));

    ConfigManagerDialog dialog(this);
    dialog.setWindowTitle(tr("Config Import"));
    // Has to come before exec(): it also removes the missing regions from the selection that is
    // read afterwards.
    dialog.setAvailableRegions(present);
    if (dialog.exec() != QMessageBox::Yes)
        return ConfigFileResult::failure(ConfigDocument::cancelledByUserMessage());
    return importRegions(document, dialog.selectedRegions());
}

bool ConfigManagerWidget::confirmForeignFile(const QString &type)
{
    FramelessMessageBox box(this);
    box.setIcon(FramelessMessageBox::Question);
    box.setWindowTitle(tr("Config Import"));
    box.setText(tr("This file was made for another device type"));
    box.setInformativeText(tr("The file is for \"%1\", this device is a \"%2\". Writing it "
                              "may set wrong values. Import it anyway?")
                               .arg(type, ConfigDocument::deviceType()));
    // Only an explicit confirmation counts; any other way of closing the box refuses the file.
    return box.exec() == FramelessMessageBox::ResultCode_Confirmed;
}

ConfigFileResult ConfigManagerWidget::importRegions(const QJsonObject &document,
                                                    const QList<int> &regions)
{
    if (!document.value(QStringLiteral("registers")).isObject())
        return ConfigFileResult::failure(ConfigDocument::missingRegistersMessage());
    if (regions.isEmpty())
        return ConfigFileResult::failure(ConfigDocument::noRegionMessage());
    if (!session())
        return ConfigFileResult::failure(ConfigDocument::noThreadMessage());
    // Without a connection nothing would run the writes and the progress dialog would
    // wait for ever; say so at once instead.
    if (!session()->isOperational())
        return ConfigFileResult::failure(notConnectedMessage());

    const ConfigImportPlan plan = ConfigDocument::plan(document, regions);
    ConfigFileResult result;
    result.errors = plan.errors;
    result.notImported = plan.notImported;
    if (plan.writes.isEmpty()) {
        result.success = false;
        result.message = tr("Nothing to import: the chosen regions hold no entry that can "
                            "be written");
        return result;
    }

    // The values the register table refuses are not sent; the history keeps them as
    // refused, for each device the import is for.
    for (int i = 0; i < plan.refused.size(); ++i) {
        const ConfigWrite &w = plan.refused.at(i);
        const QVector<quint16> words(w.values.begin(), w.values.end());
        for (int id : this->session()->targetIds())
            this->session()->recordRefusal(id, w.address, words, plan.refusedReasons.value(i));
    }
    ConfigImportSession session(this->session(), plan, this->session()->targetIds());
    connect(&session, &ConfigImportSession::updateRegionProgress, this,
            &ConfigManagerWidget::updateRegionProgress);
    connect(&session, &ConfigImportSession::updateRegisterProgress, this,
            &ConfigManagerWidget::updateRegisterProgress);
    connect(&session, &ConfigImportSession::updateRegionTotal, this,
            &ConfigManagerWidget::updateRegionTotal);
    connect(&session, &ConfigImportSession::updateRegisterTotal, this,
            &ConfigManagerWidget::updateRegisterTotal);
    connect(&session, &ConfigImportSession::updateRegionText, this,
            &ConfigManagerWidget::updateRegionText);
    connect(&session, &ConfigImportSession::updateRegisterText, this,
            &ConfigManagerWidget::updateRegisterText);
    connect(&session, &ConfigImportSession::finished, this,
            &ConfigManagerWidget::importFinished);

    // The import's writes are recorded as such; the progress dialog closes once the
    // last of them was read back.
    this->session()->setWritePath(QStringLiteral("import"));
    if (session.start() == 0) {
        this->session()->setWritePath(QStringLiteral("page"));
        result.success = false;
        result.message = notConnectedMessage();
        return result;
    }

    const int code = m_progressDialog->exec();
    this->session()->setWritePath(QStringLiteral("page"));
    const bool complete = session.isComplete();
    session.stop();
    if (code == QMessageBox::Cancel)
        emit importFinished();

    result.total = session.written();
    result.entriesWritten = session.writtenEntries();
    if (complete)
        return result;
    result.success = false;
    result.entriesNotSent = session.unfinished();
    // A failed write has completed (with a failure); only writes never run are unsent.
    // An entry the device did not keep failed as well.
    const QStringList differing = session.differing();
    result.entriesFailed = int(differing.size());
    if (session.hasFailed() && !session.failure().isEmpty())
        ++result.entriesFailed;
    if (session.hasFailed()) {
        const QString key = session.failure();
        const QString reason = session.failureReason();
        result.message = key.isEmpty()
            ? tr("The connection ended during the import; %1 registers were written before")
                  .arg(result.total)
            : reason.isEmpty()
            ? tr("Writing register %1 failed; %2 registers were written before")
                  .arg(key)
                  .arg(result.total)
            : tr("Writing register %1 failed (%2); %3 registers were written before")
                  .arg(key, reason)
                  .arg(result.total);
    } else if (!differing.isEmpty() && code != QMessageBox::Cancel) {
        result.message = tr("The device keeps other values than written for %1")
                             .arg(differing.join(QStringLiteral(", ")));
    } else {
        result.message =
            tr("The import was cancelled; %1 registers were written before").arg(result.total);
    }
    return result;
}
