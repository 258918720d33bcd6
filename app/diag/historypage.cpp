#include "historypage.h"

#include "historytablemodel.h"
#include "app/diag/parametercomparedialog.h"
#include "app/mainwindow.h"
#include "model/configdocument.h"
#include "model/devicesession.h"
#include "model/registermap.h"
#include "shell/historyasof.h"
#include "velura/framelessmessagebox.h"
#include "model/filesaver.h"
#include "shell/historycsv.h"
#include "shell/historystore.h"
#include "shell/recentfolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

HistoryPage::HistoryPage(QWidget *parent) : QWidget(parent), m_model(new HistoryTableModel(this))
{
    setObjectName(QStringLiteral("historyPage"));
    auto *layout = new QVBoxLayout(this);
    auto *filters = new QGridLayout;
    auto field = [this](QLineEdit *&edit, QLabel *&label, const char *name) {
        label = new QLabel(this);
        edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setClearButtonEnabled(true);
        label->setBuddy(edit);
        connect(edit, &QLineEdit::returnPressed, this, &HistoryPage::search);
    };
    field(m_device, m_deviceLabel, "lineEditHistoryDevice");
    field(m_register, m_registerLabel, "lineEditHistoryRegister");
    field(m_user, m_userLabel, "lineEditHistoryUser");
    auto timeField = [this](QCheckBox *&on, QDateTimeEdit *&edit, const char *check,
                            const char *name, const QDateTime &value) {
        on = new QCheckBox(this);
        on->setObjectName(QLatin1String(check));
        edit = new QDateTimeEdit(value, this);
        edit->setObjectName(QLatin1String(name));
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
        edit->setCalendarPopup(true);
        edit->setEnabled(false);
        connect(on, &QCheckBox::toggled, edit, &QWidget::setEnabled);
    };
    const QDateTime now = QDateTime::currentDateTime();
    timeField(m_sinceOn, m_since, "checkBoxHistorySince", "dateTimeEditHistorySince",
              now.addDays(-7));
    timeField(m_untilOn, m_until, "checkBoxHistoryUntil", "dateTimeEditHistoryUntil",
              now.addSecs(3600));
    m_outcome = new QComboBox(this);
    m_outcome->setObjectName(QStringLiteral("cBoxHistoryOutcome"));
    m_outcome->addItem(QString(), QString());
    for (WriteRecord::Outcome o : {WriteRecord::Outcome::Verified, WriteRecord::Outcome::Differs,
                                   WriteRecord::Outcome::Failed, WriteRecord::Outcome::Refused,
                                   WriteRecord::Outcome::Written})
        m_outcome->addItem(QString(), WriteRecord::outcomeName(o));
    m_search = new QPushButton(this);
    m_search->setObjectName(QStringLiteral("btnHistorySearch"));
    m_export = new QPushButton(this);
    m_export->setObjectName(QStringLiteral("btnHistoryExport"));
    m_export->setEnabled(false);
    // A chosen record is a point in its device's history: the device's parameters as
    // of that record's time go through the compare dialog's apply with read-back.
    m_compare = new QPushButton(this);
    m_compare->setObjectName(QStringLiteral("btnHistoryCompare"));
    m_compare->setEnabled(false);
    m_restore = new QPushButton(this);
    m_restore->setObjectName(QStringLiteral("btnHistoryRestore"));
    m_restore->setEnabled(false);
    connect(m_compare, &QPushButton::clicked, this, [this] { compareAsOf(false); });
    connect(m_restore, &QPushButton::clicked, this, [this] { compareAsOf(true); });

    filters->addWidget(m_deviceLabel, 0, 0);
    filters->addWidget(m_device, 0, 1);
    filters->addWidget(m_registerLabel, 0, 2);
    filters->addWidget(m_register, 0, 3);
    filters->addWidget(m_userLabel, 0, 4);
    filters->addWidget(m_user, 0, 5);
    filters->addWidget(m_sinceOn, 1, 0);
    filters->addWidget(m_since, 1, 1);
    filters->addWidget(m_untilOn, 1, 2);
    filters->addWidget(m_until, 1, 3);
    filters->addWidget(m_outcome, 1, 4, 1, 2);
    filters->setColumnStretch(1, 1);
    filters->setColumnStretch(3, 1);
    filters->setColumnStretch(5, 1);
    layout->addLayout(filters);

    auto *buttons = new QHBoxLayout;
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("labelHistorySummary"));
    m_summary->setWordWrap(true);
    buttons->addWidget(m_summary, 1);
    buttons->addWidget(m_search);
    buttons->addWidget(m_export);
    buttons->addWidget(m_compare);
    buttons->addWidget(m_restore);
    layout->addLayout(buttons);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("tableHistory"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(20);
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { updatePointButtons(); });
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setWordWrap(false);
    const int widths[] = {140, 150, 150, 190, 80, 80, 96, 170, 150, 80, 120};
    for (int c = 0; c < HistoryTableModel::ColumnCount; ++c)
        m_table->setColumnWidth(c, widths[c]);
    layout->addWidget(m_table, 1);

    connect(m_search, &QPushButton::clicked, this, &HistoryPage::search);
    connect(m_export, &QPushButton::clicked, this, &HistoryPage::onExportClicked);
    retranslateUi();
}

