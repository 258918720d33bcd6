#include "parametercomparedialog.h"

#include "comm/hexformat.h"
#include "model/configdocument.h"
#include "model/devicesession.h"
#include "model/connectsnapshot.h"
#include "model/filesaver.h"
#include "model/parametercomparison.h"
#include "model/registermap.h"
#include "model/registervaluetext.h"
#include "model/tarvikdatamodel.h"
#include "shell/recentfolder.h"
#include "velura/framelesshelper.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// The value as the register table gives its meaning: scaled with its unit ("7.50 °C"),
// a code with its word.
QString valueText(const ParameterDifference &d, const QVector<quint16> &words)
{
    return RegisterValueText::withUnit(d.address, d.encoding, words);
}

// The register's name in the current language; the file's name for a register the
// table does not start there.
QString nameText(const ParameterDifference &d)
{
    const std::optional<RegisterConfig> reg = RegisterMap::registerAt(d.address);
    return reg && reg->address == d.address ? RegisterMap::displayName(*reg) : d.name;
}

} // namespace

ParameterCompareDialog::ParameterCompareDialog(DeviceSession *device, int deviceId,
                                               const QJsonObject &document,
                                               const QList<int> &regions,
                                               const QString &fileName, QWidget *parent)
    : FramelessDialog(parent), m_device(device), m_deviceId(deviceId), m_document(document),
      m_regions(regions), m_fileName(fileName)
{
    build();
}

ParameterCompareDialog::ParameterCompareDialog(DeviceSession *device, int deviceId,
                                               const ConnectSnapshot *snapshot,
                                               QWidget *parent)
    : FramelessDialog(parent), m_device(device), m_deviceId(deviceId),
      m_regions(ParameterComparison::fileRegions()), m_snapshot(snapshot)
{
    build();
}

ParameterCompareDialog::ParameterCompareDialog(DeviceSession *device, int deviceId,
                                               int referenceId, QWidget *parent)
    : FramelessDialog(parent), m_device(device), m_deviceId(deviceId),
      m_referenceId(referenceId), m_regions(ParameterComparison::fileRegions())
{
    build();
}

ParameterCompareDialog::~ParameterCompareDialog() = default;

void ParameterCompareDialog::setDevices(int reference, int compared)
{
    if (!comparesDevices() || (reference == m_referenceId && compared == m_deviceId))
        return;
    m_referenceId = reference;
    m_deviceId = compared;
    fillDeviceChoices();
    // The apply of the last comparison wrote to the device compared then.
    if (m_session && !m_session->isRunning()) {
        delete m_session;
        m_session = nullptr;
        m_sessionRows.clear();
    }
    retranslateUi();
    // Reads still on their way were asked for the devices chosen before: their answers
    // are not waited for.
    ++m_readGeneration;
    m_reading = false;
    m_entries.clear();
    fillTable();
    refresh();
}

void ParameterCompareDialog::fillDeviceChoices()
{
    const QList<int> ids = m_device ? m_device->deviceIds() : QList<int>();
    for (QComboBox *box : {m_referenceChoice, m_comparedChoice}) {
        QSignalBlocker block(box);
        box->clear();
        for (int id : ids)
            box->addItem(QString::number(id), id);
    }
    m_referenceChoice->setCurrentIndex(m_referenceChoice->findData(m_referenceId));
    m_comparedChoice->setCurrentIndex(m_comparedChoice->findData(m_deviceId));
}

