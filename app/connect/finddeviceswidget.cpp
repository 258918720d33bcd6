#include "finddeviceswidget.h"

#include "model/devicefinder.h"
#include "model/deviceidlist.h"
#include "model/transportfinderlink.h"
#include "velura/customgroupbox.h"
#include "velura/customlabel.h"
#include "velura/customlineedit.h"
#include "velura/custompushbutton.h"

#include "comm/tcpconnectparam.h"
#include "comm/rotcpconnectparam.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QSettings>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kIdsKey = QStringLiteral("findIds");
const QString kDevicesKey = QStringLiteral("foundDevices");

enum Column { ColumnId, ColumnModel, ColumnProductId, ColumnFirmware, ColumnLine, Columns };

// The response timeout the user gave a network link; a serial line's is the
// program's usual one.
int detailsTimeoutMs(const SessionSettings &s)
{
    if (s.link == SessionSettings::Tcp)
        return s.param.value<TCPConnectParam>().timeout;
    if (s.link == SessionSettings::Rot)
        return s.param.value<ROTCPConnectParam>().timeout;
    return 1000;
}

} // namespace

FindDevicesWidget::FindDevicesWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("findDevicesWidget"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *box = new CustomGroupBox(this);
    box->setObjectName(QStringLiteral("gBoxFindDevices"));
    outer->addWidget(box);
    auto *layout = new QVBoxLayout(box);

    auto *row = new QHBoxLayout;
    m_idsLabel = new CustomLabel(box);
    m_idsLabel->setObjectName(QStringLiteral("labelFindIds"));
    m_ids = new CustomLineEdit(defaultIds(), box);
    m_ids->setObjectName(QStringLiteral("lEditFindIds"));
    m_range = new CustomPushButton(box);
    m_range->setObjectName(QStringLiteral("btnFindDeviceRange"));
    m_find = new CustomPushButton(box);
    m_find->setObjectName(QStringLiteral("btnFindDevices"));
    m_cancel = new CustomPushButton(box);
    m_cancel->setObjectName(QStringLiteral("btnCancelFind"));
    m_cancel->setEnabled(false);
    row->addWidget(m_idsLabel);
    row->addWidget(m_ids, 1);
    row->addWidget(m_range);
    row->addWidget(m_find);
    row->addWidget(m_cancel);
    layout->addLayout(row);

    m_progress = new QProgressBar(box);
    m_progress->setObjectName(QStringLiteral("progressFind"));
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    layout->addWidget(m_progress);
    m_status = new CustomLabel(box);
    m_status->setObjectName(QStringLiteral("labelFindStatus"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_status);

    m_list = new QTreeWidget(box);
    m_list->setObjectName(QStringLiteral("treeFoundDevices"));
    m_list->setColumnCount(Columns);
    m_list->setRootIsDecorated(false);
    m_list->setMinimumHeight(120);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->header()->setStretchLastSection(true);
    layout->addWidget(m_list);

    connect(m_find, &QPushButton::clicked, this, &FindDevicesWidget::start);
    connect(m_cancel, &QPushButton::clicked, this, &FindDevicesWidget::cancel);
    connect(m_range, &QPushButton::clicked, this, [this] {
        const QList<int> ids = m_rangeSource ? m_rangeSource() : QList<int>();
        if (!ids.isEmpty())
            m_ids->setText(DeviceIdList::text(ids));
    });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item)
            emit deviceChosen(item->data(ColumnId, Qt::UserRole).toInt());
    });
    retranslateUi();
}

FindDevicesWidget::~FindDevicesWidget()
{
    // The worker uses the finder and posts to this widget: it must be done first. What
    // it posted goes with the widget.
    if (m_worker) {
        m_finder->cancel();
        m_worker->wait();
        delete m_worker;
    }
}

QString FindDevicesWidget::defaultIds()
{
    return QStringLiteral("%1-%2").arg(DeviceIdList::FirstId).arg(DeviceIdList::LastId);
}

bool FindDevicesWidget::isRunning() const
{
    return m_worker != nullptr;
}

void FindDevicesWidget::setLineBusy(bool busy)
{
    m_lineBusy = busy;
    updateButtons();
    retranslateUi();
}