void HistoryPage::setStore(HistoryStore *store)
{
    m_store = store;
    m_searched = false;
    updateSummary();
}

void HistoryPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The newest records at a glance when the page is first opened.
    if (!m_searched && m_store)
        search();
}

void HistoryPage::search()
{
    m_searched = true;
    if (!m_store) {
        m_model->setRecords({});
        updateSummary();
        return;
    }
    HistoryFilter f;
    f.productId = m_device->text().trimmed();
    f.registerName = m_register->text().trimmed();
    f.user = m_user->text().trimmed();
    if (m_sinceOn->isChecked())
        f.since = m_since->dateTime().toUTC();
    if (m_untilOn->isChecked())
        f.until = m_until->dateTime().toUTC();
    const QString outcome = m_outcome->currentData().toString();
    if (!outcome.isEmpty())
        f.outcomes << outcome;
    f.limit = 5000;
    const HistoryStore::QueryResult result = m_store->query(f);
    m_failed = !result.ok;
    m_error = result.error;
    m_fromPlant = result.source == HistoryStore::Source::Plant;
    m_model->setRecords(result.records);
    m_export->setEnabled(!result.records.isEmpty());
    updatePointButtons();
    updateSummary();
}

std::optional<WriteRecord> HistoryPage::chosenRecord() const
{
    const int row = m_table->currentIndex().row();
    if (row < 0 || row >= m_model->records().size())
        return std::nullopt;
    return m_model->records().at(row);
}

void HistoryPage::updatePointButtons()
{
    const std::optional<WriteRecord> r = chosenRecord();
    const bool usable = m_store && r && !r->productId.isEmpty();
    m_compare->setEnabled(usable);
    m_restore->setEnabled(usable);
}

void HistoryPage::compareAsOf(bool restore)
{
    const std::optional<WriteRecord> r = chosenRecord();
    if (!m_store || !r)
        return;
    const QString title = restore ? tr("Restore as of...") : tr("Compare with the device...");
    DeviceSession *session = MainWindow::instance() ? MainWindow::instance()->session()
                                                    : nullptr;
    if (!session || !session->isOperational()) {
        showNotice(title, tr("Connect to the device first."));
        return;
    }
    const HistoryAsOf point = HistoryAsOf::compute(*m_store, r->productId, r->timeUtc);
    if (!point.found) {
        showNotice(title, tr("The history holds no snapshot of %1 at or before %2.")
                              .arg(r->productId, QLocale().toString(r->timeUtc.toLocalTime(),
                                                                    QLocale::ShortFormat)));
        return;
    }
    QList<int> regions;
    for (const RegionInfo &info : RegisterMap::regions())
        if (info.inConfigFiles)
            regions << info.number;
    const QString name = tr("%1 as of %2")
                             .arg(r->productId, QLocale().toString(r->timeUtc.toLocalTime(),
                                                                   QLocale::ShortFormat));
    ParameterCompareDialog dialog(session, session->selectedId(),
                                  ConfigDocument::build(point.words, regions, r->timeUtc), regions, name, this);
    dialog.refresh();
    // What the dialog writes back is a restore, or an apply from a comparison.
    session->setWritePath(restore ? QStringLiteral("restore") : QStringLiteral("apply"));
    dialog.exec();
    session->setWritePath(QStringLiteral("page"));
}