void ParameterCompareDialog::build()
{
    setObjectName(QStringLiteral("ParameterCompareDialog"));

    auto *layout = new QVBoxLayout(contentWidget());
    m_title = new QLabel(contentWidget());
    m_title->setObjectName(QStringLiteral("labelCompareTitle"));
    m_title->setWordWrap(true);
    layout->addWidget(m_title);

    if (comparesDevices()) {
        auto *devicesRow = new QHBoxLayout;
        m_referenceLabel = new QLabel(contentWidget());
        m_referenceChoice = new QComboBox(contentWidget());
        m_referenceChoice->setObjectName(QStringLiteral("cBoxCompareReference"));
        m_comparedLabel = new QLabel(contentWidget());
        m_comparedChoice = new QComboBox(contentWidget());
        m_comparedChoice->setObjectName(QStringLiteral("cBoxCompareDevice"));
        devicesRow->addWidget(m_referenceLabel);
        devicesRow->addWidget(m_referenceChoice);
        devicesRow->addSpacing(16);
        devicesRow->addWidget(m_comparedLabel);
        devicesRow->addWidget(m_comparedChoice);
        devicesRow->addStretch(1);
        layout->addLayout(devicesRow);
        fillDeviceChoices();
        const auto chosen = [this] {
            const int reference = m_referenceChoice->currentData().toInt();
            const int compared = m_comparedChoice->currentData().toInt();
            // A device compared with itself says nothing; the choice is turned back.
            if (reference == compared) {
                fillDeviceChoices();
                return;
            }
            setDevices(reference, compared);
        };
        connect(m_referenceChoice, &QComboBox::currentIndexChanged, this, chosen);
        connect(m_comparedChoice, &QComboBox::currentIndexChanged, this, chosen);
    }

    auto *filterRow = new QHBoxLayout;
    m_filterLabel = new QLabel(contentWidget());
    m_filter = new QComboBox(contentWidget());
    m_filter->setObjectName(QStringLiteral("cBoxCompareFilter"));
    m_filter->addItem(QString(), 0);
    m_filter->addItem(QString(), 1);
    filterRow->addWidget(m_filterLabel);
    filterRow->addWidget(m_filter);
    filterRow->addStretch(1);
    m_refresh = new QPushButton(contentWidget());
    m_refresh->setObjectName(QStringLiteral("btnCompareRefresh"));
    filterRow->addWidget(m_refresh);
    layout->addLayout(filterRow);

    m_table = new QTableWidget(0, ColumnCount, contentWidget());
    m_table->setObjectName(QStringLiteral("tableCompare"));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setMinimumSize(860, 320);
    layout->addWidget(m_table, 1);

    m_summary = new QLabel(contentWidget());
    m_summary->setObjectName(QStringLiteral("labelCompareSummary"));
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);

    auto *buttons = new QHBoxLayout;
    m_save = new QPushButton(contentWidget());
    m_save->setObjectName(QStringLiteral("btnSaveDifferences"));
    m_apply = new QPushButton(contentWidget());
    m_apply->setObjectName(QStringLiteral("btnApplySelected"));
    m_cancel = new QPushButton(contentWidget());
    m_cancel->setObjectName(QStringLiteral("btnCancelApply"));
    m_close = new QPushButton(contentWidget());
    m_close->setObjectName(QStringLiteral("btnCompareClose"));
    buttons->addWidget(m_save);
    buttons->addStretch(1);
    buttons->addWidget(m_apply);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    connect(m_filter, &QComboBox::currentIndexChanged, this, [this] { applyFilter(); });
    connect(m_refresh, &QPushButton::clicked, this, &ParameterCompareDialog::refresh);
    connect(m_apply, &QPushButton::clicked, this, &ParameterCompareDialog::applySelected);
    connect(m_cancel, &QPushButton::clicked, this, &ParameterCompareDialog::cancelApply);
    connect(m_close, &QPushButton::clicked, this, &ParameterCompareDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &ParameterCompareDialog::onSaveClicked);
    connect(m_table, &QTableWidget::itemChanged, this, [this] { updateButtons(); });

    retranslateUi();
    updateButtons();
    resize(940, 520);
}

