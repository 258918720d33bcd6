#include "busmonitorview.h"

#include "busportlistener.h"
#include "bustablemodel.h"
#include "comm/pcapfilewriter.h"
#include "shell/recentfolder.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The line settings a bus of grippers runs with; the same rates as the connect page.
const char *const kBauds[] = {"2400", "4800", "9600", "19200", "38400", "57600", "115200"};
const char *const kFormats[] = {"8N1", "8E1", "8O1", "8N2", "7E1", "7O1"};
// The ids' list lives in the table's first column, the counts in the others.
enum DeviceColumn { Dev_Id, Dev_Requests, Dev_Replies, Dev_Exceptions, Dev_NoReply,
                    Dev_Garbled, Dev_Median, Dev_P95, DevColumnCount };
constexpr int RefreshMs = 250;
constexpr int PortScanMs = 2000;

} // namespace

BusMonitorView::BusMonitorView(QWidget *parent)
    : BaseWidget(parent), m_listener(new BusPortListener(this)), m_model(new BusTableModel(this))
{
    setObjectName(QStringLiteral("busMonitorView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // One bar: the line (port, rate, framing, Start/Stop), then the filter and the list's
    // buttons; the dock is low, and every row it saves is a frame more in view.
    auto *bar = new QHBoxLayout;
    m_portLabel = new QLabel(this);
    m_port = new QComboBox(this);
    m_port->setObjectName(QStringLiteral("cBoxBusPort"));
    m_port->setEditable(true);
    m_port->setInsertPolicy(QComboBox::NoInsert);
    m_port->setMinimumContentsLength(14);
    m_port->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_baud = new QComboBox(this);
    m_baud->setObjectName(QStringLiteral("cBoxBusBaud"));
    for (const char *baud : kBauds)
        m_baud->addItem(QLatin1String(baud));
    m_baud->setCurrentText(QStringLiteral("115200"));
    m_format = new QComboBox(this);
    m_format->setObjectName(QStringLiteral("cBoxBusFormat"));
    for (const char *format : kFormats)
        m_format->addItem(QLatin1String(format));
    m_start = new QPushButton(this);
    m_start->setObjectName(QStringLiteral("btnBusStart"));
    m_idLabel = new QLabel(this);
    m_id = new QSpinBox(this);
    m_id->setObjectName(QStringLiteral("sBoxBusId"));
    m_id->setRange(-1, 247);
    m_id->setValue(-1);
    m_function = new QComboBox(this);
    m_function->setObjectName(QStringLiteral("cBoxBusFunction"));
    // The list opens as wide as its longest function; closed, the name field needs room.
    m_function->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_function->setMinimumContentsLength(16);
    for (int f : {BusTableModel::AllFunctions, 0x03, 0x06, 0x10, 0x17,
                  BusTableModel::ExceptionsOnly, BusTableModel::GarbledOnly})
        m_function->addItem(QString(), f);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("lEditBusRegister"));
    m_name->setClearButtonEnabled(true);
    m_name->setMinimumWidth(120);
    m_pause = new QPushButton(this);
    m_pause->setObjectName(QStringLiteral("btnBusPause"));
    m_clear = new QPushButton(this);
    m_clear->setObjectName(QStringLiteral("btnBusClear"));
    m_save = new QPushButton(this);
    m_save->setObjectName(QStringLiteral("btnBusSavePcap"));
    bar->addWidget(m_portLabel);
    bar->addWidget(m_port, 2);
    bar->addWidget(m_baud);
    bar->addWidget(m_format);
    bar->addWidget(m_start);
    bar->addSpacing(12);
    bar->addWidget(m_idLabel);
    bar->addWidget(m_id);
    bar->addWidget(m_function);
    bar->addWidget(m_name, 1);
    bar->addWidget(m_pause);
    bar->addWidget(m_clear);
    bar->addWidget(m_save);
    layout->addLayout(bar);

    // An error stays until the user starts again or changes the line's settings.
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("labelBusError"));
    m_error->setWordWrap(true);
    m_error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_error->setStyleSheet(QStringLiteral("color: #d04040;"));
    m_error->hide();
    layout->addWidget(m_error);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splitterBus"));
    splitter->setChildrenCollapsible(false);
    m_table = new QTableView(splitter);
    m_table->setObjectName(QStringLiteral("tableBusFrames"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(20);
    m_table->horizontalHeader()->setStretchLastSection(false);
    m_table->setWordWrap(false);
    const int widths[] = {90, 84, 44, 250, 400, 78};
    for (int c = 0; c < BusTableModel::ColumnCount; ++c)
        m_table->setColumnWidth(c, widths[c]);
    m_table->horizontalHeader()->setSectionResizeMode(BusTableModel::Column_Content,
                                                      QHeaderView::Stretch);
    // Beside the frames: what the listener does, how many frames show, and the counts
    // per device, which stay in view while the frames scroll.
    auto *side = new QWidget(splitter);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->setSpacing(2);
    m_state = new QLabel(side);
    m_state->setObjectName(QStringLiteral("labelBusState"));
    m_state->setWordWrap(true);
    m_count = new QLabel(side);
    m_count->setObjectName(QStringLiteral("labelBusCount"));
    m_devices = new QTableWidget(0, DevColumnCount, side);
    m_devices->setObjectName(QStringLiteral("tableBusDevices"));
    m_devices->verticalHeader()->hide();
    m_devices->verticalHeader()->setDefaultSectionSize(20);
    m_devices->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_devices->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    sideLayout->addWidget(m_state);
    sideLayout->addWidget(m_count);
    sideLayout->addWidget(m_devices, 1);
    splitter->addWidget(m_table);
    splitter->addWidget(side);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    layout->addWidget(splitter, 1);

    connect(m_listener, &BusPortListener::framesFound, this, &BusMonitorView::addFrames);
    connect(m_listener, &BusPortListener::failed, this, [this](const QString &reason) {
        m_stats.finish();
        showError(tr("Listening on %1 stopped: %2").arg(m_listening, reason));
        updateState();
    });
    connect(m_start, &QPushButton::clicked, this, [this] { isRunning() ? stop() : start(); });
    connect(m_pause, &QPushButton::clicked, this, [this] { setPaused(!m_paused); });
    connect(m_clear, &QPushButton::clicked, this, &BusMonitorView::clear);
    connect(m_save, &QPushButton::clicked, this, &BusMonitorView::onSaveClicked);
    connect(m_id, &QSpinBox::valueChanged, this, &BusMonitorView::applyFilter);
    connect(m_function, &QComboBox::currentIndexChanged, this, &BusMonitorView::applyFilter);
    connect(m_name, &QLineEdit::textChanged, this, &BusMonitorView::applyFilter);
    // Only the user's own changes count as acting on an error, not a refreshed list.
    for (QComboBox *box : {m_port, m_baud, m_format})
        connect(box, &QComboBox::activated, this, &BusMonitorView::clearError);
    connect(m_port->lineEdit(), &QLineEdit::textEdited, this, &BusMonitorView::clearError);

    // Ports as the connect page lists them, rescanned while the view shows and waits.
    connect(&m_scanner, &SerialPortScanner::portsFound, this,
            [this](const SerialPortScanner::PortMap &ports) {
                ++m_portScans;
                if (isRunning())
                    return;
                const QString typed = m_port->currentText();
                SerialPortScanner::showPorts(m_port, ports);
                if (!typed.isEmpty() && m_port->findText(typed) < 0)
                    m_port->setEditText(typed);
            });
    m_portTimer.setInterval(PortScanMs);
    connect(&m_portTimer, &QTimer::timeout, &m_scanner, &SerialPortScanner::scan);
    m_refreshTimer.setInterval(RefreshMs);
    connect(&m_refreshTimer, &QTimer::timeout, this, &BusMonitorView::refresh);
    retranslateUi();
}

BusMonitorView::~BusMonitorView()
{
    // The listener's last frames would reach a half-destroyed view.
    disconnect(m_listener, nullptr, this, nullptr);
}

bool BusMonitorView::isRunning() const
{
    return m_listener->isRunning();
}

QString BusMonitorView::errorText() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

void BusMonitorView::retranslateUi()
{
    m_portLabel->setText(tr("Port"));
    m_idLabel->setText(tr("Id"));
    m_id->setSpecialValueText(tr("All ids"));
    // The themes' padding and arrows are not in the box's own size hint.
    m_id->setMinimumWidth(m_id->fontMetrics().horizontalAdvance(m_id->specialValueText()) + 48);
    m_function->setItemText(0, tr("All functions"));
    for (int i = 1; i < m_function->count(); ++i) {
        const int f = m_function->itemData(i).toInt();
        if (f == BusTableModel::ExceptionsOnly)
            m_function->setItemText(i, tr("Exceptions"));
        else if (f == BusTableModel::GarbledOnly)
            m_function->setItemText(i, tr("Garbled"));
        else
            m_function->setItemText(i, QStringLiteral("%1 %2")
                                           .arg(f, 2, 16, QChar(u'0'))
                                           .arg(BusRow::functionName(f)));
    }
    m_name->setPlaceholderText(tr("Register name or address (0x0412)"));
    m_pause->setText(m_paused ? tr("Resume") : tr("Pause"));
    m_clear->setText(tr("Clear"));
    m_save->setText(tr("Save as pcap..."));
    // Short headings keep the counts beside the frames; the tips say them in full.
    const QString heads[DevColumnCount][2] = {
        {tr("Id"), tr("Device id")},
        {tr("Req."), tr("Requests")},
        {tr("Rep."), tr("Replies, exception replies included")},
        {tr("Exc."), tr("Exception replies")},
        {tr("Lost"), tr("Requests that no reply answered")},
        {tr("Garb."), tr("Garbled frames where this device's reply was due")},
        {tr("Med. ms"), tr("Median reply time: from the end of the request to the end of "
                           "the reply, as exact as the adapter's latency timer allows")},
        {tr("p95 ms"), tr("95th percentile of the reply time")}};
    for (int c = 0; c < DevColumnCount; ++c) {
        auto *item = new QTableWidgetItem(heads[c][0]);
        item->setToolTip(heads[c][1]);
        m_devices->setHorizontalHeaderItem(c, item);
    }
    fitDevices();
    m_start->setToolTip(tr("Listens without ever transmitting: the port is opened read-only."));
    // Rows are decoded afresh in the new language, and names matched in it.
    m_model->retranslate();
    updateState();
    m_dirty = true;
    refresh();
}

void BusMonitorView::start()
{
    clearError();
    BusPortListener::Settings settings;
    settings.port = m_port->currentText().trimmed();
    settings.baud = m_baud->currentText().toInt();
    BusPortListener::parseFormat(m_format->currentText(), &settings);
    if (settings.port.isEmpty()) {
        showError(tr("Choose the port of the adapter on the bus first."));
        return;
    }
    if (isSessionPort(settings.port)) {
        showError(tr("%1 is the port of the window's own connection. Listen on a second "
                     "adapter on the same wires.").arg(settings.port));
        return;
    }
    QString error;
    if (!m_listener->start(settings, &error)) {
        showError(tr("%1 cannot be opened: %2").arg(settings.port, error));
        updateState();
        return;
    }
    // A new run adds to what is listed; Clear empties the list and the counts.
    m_listening = settings.port;
    updateState();
}

bool BusMonitorView::isSessionPort(const QString &port) const
{
    // Two readers of one terminal share its bytes: each would see only part of them.
    if (!session() || !session()->isRunning())
        return false;
    const QString own = session()->settings().serialPort();
    if (own.isEmpty())
        return false;
    auto canonical = [](const QString &name) {
        const QString path = QDir::isAbsolutePath(name) ? name : QStringLiteral("/dev/") + name;
        const QString resolved = QFileInfo(path).canonicalFilePath();
        return resolved.isEmpty() ? path : resolved;
    };
    return canonical(own) == canonical(port);
}

void BusMonitorView::stop()
{
    m_listener->stop();
    m_stats.finish();
    m_dirty = true;
    refresh();
    updateState();
}

void BusMonitorView::setPaused(bool paused)
{
    m_paused = paused;
    m_pause->setText(m_paused ? tr("Resume") : tr("Pause"));
    if (!m_paused) {
        m_dirty = true;
        refresh();
    }
}

void BusMonitorView::clear()
{
    m_model->clear();
    m_stats.clear();
    m_dirty = true;
    refresh();
}

void BusMonitorView::addFrames(const QList<RtuStreamFrame> &frames)
{
    // Counted and kept while paused too: a pause holds the list still, not the bus.
    for (const BusRow &row : m_model->append(frames))
        m_stats.add(row);
    m_dirty = true;
}

void BusMonitorView::applyFilter()
{
    BusTableModel::Filter filter;
    filter.id = m_id->value();
    filter.function = m_function->currentData().toInt();
    filter.name = m_name->text();
    m_model->setFilter(filter);
    m_dirty = true;
    refresh();
}

void BusMonitorView::refresh()
{
    if (!m_dirty)
        return;
    m_dirty = false;
    refreshDevices();
    if (m_paused) {
        m_count->setText(tr("%1 of %2 frames (paused)")
                             .arg(m_model->rowCount())
                             .arg(m_model->capturedCount()));
        updateState();
        return;
    }
    QScrollBar *bar = m_table->verticalScrollBar();
    const bool atEnd = bar->value() >= bar->maximum();
    m_model->showPending();
    if (atEnd)
        m_table->scrollToBottom();
    m_count->setText(
        tr("%1 of %2 frames").arg(m_model->rowCount()).arg(m_model->capturedCount()));
    updateState();
}

void BusMonitorView::refreshDevices()
{
    const QList<BusStatistics::Device> devices = m_stats.devices();
    m_devices->setRowCount(int(devices.size()));
    for (int r = 0; r < devices.size(); ++r) {
        const BusStatistics::Device &d = devices[r];
        const bool times = d.samples > 0;
        const QString texts[DevColumnCount] = {
            d.id >= 0 ? QString::number(d.id) : tr("none"),
            QString::number(d.requests),
            QString::number(d.replies),
            QString::number(d.exceptions),
            QString::number(d.noReply),
            QString::number(d.garbled),
            times ? QString::number(d.medianMs, 'f', 2) : QString(),
            times ? QString::number(d.p95Ms, 'f', 2) : QString()};
        for (int c = 0; c < DevColumnCount; ++c) {
            QTableWidgetItem *item = m_devices->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                m_devices->setItem(r, c, item);
            }
            item->setText(texts[c]);
        }
    }
    fitDevices();
}

void BusMonitorView::fitDevices()
{
    // Every count in view: the panel is as wide as the table's columns.
    const int width = m_devices->horizontalHeader()->length() + 2 * m_devices->frameWidth();
    if (m_devices->minimumWidth() < width)
        m_devices->setMinimumWidth(width);
}

void BusMonitorView::updateState()
{
    const bool running = isRunning();
    m_start->setText(running ? tr("Stop") : tr("Start"));
    for (QWidget *w : {static_cast<QWidget *>(m_port), static_cast<QWidget *>(m_baud),
                       static_cast<QWidget *>(m_format)})
        w->setEnabled(!running);
    if (running) {
        m_state->setText(tr("Listening on %1, %2 bytes").arg(m_listening)
                             .arg(m_listener->bytesRead()));
    } else if (m_model->capturedCount() > 0) {
        m_state->setText(tr("Stopped, %n frames captured", nullptr, m_model->capturedCount()));
    } else {
        m_state->setText(tr("Stopped"));
    }
}

void BusMonitorView::showError(const QString &text)
{
    m_error->setText(text);
    m_error->show();
}

void BusMonitorView::clearError()
{
    m_error->clear();
    m_error->hide();
}

void BusMonitorView::showEvent(QShowEvent *event)
{
    BaseWidget::showEvent(event);
    m_refreshTimer.start();
    if (!isRunning())
        m_scanner.scan();
    m_portTimer.start();
    m_dirty = true;
    refresh();
}

void BusMonitorView::hideEvent(QHideEvent *event)
{
    // Listening goes on while hidden; only the redrawing stops.
    BaseWidget::hideEvent(event);
    m_refreshTimer.stop();
    m_portTimer.stop();
}

bool BusMonitorView::savePcap(const QString &path, QString *error) const
{
    PcapFileWriter writer;
    if (!writer.open(path, error))
        return false;
    for (const RtuStreamFrame &frame : m_model->shownFrames()) {
        if (!writer.write(frame)) {
            *error = writer.error();
            return false;
        }
    }
    writer.close();
    return true;
}

void BusMonitorView::onSaveClicked()
{
    const QString proposal =
        QDir(RecentFolder::folder(QStringLiteral("busmonitor")))
            .absoluteFilePath(QStringLiteral("bus_%1.pcap")
                                  .arg(QDateTime::currentDateTime().toString(
                                      QStringLiteral("yyyyMMddhhmmss"))));
    const QString path = QFileDialog::getSaveFileName(this, tr("Save as pcap"), proposal,
                                                      tr("Capture files (*.pcap)"));
    if (path.isEmpty())
        return;
    RecentFolder::remember(QStringLiteral("busmonitor"), path);
    clearError();
    QString error;
    if (!savePcap(QDir::toNativeSeparators(path), &error))
        showError(tr("Saving %1 failed: %2").arg(QDir::toNativeSeparators(path), error));
    else
        BaseWidget::showMainWindowMessage(
            tr("Capture saved to %1").arg(QDir::toNativeSeparators(path)), 3000);
}
