#pragma once

#include "app/pages/basewidget.h"
#include "model/configfileresult.h"
#include "model/connectsnapshot.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

class ImportProgressDialog;
class QPushButton;

namespace Ui {
class ConfigManagerWidget;
}

// The configuration file panel: exports the chosen regions of the register image to a
// ".cfg" file and imports such a file into the addressed devices, one write and its
// read-back per entry, with a progress dialog. The file format itself is
// ConfigDocument's.
class ConfigManagerWidget : public BaseWidget
{
    Q_OBJECT

public:
    explicit ConfigManagerWidget(QWidget *parent = nullptr);
    ~ConfigManagerWidget() override;

    ConfigFileResult exportToFile(const QString &path, const QList<int> &regions);
    QJsonObject buildDocument(const QList<int> &regions) const;
    ConfigFileResult importFromFile(const QString &path);
    // Asks which of the file's regions to apply, then imports them.
    ConfigFileResult importDocument(const QJsonObject &document);
    // Imports the chosen regions of the document without asking.
    ConfigFileResult importRegions(const QJsonObject &document, const QList<int> &regions);

    ImportProgressDialog *progressDialog() const { return m_progressDialog; }
    // The values read when the device was connected, for "changes since connecting".
    const ConnectSnapshot &connectSnapshot() const { return m_snapshot; }

signals:
    void updateRegionProgress(int value);
    void updateRegisterProgress(int value);
    void updateRegionTotal(int value);
    void updateRegisterTotal(int value);
    void updateRegionText(QString text);
    void updateRegisterText(QString text);
    void importFinished();

public slots:
    void onSessionRegistered() override;
    void retranslateUi() override;
    void on_btnImport_clicked();
    void on_btnExport_clicked();
    // Compares the device with a parameter file, or with its values at connection.
    void compareWithFile();
    void compareWithConnection();

    // Shows an outcome in a dialog that stays until the user closes it.
    void showExportResult(const ConfigFileResult &result, const QString &path);
    void showImportResult(const ConfigFileResult &result);
    // What an import did, line by line: written, skipped with the reasons, failed.
    static QString importSummary(const ConfigFileResult &result);
    static QString notConnectedMessage();

private:
    void finishImport();
    void retranslateCompareButtons();
    bool isConnected() const;
    // Asks whether a file made for another device type may be written.
    bool confirmForeignFile(const QString &type);
    void showResultBox(bool warning, const QString &title, const QString &text,
                       const QString &details);

    Ui::ConfigManagerWidget *ui;
    ImportProgressDialog *m_progressDialog;
    QDateTime m_exportTime;
    QString m_directory;
    ConnectSnapshot m_snapshot;
    QPushButton *m_btnCompareFile = nullptr;
    QPushButton *m_btnCompareConnect = nullptr;
};