void ParameterCompareDialog::retranslateUi()
{
    if (comparesDevices()) {
        setWindowTitle(tr("Compare devices"));
        m_title->setText(tr("Device %1 compared with device %2, the reference; the "
                            "devices' own ids are not compared")
                             .arg(m_deviceId)
                             .arg(m_referenceId));
        m_referenceLabel->setText(tr("Reference device"));
        m_comparedLabel->setText(tr("Compared device"));
    } else if (m_snapshot) {
        setWindowTitle(tr("Changes since connecting"));
        m_title->setText(
            tr("The device now, compared with its values when the program connected"));
    } else {
        setWindowTitle(tr("Compare with file"));
        m_title->setText(tr("The device compared with the file %1").arg(m_fileName));
    }
    QString device = tr("Device value");
    QString other = m_snapshot ? tr("Value at connection") : tr("File value");
    if (comparesDevices()) {
        device = tr("Device %1").arg(m_deviceId);
        other = tr("Device %1 (reference)").arg(m_referenceId);
    }
    m_filterLabel->setText(tr("Show"));
    m_filter->setItemText(0, tr("Only differing"));
    m_filter->setItemText(1, tr("All"));
    m_refresh->setText(tr("Read again"));
    m_table->setHorizontalHeaderLabels(
        {QString(), tr("Region"), tr("Register"), tr("Name"), device, other, tr("Result")});
    m_apply->setText(tr("Apply selected"));
    m_cancel->setText(tr("Cancel"));
    m_close->setText(tr("Close"));
    m_save->setText(tr("Save differences..."));
    for (int row = 0; row < m_table->rowCount(); ++row)
        updateRow(row);
    updateButtons();
}

void ParameterCompareDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    FramelessDialog::changeEvent(event);
}

void ParameterCompareDialog::reject()
{
    // Closing while entries are written would hide their outcome; the writes stop
    // after the entry in flight and the dialog stays until the session ended.
    if (m_session && m_session->isRunning()) {
        cancelApply();
        return;
    }
    FramelessDialog::reject();
}

void ParameterCompareDialog::refresh()
{
    if (m_reading || (m_session && m_session->isRunning()))
        return;
    if (!m_device || !m_device->isOperational()) {
        m_status = tr("The device is not connected");
        m_entries.clear();
        fillTable();
        return;
    }
    const QList<QPair<int, int>> reads = RegisterMap::imageReads(m_regions);
    // Two devices: the reference is read as well, and first.
    QList<int> ids{m_deviceId};
    if (comparesDevices())
        ids.prepend(m_referenceId);
    if (reads.isEmpty()) {
        onReadsDone(true, QString());
        return;
    }
    m_reading = true;
    m_status = tr("Reading the device...");
    updateButtons();
    const int generation = ++m_readGeneration;
    // Every read is answered, also when the connection ends before it ran.
    auto left = std::make_shared<int>(int(reads.size() * ids.size()));
    auto failure = std::make_shared<FailureCause>();
    QPointer<ParameterCompareDialog> self(this);
    for (int id : ids) {
        for (const auto &r : reads) {
            m_device->readRegisters(
                id, r.first, r.second,
                [self, left, failure, generation](bool ok, const QVector<quint16> &,
                                                  const FailureCause &cause) {
                    if (!ok && failure->isNull())
                        *failure = cause;
                    if (--*left > 0 || !self || generation != self->m_readGeneration)
                        return;
                    self->onReadsDone(failure->isNull(),
                                      failure->isNull() ? QString() : failure->text());
                });
        }
    }
}

void ParameterCompareDialog::onReadsDone(bool ok, const QString &cause)
{
    m_reading = false;
    if (!ok) {
        // A comparison with stale values would show differences that are not there.
        m_entries.clear();
        m_status = tr("Reading the device failed: %1")
                       .arg(cause.isEmpty() ? tr("a read was not answered") : cause);
        fillTable();
        return;
    }
    m_status.clear();
    compare();
}

void ParameterCompareDialog::compare()
{
    // The image of the device the reads went to, whichever the pages show now.
    const TarvikDataModel *image = m_device ? &m_device->image(m_deviceId) : nullptr;
    QStringList skipped;
    if (comparesDevices() && image) {
        // The reference's values as its export holds them are the other side, so the
        // comparison is the one a file gets.
        const QJsonObject reference = ConfigDocument::build(
            &m_device->image(m_referenceId), m_regions, QDateTime::currentDateTimeUtc());
        m_entries = ParameterComparison::withDocument(reference, m_regions, image, &skipped);
        // Each device holds its own id: that differs on every line and says nothing.
        m_entries.removeIf([](const ParameterDifference &d) {
            return d.address <= RegisterMap::SlaveId
                   && d.address + d.count() > RegisterMap::SlaveId;
        });
    } else if (m_snapshot)
        m_entries = ParameterComparison::withSnapshot(*m_snapshot, m_regions, image);
    else
        m_entries = ParameterComparison::withDocument(m_document, m_regions, image, &skipped);
    if (!skipped.isEmpty())
        m_status = tr("Entries of the file not compared: %1")
                       .arg(skipped.join(QStringLiteral(", ")));
    delete m_session;
    m_session = nullptr;
    fillTable();
}