void FindDevicesWidget::updateButtons()
{
    const bool running = isRunning();
    m_find->setEnabled(!running && !m_lineBusy);
    m_cancel->setEnabled(running);
    m_ids->setEnabled(!running);
    m_range->setEnabled(!running);
}

void FindDevicesWidget::start()
{
    if (isRunning() || m_lineBusy)
        return;
    const QList<int> ids = DeviceIdList::parse(m_ids->text().trimmed().isEmpty()
                                                   ? defaultIds()
                                                   : m_ids->text());
    SessionSettings settings;
    QString why;
    if (ids.isEmpty()) {
        m_statusKind = BadIds;
        showStatus();
        return;
    }
    if (!m_settingsSource || !m_settingsSource(&settings, &why) || !settings.isValid()) {
        m_statusKind = why.isEmpty() ? NotSearchable : Refused;
        m_reason = why;
        showStatus();
        return;
    }
    m_devices.clear();
    m_list->clear();
    m_lineText = FoundDevice::lineText(settings);
    m_link = std::make_unique<TransportFinderLink>(settings);
    m_finder = std::make_unique<DeviceFinder>(m_link.get());
    m_finder->setIds(ids);
    m_finder->setProbeTimeoutMs(DeviceFinder::defaultProbeTimeoutMs(
        settings.link == SessionSettings::Rtu, settings.baudRate(), settings.serialPort()));
    m_finder->setDetailsTimeoutMs(detailsTimeoutMs(settings));
    // What the worker finds reaches the widget queued; the widget waits for the worker
    // before it goes, so nothing arrives after it.
    const QString line = m_lineText;
    m_finder->setProgressHandler([this](int done, int total, int id) {
        QMetaObject::invokeMethod(this, [this, done, total, id] { showProgress(done, total, id); },
                                  Qt::QueuedConnection);
    });
    m_finder->setHitHandler([this, line](const DeviceFinder::Hit &hit) {
        FoundDevice d;
        d.id = hit.id;
        d.model = hit.model();
        d.productId = hit.productId();
        d.driverVersion = hit.driverVersion();
        d.line = line;
        d.error = hit.error;
        QMetaObject::invokeMethod(this, [this, d] { addDevice(d); }, Qt::QueuedConnection);
    });
    m_statusKind = Running;
    m_done = 0;
    m_total = int(ids.size());
    m_currentId = ids.first();
    m_progress->setRange(0, m_total);
    m_progress->setValue(0);
    DeviceFinder *finder = m_finder.get();
    m_worker = QThread::create([this, finder] {
        QList<DeviceFinder::Hit> hits;
        const bool opened = finder->run(&hits);
        const QString failure = finder->failure();
        const int gateway = int(finder->gatewayIds().size());
        QMetaObject::invokeMethod(this, [this, opened, failure, gateway] {
            end(opened, failure, gateway);
        }, Qt::QueuedConnection);
    });
    m_worker->setObjectName(QStringLiteral("device finder"));
    m_worker->start();
    updateButtons();
    showStatus();
}

void FindDevicesWidget::cancel()
{
    if (m_finder && isRunning()) {
        m_finder->cancel();
        m_cancel->setEnabled(false);
    }
}

