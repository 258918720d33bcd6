#include "devicelistwidget.h"

#include "app/diag/parametercomparedialog.h"
#include "app/tabs/abouttagwidget.h"
#include "model/registermap.h"
#include "velura/customled.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// An unplugged adapter: no device of the line can be asked, which is neither silence
// nor "not polled yet".
const QColor kUnpluggedColor(0x7a, 0x5c, 0xc8);
// Rows shown before the list scrolls.
constexpr int VisibleRows = 6;

int lampStatus(DeviceSession::DeviceState state)
{
    switch (state) {
    case DeviceSession::Answering:
        return CustomLED::LEDStatus_Active;
    case DeviceSession::Alarm:
        return CustomLED::LEDStatus_Alarm;
    case DeviceSession::Silent:
        return CustomLED::LEDStatus_Intermediate;
    default:
        return CustomLED::LEDStatus_Off;
    }
}

} // namespace

DeviceListWidget::DeviceListWidget(QWidget *parent)
    : BaseWidget(parent)
{
    setObjectName(QStringLiteral("deviceListWidget"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("labelDeviceList"));
    layout->addWidget(m_title);

    m_table = new QTableWidget(0, ColumnCount, this);
    m_table->setObjectName(QStringLiteral("tableDevices"));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(m_table);

    m_broadcast = new QLabel(this);
    m_broadcast->setObjectName(QStringLiteral("labelBroadcast"));
    m_broadcast->setWordWrap(true);
    layout->addWidget(m_broadcast);

    auto *buttons = new QHBoxLayout;
    m_compare = new QPushButton(this);
    m_compare->setObjectName(QStringLiteral("btnCompareDevices"));
    m_clear = new QPushButton(this);
    m_clear->setObjectName(QStringLiteral("btnClearDeviceResults"));
    buttons->addWidget(m_compare);
    buttons->addWidget(m_clear);
    layout->addLayout(buttons);

    connect(m_table, &QTableWidget::itemSelectionChanged, this,
            &DeviceListWidget::onRowChosen);
    connect(m_clear, &QPushButton::clicked, this, &DeviceListWidget::clearResults);
    connect(m_compare, &QPushButton::clicked, this, &DeviceListWidget::onCompareClicked);
    retranslateUi();
    setVisible(false);
}

void DeviceListWidget::onSessionRegistered()
{
    DeviceSession *s = session();
    connect(s, &DeviceSession::phaseChanged, this, &DeviceListWidget::receiveDeviceState);
    connect(s, &DeviceSession::deviceStateChanged, this,
            [this](int id, DeviceSession::DeviceState) { showState(id); });
    connect(s, &DeviceSession::deviceValuesRead, this, [this](int id, int addr, int num) {
        if (addr < RegisterMap::ProductId + RegisterMap::ProductIdCount
            && addr + num > RegisterMap::ProductId)
            showProductId(id);
    });
    connect(s, &DeviceSession::deviceSelected, this, &DeviceListWidget::followSelection);
    connect(s, &DeviceSession::deviceWriteResult, this, &DeviceListWidget::takeResult);
    connect(s, &DeviceSession::tickedChanged, this, [this] {
        for (int id : std::as_const(m_ids)) {
            if (auto *box = m_table->findChild<QCheckBox *>(
                    QStringLiteral("checkDeviceTicked%1").arg(id))) {
                QSignalBlocker block(box);
                box->setChecked(session()->isTicked(id));
            }
        }
        updateButtons();
    });
}

void DeviceListWidget::receiveDeviceState(DeviceSession::Phase phase, QVariantHash)
{
    // A new run may address other ids; what the last one found is not this one's.
    if (phase == DeviceSession::Starting || m_ids != session()->deviceIds()) {
        m_results.clear();
        m_resultWrite = {-1, 0};
        rebuild();
    }
    setVisible(isWanted() && phase != DeviceSession::Ended);
    for (int id : std::as_const(m_ids))
        showState(id);
    updateButtons();
    announceShownDevice();
}

bool DeviceListWidget::isWanted() const
{
    return m_ids.size() > 1 || m_ids.contains(0);
}

int DeviceListWidget::rowOf(int id) const
{
    return int(m_ids.indexOf(id));
}

void DeviceListWidget::rebuild()
{
    m_ids = session()->deviceIds();
    QSignalBlocker block(m_table);
    m_table->clearContents();
    m_table->setRowCount(int(m_ids.size()));
    const bool broadcast = m_ids.contains(0);
    for (int row = 0; row < m_ids.size(); ++row) {
        const int id = m_ids.at(row);
        auto *lamp = new CustomLED(m_table);
        lamp->setObjectName(QStringLiteral("ledDevice%1").arg(id));
        lamp->setProperty("notPolledColor", lamp->offColor());
        auto *lampCell = new QWidget(m_table);
        auto *lampLayout = new QHBoxLayout(lampCell);
        lampLayout->setContentsMargins(4, 0, 4, 0);
        lampLayout->addWidget(lamp, 0, Qt::AlignCenter);
        m_table->setCellWidget(row, ColumnState, lampCell);
        // The row's item carries the selection; the card above it shows the texts and
        // lets clicks through to it.
        auto *item = new QTableWidgetItem;
        item->setData(Qt::UserRole, id);
        m_table->setItem(row, ColumnDevice, item);
        auto *card = new QWidget(m_table);
        auto *grid = new QGridLayout(card);
        grid->setContentsMargins(4, 3, 4, 3);
        grid->setVerticalSpacing(1);
        auto *idText = new QLabel(QString::number(id), card);
        idText->setObjectName(QStringLiteral("labelDeviceId%1").arg(id));
        QFont bold = idText->font();
        bold.setBold(true);
        idText->setFont(bold);
        grid->addWidget(idText, 0, 0);
        if (!broadcast) {
            auto *box = new QCheckBox(card);
            box->setObjectName(QStringLiteral("checkDeviceTicked%1").arg(id));
            box->setChecked(session()->isTicked(id));
            grid->addWidget(box, 0, 1, Qt::AlignRight);
            connect(box, &QCheckBox::toggled, this, [this, id](bool on) {
                if (session())
                    session()->setTicked(id, on);
            });
        }
        auto *product = new QLabel(card);
        product->setObjectName(QStringLiteral("labelDeviceProduct%1").arg(id));
        grid->addWidget(product, 1, 0, 1, 2);
        auto *result = new QLabel(card);
        result->setObjectName(QStringLiteral("labelDeviceResult%1").arg(id));
        result->setWordWrap(true);
        grid->addWidget(result, 2, 0, 1, 2);
        grid->setColumnStretch(0, 1);
        for (QLabel *label : {idText, product, result})
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_table->setCellWidget(row, ColumnDevice, card);
        showProductId(id);
        showResult(id);
    }
    const int selected = rowOf(session()->selectedId());
    if (selected >= 0)
        m_table->selectRow(selected);
    m_table->resizeColumnToContents(ColumnState);
    retranslateUi();
}

QLabel *DeviceListWidget::rowLabel(const char *kind, int id) const
{
    return m_table->findChild<QLabel *>(QStringLiteral("labelDevice%1%2")
                                            .arg(QLatin1String(kind))
                                            .arg(id));
}

QLabel *DeviceListWidget::idLabel(int id) const
{
    return rowLabel("Id", id);
}

QLabel *DeviceListWidget::productLabel(int id) const
{
    return rowLabel("Product", id);
}

QLabel *DeviceListWidget::resultLabel(int id) const
{
    return rowLabel("Result", id);
}

// As many rows as there are, up to a few; the side panel above keeps the rest.
void DeviceListWidget::fitHeight()
{
    for (int row = 0; row < m_ids.size(); ++row) {
        if (QWidget *card = m_table->cellWidget(row, ColumnDevice))
            m_table->setRowHeight(row, card->sizeHint().height());
    }
    const int rows = std::min(int(m_ids.size()), VisibleRows);
    int height = 2 * m_table->frameWidth();
    for (int row = 0; row < rows; ++row)
        height += m_table->rowHeight(row);
    m_table->setFixedHeight(height);
}

void DeviceListWidget::showState(int id)
{
    const int row = rowOf(id);
    auto *lamp = m_table->findChild<CustomLED *>(QStringLiteral("ledDevice%1").arg(id));
    if (row < 0 || !lamp || !session())
        return;
    const DeviceSession::DeviceState state = session()->deviceState(id);
    // The default off colour stays for "not polled yet"; an unplugged adapter has its own.
    lamp->setOffColor(state == DeviceSession::Unplugged
                          ? kUnpluggedColor
                          : lamp->property("notPolledColor").value<QColor>());
    lamp->setLEDStatusStyle(lampStatus(state));
    lamp->setProperty("deviceState", int(state));
    QString text;
    switch (state) {
    case DeviceSession::Answering:
        text = tr("Answering");
        break;
    case DeviceSession::Alarm:
        text = tr("Answering, with an alarm");
        break;
    case DeviceSession::Silent:
        text = tr("Silent: no answer");
        break;
    case DeviceSession::Unplugged:
        text = tr("Adapter unplugged");
        break;
    default:
        text = tr("Not polled yet");
        break;
    }
    lamp->setToolTip(text);
    if (QLabel *label = idLabel(id))
        label->setToolTip(text);
}

QString DeviceListWidget::productIdOf(int id) const
{
    DeviceSession *s = session();
    if (!s || id == 0 || !s->isKnown(id, RegisterMap::ProductId, RegisterMap::ProductIdCount))
        return QString();
    return AboutTagWidget::productIdText(s->image(id));
}

void DeviceListWidget::showProductId(int id)
{
    const int row = rowOf(id);
    QLabel *label = productLabel(id);
    if (row < 0 || !label)
        return;
    label->setText(productIdOf(id));
    if (id == session()->selectedId())
        announceShownDevice();
}

QString DeviceListWidget::resultText(const Result &result) const
{
    switch (result.outcome) {
    case DeviceSession::Verified:
        return tr("Verified");
    case DeviceSession::Differs:
        return tr("Read-back differs");
    case DeviceSession::SentNoAnswer:
        return tr("Sent, no answer");
    default:
        return result.cause.isEmpty() ? tr("Failed") : tr("Failed: %1").arg(result.cause);
    }
}

void DeviceListWidget::showResult(int id)
{
    const int row = rowOf(id);
    QLabel *label = resultLabel(id);
    if (row < 0 || !label)
        return;
    const auto it = m_results.constFind(id);
    const bool shown = it != m_results.constEnd();
    label->setText(shown ? resultText(*it) : QString());
    label->setToolTip(label->text());
    label->setVisible(shown);
    // The colour says the outcome at a glance; the text says it in words.
    label->setProperty("writeOutcome", shown ? QVariant(int(it->outcome)) : QVariant());
    QPalette palette = m_table->palette();
    if (shown && it->outcome != DeviceSession::Verified
        && it->outcome != DeviceSession::SentNoAnswer)
        palette.setColor(QPalette::WindowText, QColor(0xe5, 0x3e, 0x35));
    label->setPalette(palette);
    fitHeight();
}

void DeviceListWidget::takeResult(int id, int addr, int count,
                                  DeviceSession::WriteOutcome outcome, const QString &cause)
{
    // The results of one write stay together; the next write replaces them all.
    if (m_resultWrite != qMakePair(addr, count) || m_results.contains(id)) {
        const QList<int> shown = m_results.keys();
        m_results.clear();
        for (int other : shown)
            showResult(other);
        m_resultWrite = {addr, count};
    }
    m_results.insert(id, {outcome, cause});
    showResult(id);
    updateButtons();
}

void DeviceListWidget::clearResults()
{
    const QList<int> shown = m_results.keys();
    m_results.clear();
    m_resultWrite = {-1, 0};
    for (int id : shown)
        showResult(id);
    updateButtons();
}

void DeviceListWidget::followSelection(int id)
{
    const int row = rowOf(id);
    if (row >= 0 && m_table->currentRow() != row) {
        QSignalBlocker block(m_table);
        m_table->selectRow(row);
    }
    announceShownDevice();
}

void DeviceListWidget::onRowChosen()
{
    const QList<QTableWidgetItem *> chosen = m_table->selectedItems();
    if (chosen.isEmpty() || !session())
        return;
    const int id = m_ids.value(chosen.first()->row(), -1);
    if (id >= 0 && id != session()->selectedId())
        session()->selectDevice(id);
}

QString DeviceListWidget::shownDeviceText() const
{
    DeviceSession *s = session();
    // The run's last phase is heard before the session counts it as over.
    if (!s || !isWanted() || !s->isRunning() || s->phase() == DeviceSession::Ended)
        return QString();
    const int id = s->selectedId();
    if (id == 0)
        return tr("Broadcast to every device");
    const QString product = productIdOf(id);
    return product.isEmpty() ? tr("Device %1").arg(id)
                             : tr("Device %1, product ID %2").arg(id).arg(product);
}

void DeviceListWidget::announceShownDevice()
{
    const QString text = shownDeviceText();
    if (text == m_announced)
        return;
    m_announced = text;
    emit shownDeviceChanged(text);
}

void DeviceListWidget::updateButtons()
{
    const bool several = m_ids.size() > 1 && !m_ids.contains(0);
    m_compare->setVisible(several);
    m_compare->setEnabled(several && isOperational());
    m_clear->setVisible(!m_ids.contains(0));
    m_clear->setEnabled(!m_results.isEmpty());
    m_broadcast->setVisible(m_ids.contains(0));
}

// The selected device is the reference; the first ticked other one (or the first other
// device) is compared with it. The dialog lets both be chosen again.
void DeviceListWidget::onCompareClicked()
{
    DeviceSession *s = session();
    if (!s)
        return;
    const int reference = s->selectedId();
    int compared = -1;
    for (int id : s->tickedIds()) {
        if (id != reference) {
            compared = id;
            break;
        }
    }
    for (int i = 0; compared < 0 && i < m_ids.size(); ++i) {
        if (m_ids.at(i) != reference)
            compared = m_ids.at(i);
    }
    if (compared >= 0)
        compareDevices(reference, compared);
}

ParameterCompareDialog *DeviceListWidget::compareDevices(int reference, int compared)
{
    auto *dialog = new ParameterCompareDialog(session(), compared, reference, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    dialog->refresh();
    return dialog;
}

void DeviceListWidget::retranslateUi()
{
    m_title->setText(tr("Devices on the line"));
    const QString ticked = tr("A write of a page goes to every ticked device, is read back "
                              "and gets a result per device; with none ticked it goes to "
                              "the selected device alone.");
    for (int id : std::as_const(m_ids)) {
        if (auto *box = m_table->findChild<QCheckBox *>(
                QStringLiteral("checkDeviceTicked%1").arg(id))) {
            box->setText(tr("Set on all selected"));
            box->setToolTip(ticked);
        }
    }
    m_broadcast->setText(tr("Id 0 is a broadcast: every write goes to every device at "
                            "once, and no device answers, so nothing is read back."));
    m_compare->setText(tr("Compare devices..."));
    m_clear->setText(tr("Clear results"));
    for (int id : std::as_const(m_ids)) {
        showState(id);
        showResult(id);
    }
    fitHeight();
    // The title follows the language.
    m_announced.clear();
    if (session())
        announceShownDevice();
}