void HistoryPage::showNotice(const QString &title, const QString &text)
{
    FramelessMessageBox box(this);
    box.setObjectName(QStringLiteral("boxHistoryNotice"));
    box.setIcon(FramelessMessageBox::Information);
    box.setWindowTitle(title);
    box.setInformativeText(text);
    box.exec();
}

bool HistoryPage::exportTo(const QString &path, QString *error)
{
    return FileSaver::save(path, HistoryCsv::toBytes(m_model->records()), error);
}

void HistoryPage::onExportClicked()
{
    const QString proposal =
        QDir(RecentFolder::folder(QStringLiteral("history")))
            .absoluteFilePath(
                QStringLiteral("history_%1.csv")
                    .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"))));
    const QString path = QFileDialog::getSaveFileName(this, tr("Export history"), proposal,
                                                      tr("CSV files (*.csv)"));
    if (path.isEmpty())
        return;
    RecentFolder::remember(QStringLiteral("history"), path);
    QString error;
    if (exportTo(path, &error))
        m_summary->setText(
            tr("%n record(s) exported to %1", nullptr, int(m_model->records().size()))
                .arg(QDir::toNativeSeparators(path)));
    else
        m_summary->setText(tr("The history could not be exported: %1").arg(error));
}

void HistoryPage::updateSummary()
{
    const int n = int(m_model->records().size());
    QString text;
    if (!m_store)
        text = tr("No history database is open.");
    else if (m_failed)
        text = tr("The history could not be read: %1").arg(m_error);
    else if (!m_searched)
        text.clear();
    else if (m_fromPlant)
        text = tr("%n record(s) from the plant database %1", nullptr, n)
                   .arg(m_store->remoteDisplay());
    else if (m_store->remoteConfigured())
        text = tr("%n record(s) of this station only: the plant database %1 does not answer",
                  nullptr, n)
                   .arg(m_store->remoteDisplay());
    else
        text = tr("%n record(s) of this station", nullptr, n);
    m_summary->setText(text);
}

void HistoryPage::retranslateUi()
{
    m_deviceLabel->setText(tr("Device (product ID)"));
    m_registerLabel->setText(tr("Register"));
    m_register->setPlaceholderText(tr("name or address, e.g. 0x0500"));
    m_userLabel->setText(tr("User"));
    m_sinceOn->setText(tr("From"));
    m_untilOn->setText(tr("Until"));
    m_outcome->setItemText(0, tr("All outcomes"));
    for (int i = 1; i < m_outcome->count(); ++i) {
        WriteRecord::Outcome o;
        if (WriteRecord::outcomeFromName(m_outcome->itemData(i).toString(), &o))
            m_outcome->setItemText(i, HistoryTableModel::outcomeText(o));
    }
    m_search->setText(tr("Search"));
    m_export->setText(tr("Export CSV..."));
    m_compare->setText(tr("Compare with the device..."));
    m_compare->setToolTip(tr("Compares the connected device with the chosen record's "
                             "device as it was at that time"));
    m_restore->setText(tr("Restore as of..."));
    m_restore->setToolTip(tr("Writes back, with read-back, what differs from the chosen "
                             "record's device as it was at that time"));
    m_model->retranslate();
    updateSummary();
}

void HistoryPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}
