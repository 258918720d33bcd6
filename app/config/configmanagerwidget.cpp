#include "configmanagerwidget.h"
#include "ui_configmanagerwidget.h"

#include "configdocument.h"
#include "configimportsession.h"
#include "configmanagerdialog.h"
#include "fsm.h"
#include "importprogressdialog.h"
#include "machinedevice.h"
#include "machinethread.h"
#include "recentfolder.h"
#include "registermap.h"
#include "tarvikdatamodel.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace {

constexpr int MessageTimeoutMs = 2000;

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
    connect(this, &ConfigManagerWidget::importFinished, m_progressDialog,
            [this] { finishImport(); });
}

ConfigManagerWidget::~ConfigManagerWidget()
{
    delete ui;
}

void ConfigManagerWidget::onThreadRegistered() {}

void ConfigManagerWidget::retranslateUi()
{
    ui->retranslateUi(this);
    m_progressDialog->retranslateUi();
}

void ConfigManagerWidget::finishImport()
{
    // Writes still queued belong to the import that just ended; drop them so a
    // failed or cancelled import stops here.
    if (MachineThread *t = thread())
        t->clearCommandInfoQueue();
    m_progressDialog->accept();
}

QJsonObject ConfigManagerWidget::buildDocument(const QList<int> &regions) const
{
    const auto *image = dynamic_cast<const TarvikDataModel *>(dataModel());
    return ConfigDocument::build(image, regions, m_exportTime);
}

ConfigFileResult ConfigManagerWidget::exportToFile(const QString &path,
                                                   const QList<int> &regions)
{
    if (!m_exportTime.isValid())
        m_exportTime = QDateTime::currentDateTime();
    const auto *image = dynamic_cast<const TarvikDataModel *>(dataModel());
    return ConfigDocument::exportToFile(path, image, regions, m_exportTime);
}

void ConfigManagerWidget::on_btnExport_clicked()
{
    ConfigManagerDialog dialog(this);
    dialog.setWindowTitle(tr("Config Export"));
    if (dialog.exec() != QMessageBox::Yes)
        return;

    m_exportTime = QDateTime::currentDateTime();
    const QString name = QStringLiteral("config_file_%1")
                             .arg(m_exportTime.toString(QStringLiteral("yyyyMMddhhmmss")));
    const QString proposal =
        QDir(RecentFolder::folder(QStringLiteral("config"))).absoluteFilePath(name);
    const QString path = QDir::toNativeSeparators(
        QFileDialog::getSaveFileName(this, tr("Save File"), proposal, fileFilter()));
    RecentFolder::remember(QStringLiteral("config"), path);

    const ConfigFileResult result = exportToFile(path, dialog.selectedRegions());
    if (result.success)
        showMainWindowMessage(tr("导出操作成功完成，处理了 %1 个寄存器").arg(result.total),
                              MessageTimeoutMs);
    else
        showMainWindowMessage(tr("导出操作失败: %1").arg(result.message), MessageTimeoutMs);
}

void ConfigManagerWidget::on_btnImport_clicked()
{
    const QString path = QDir::toNativeSeparators(QFileDialog::getOpenFileName(
        this, tr("Load File"), RecentFolder::folder(QStringLiteral("config")), fileFilter()));
    RecentFolder::remember(QStringLiteral("config"), path);

    const ConfigFileResult result = importFromFile(path);
    for (const QString &error : result.errors)
        qWarning().noquote() << "Configuration import skipped an entry:" << error;
    if (result.success)
        showMainWindowMessage(tr("导入操作成功完成，处理了 %1 个寄存器").arg(result.total),
                              MessageTimeoutMs);
    else
        showMainWindowMessage(tr("导入操作失败: %1").arg(result.message), MessageTimeoutMs);
}

ConfigFileResult ConfigManagerWidget::importFromFile(const QString &path)
{
    QJsonObject document;
    QString error;
    if (!ConfigDocument::readFile(path, &document, &error))
        return ConfigFileResult::failure(error);
    return importDocument(document);
}

ConfigFileResult ConfigManagerWidget::importDocument(const QJsonObject &document)
{
    QList<int> present;
    QString error;
    if (!ConfigDocument::regionsPresent(document, &present, &error))
        return ConfigFileResult::failure(error);

    ConfigManagerDialog dialog(this);
    dialog.setWindowTitle(tr("Config Import"));
    dialog.setAvailableRegions(present);
    if (dialog.exec() != QMessageBox::Yes)
        return ConfigFileResult::failure(ConfigDocument::cancelledByUserMessage());
    return importRegions(document, dialog.selectedRegions());
}

ConfigFileResult ConfigManagerWidget::importRegions(const QJsonObject &document,
                                                    const QList<int> &regions)
{
    if (!document.value(QStringLiteral("registers")).isObject())
        return ConfigFileResult::failure(ConfigDocument::missingRegistersMessage());
    if (regions.isEmpty())
        return ConfigFileResult::failure(ConfigDocument::noRegionMessage());
    MachineThread *t = thread();
    if (!t)
        return ConfigFileResult::failure(ConfigDocument::noThreadMessage());
    // Without a connection nothing would run the writes and the progress dialog would
    // wait for ever; say so at once instead.
    if (t->mapperState() != FSM::OP)
        return ConfigFileResult::failure(tr("The device is not connected"));

    const ConfigImportPlan plan = ConfigDocument::plan(document, regions);
    ConfigFileResult result;
    result.errors = plan.errors;
    if (plan.writes.isEmpty())
        return result;

    ConfigImportSession session(t, plan, MachineDevice::instance()->addressedIds());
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

    if (session.start() == 0)
        return ConfigFileResult::failure(tr("The device is not connected"));

    const int code = m_progressDialog->exec();
    const bool complete = session.isComplete();
    session.stop();
    if (code == QMessageBox::Cancel)
        emit importFinished();

    result.total = session.written();
    if (complete)
        return result;
    result.success = false;
    if (session.hasFailed()) {
        const QString key = session.failure();
        result.message = key.isEmpty()
            ? tr("The connection ended during the import; %1 registers were written before")
                  .arg(result.total)
            : tr("Writing register %1 failed; %2 registers were written before")
                  .arg(key)
                  .arg(result.total);
    } else {
        result.message =
            tr("The import was cancelled; %1 registers were written before").arg(result.total);
    }
    return result;
}