void ParameterCompareDialog::fillTable()
{
    QSignalBlocker block(m_table);
    m_table->setRowCount(int(m_entries.size()));
    for (int row = 0; row < m_entries.size(); ++row) {
        const ParameterDifference &d = m_entries[row];
        auto *check = new QTableWidgetItem;
        // A file value the register table refuses is shown, never written.
        const bool writable = d.otherRefusal.isEmpty();
        check->setFlags(writable ? Qt::ItemIsUserCheckable | Qt::ItemIsEnabled
                                       | Qt::ItemIsSelectable
                                 : Qt::ItemIsSelectable);
        check->setCheckState(d.differs() && writable ? Qt::Checked : Qt::Unchecked);
        m_table->setItem(row, Column_Check, check);
        for (int c = Column_Region; c < ColumnCount; ++c)
            m_table->setItem(row, c, new QTableWidgetItem);
        updateRow(row);
    }
    m_table->resizeColumnsToContents();
    applyFilter();
    updateButtons();
}

void ParameterCompareDialog::updateRow(int row)
{
    if (row < 0 || row >= m_entries.size() || !m_table->item(row, Column_Result))
        return;
    QSignalBlocker block(m_table);
    const ParameterDifference &d = m_entries[row];
    m_table->item(row, Column_Region)->setText(ConfigDocument::regionKey(d.region));
    m_table->item(row, Column_Register)->setText(
        QStringLiteral("%1 (%2)").arg(HexFormat::prefixed(d.address)).arg(d.address));
    m_table->item(row, Column_Name)->setText(nameText(d));
    m_table->item(row, Column_Device)->setText(valueText(d, d.deviceWords));
    m_table->item(row, Column_Other)->setText(valueText(d, d.otherWords));
    QString result = d.differs() ? tr("Differs") : tr("Same");
    if (!d.deviceRefusal.isEmpty())
        result += QStringLiteral("; ") + tr("device value refused: %1").arg(d.deviceRefusal);
    if (!d.otherRefusal.isEmpty())
        result += QStringLiteral("; ")
                  + (comparesDevices() ? tr("reference value refused: %1 (not written)")
                                       : tr("file value refused: %1 (not written)"))
                        .arg(d.otherRefusal);
    if (m_session) {
        const int sessionRow = int(m_sessionRows.indexOf(row));
        if (sessionRow >= 0) {
            const ParameterApplySession::Row &r = m_session->rows().at(sessionRow);
            result = ParameterApplySession::stateText(r.state);
            if (!r.cause.isEmpty())
                result += QStringLiteral(": ") + r.cause;
        }
    }
    m_table->item(row, Column_Result)->setText(result);
    m_table->item(row, Column_Result)->setToolTip(result);
}

void ParameterCompareDialog::applyFilter()
{
    const bool onlyDiffering = m_filter->currentData().toInt() == 0;
    for (int row = 0; row < m_entries.size(); ++row)
        m_table->setRowHidden(row, onlyDiffering && !m_entries[row].differs()
                                       && !m_entries[row].refused()
                                       && !m_sessionRows.contains(row));
}

QList<ParameterDifference> ParameterCompareDialog::checkedEntries() const
{
    QList<ParameterDifference> out;
    for (int row = 0; row < m_entries.size(); ++row) {
        if (m_table->item(row, Column_Check)->checkState() == Qt::Checked)
            out.append(m_entries[row]);
    }
    return out;
}