void FindDevicesWidget::cancelAndWait()
{
    if (!m_worker)
        return;
    m_finder->cancel();
    m_worker->wait();
    // What the worker posted, its end included, is taken in now and in order: the list
    // keeps every device found before the cancel.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void FindDevicesWidget::addDevice(const FoundDevice &device)
{
    if (isRunning())
        listDevice(device);
}

void FindDevicesWidget::listDevice(const FoundDevice &device)
{
    m_devices << device;
    auto *item = new QTreeWidgetItem(m_list);
    item->setText(ColumnId, QString::number(device.id));
    item->setData(ColumnId, Qt::UserRole, device.id);
    item->setText(ColumnModel, device.model);
    item->setText(ColumnProductId, device.productId);
    item->setText(ColumnFirmware, device.driverVersion);
    item->setText(ColumnLine, device.line);
    if (!device.error.isEmpty()) {
        for (int c = 0; c < Columns; ++c)
            item->setToolTip(c, device.error);
    }
}

void FindDevicesWidget::showProgress(int done, int total, int id)
{
    if (!isRunning())
        return;
    m_done = done;
    m_total = total;
    m_currentId = id;
    m_progress->setRange(0, total);
    m_progress->setValue(done);
    showStatus();
}

void FindDevicesWidget::end(bool opened, const QString &failure, int gatewayIds)
{
    if (!m_worker)
        return;
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    // Hits and progress posted before the end have been handled: they came first.
    const bool cancelled = m_finder->isCancelled();
    m_finder.reset();
    m_link.reset();
    m_gatewayIds = gatewayIds;
    if (!opened) {
        m_statusKind = Failed;
        m_reason = failure;
    } else {
        m_statusKind = cancelled ? Cancelled : Found;
    }
    if (m_statusKind == Found) {
        m_progress->setRange(0, 1);
        m_progress->setValue(1);
    }
    updateButtons();
    showStatus();
    emit finished();
}

void FindDevicesWidget::saveSettings(QSettings *settings) const
{
    settings->setValue(kIdsKey, m_ids->text().trimmed());
    FoundDevice::save(settings, kDevicesKey, m_devices);
}

void FindDevicesWidget::restoreSettings(QSettings *settings)
{
    if (isRunning())
        return;
    const QString ids = settings->value(kIdsKey).toString();
    if (!DeviceIdList::parse(ids).isEmpty())
        m_ids->setText(ids);
    m_devices.clear();
    m_list->clear();
    const QList<FoundDevice> kept = FoundDevice::load(settings, kDevicesKey);
    for (const FoundDevice &d : kept)
        listDevice(d);
}

void FindDevicesWidget::showStatus()
{
    QString text;
    switch (m_statusKind) {
    case Idle:
        break;
    case Running:
        text = tr("Asking id %1 on %2 (%3 of %4)...")
                   .arg(m_currentId)
                   .arg(m_lineText)
                   .arg(m_done)
                   .arg(m_total);
        break;
    case Found:
    case Cancelled: {
        const int n = int(m_devices.size());
        text = m_statusKind == Cancelled
                   ? tr("Cancelled after %1 of %2 ids: %3 device(s) found on %4.")
                         .arg(m_done)
                         .arg(m_total)
                         .arg(n)
                         .arg(m_lineText)
               : n == 0 ? tr("No device answered on %1.").arg(m_lineText)
                        : tr("%1 device(s) found on %2.").arg(n).arg(m_lineText);
        if (m_gatewayIds > 0)
            text += QLatin1Char(' ')
                    + tr("A gateway answered for %1 other id(s) with exception 0A/0B: no "
                         "device behind it responds there.")
                          .arg(m_gatewayIds);
        break;
    }
    case Failed:
        text = tr("The search could not start on %1: %2").arg(m_lineText, m_reason);
        break;
    case BadIds:
        text = tr("The ids are not a list of ids 1..247 such as 1-247 or 1,4,7-9.");
        break;
    case NotSearchable:
        text = tr("This connect mode cannot be searched.");
        break;
    case Refused:
        text = m_reason;
        break;
    }
    m_status->setText(text);
    m_status->setProperty("error", m_statusKind != Idle && m_statusKind != Running
                                       && m_statusKind != Found
                                       && m_statusKind != Cancelled);
}

void FindDevicesWidget::retranslateUi()
{
    if (auto *box = findChild<QGroupBox *>(QStringLiteral("gBoxFindDevices")))
        box->setTitle(tr("Find devices"));
    m_idsLabel->setText(tr("Ids"));
    m_ids->setToolTip(tr("The ids to ask: one id, a range A-B or a list such as 1,4,7-9"));
    m_range->setText(tr("Device ID range"));
    m_range->setToolTip(tr("Ask only the ids of Device ID and Device Num"));
    m_find->setText(tr("Find devices"));
    m_find->setToolTip(m_lineBusy ? tr("The connection uses the line: disconnect to search "
                                       "it")
                                  : tr("Ask the ids on the line set above and list each "
                                       "gripper that answers"));
    m_cancel->setText(tr("Cancel"));
    m_list->setHeaderLabels({tr("Id"), tr("Model"), tr("Product ID"), tr("Firmware"),
                             tr("Line")});
    showStatus();
}

void FindDevicesWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}