void ParameterCompareDialog::updateButtons()
{
    const bool running = m_session && m_session->isRunning();
    const bool connected = m_device && m_device->isOperational();
    int checked = 0;
    for (int row = 0; row < m_table->rowCount(); ++row)
        checked += m_table->item(row, Column_Check)
                   && m_table->item(row, Column_Check)->checkState() == Qt::Checked;
    m_apply->setEnabled(!m_reading && !running && connected && checked > 0);
    m_cancel->setEnabled(running);
    m_refresh->setEnabled(!m_reading && !running);
    m_save->setEnabled(!m_reading && !running
                       && !ParameterComparison::differing(m_entries).isEmpty());
    m_filter->setEnabled(!m_reading);

    QStringList lines;
    if (!m_status.isEmpty())
        lines << m_status;
    if (!m_reading) {
        lines << tr("%1 entries compared, %2 differ, %3 checked")
                     .arg(m_entries.size())
                     .arg(ParameterComparison::differing(m_entries).size())
                     .arg(checked);
    }
    if (m_session) {
        lines << tr("Verified: %1, read-back differs: %2, failed: %3, not written: %4")
                     .arg(m_session->count(ParameterApplySession::Verified))
                     .arg(m_session->count(ParameterApplySession::Mismatch))
                     .arg(m_session->count(ParameterApplySession::Failed))
                     .arg(m_session->count(ParameterApplySession::NotSent));
    }
    m_summary->setText(lines.join(QLatin1Char('\n')));
}

void ParameterCompareDialog::applySelected()
{
    if (m_reading || (m_session && m_session->isRunning()))
        return;
    QList<ParameterDifference> chosen;
    m_sessionRows.clear();
    for (int row = 0; row < m_entries.size(); ++row) {
        if (m_table->item(row, Column_Check)->checkState() == Qt::Checked) {
            chosen.append(m_entries[row]);
            m_sessionRows.append(row);
        }
    }
    if (chosen.isEmpty())
        return;
    delete m_session;
    m_session = new ParameterApplySession(m_device, m_deviceId, chosen, this);
    connect(m_session, &ParameterApplySession::rowChanged, this, [this](int sessionRow) {
        const int row = m_sessionRows.value(sessionRow, -1);
        if (row >= 0) {
            m_entries[row].deviceWords = m_session->rows().at(sessionRow).entry.deviceWords;
            updateRow(row);
        }
        updateButtons();
    });
    connect(m_session, &ParameterApplySession::finished, this,
            &ParameterCompareDialog::onApplyFinished);
    m_session->start();
    applyFilter();
    updateButtons();
}

void ParameterCompareDialog::cancelApply()
{
    if (m_session)
        m_session->cancel();
}

void ParameterCompareDialog::onApplyFinished()
{
    QSignalBlocker block(m_table);
    // Rows that verified now agree; their check goes off so a second Apply does not
    // write them again.
    for (int i = 0; i < m_sessionRows.size(); ++i) {
        if (m_session->rows().at(i).state == ParameterApplySession::Verified)
            m_table->item(m_sessionRows[i], Column_Check)->setCheckState(Qt::Unchecked);
    }
    for (int row = 0; row < m_entries.size(); ++row)
        updateRow(row);
    updateButtons();
}

bool ParameterCompareDialog::saveDifferences(const QString &path, QString *error) const
{
    const QList<ParameterDifference> diff = ParameterComparison::differing(m_entries);
    if (diff.isEmpty()) {
        *error = tr("No entry differs");
        return false;
    }
    if (path.isEmpty()) {
        *error = ConfigDocument::emptyPathMessage();
        return false;
    }
    const QJsonObject doc =
        ParameterComparison::document(diff, true, QDateTime::currentDateTime());
    return FileSaver::save(path, ConfigDocument::toJson(doc), error);
}

void ParameterCompareDialog::onSaveClicked()
{
    const QString proposal = QDir(RecentFolder::folder(QStringLiteral("config")))
                                 .absoluteFilePath(QStringLiteral("differences_%1.cfg").arg(
                                     QDateTime::currentDateTime().toString(
                                         QStringLiteral("yyyyMMddhhmmss"))));
    const QString path = QFileDialog::getSaveFileName(this, tr("Save differences"), proposal,
                                                      QStringLiteral("Tarvik Config(*.cfg)"));
    if (path.isEmpty())
        return;
    RecentFolder::remember(QStringLiteral("config"), path);
    QString error;
    if (saveDifferences(QDir::toNativeSeparators(path), &error))
        m_status = tr("Saved %1 differing entries to %2")
                       .arg(ParameterComparison::differing(m_entries).size())
                       .arg(QDir::toNativeSeparators(path));
    else
        m_status = tr("Saving failed: %1").arg(error);
    updateButtons();
}
