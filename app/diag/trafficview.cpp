#include "trafficview.h"

#include "app/global.h"
#include "linepanel.h"
#include "model/filesaver.h"
#include "shell/recentfolder.h"
#include "traffictablemodel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>


namespace {

QSpinBox *addressBox(QWidget *parent, const char *name, int value)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, 0xFFFF);
    box->setDisplayIntegerBase(16);
    box->setPrefix(QStringLiteral("0x"));
    box->setValue(value);
    return box;
}

} // namespace

TrafficView::TrafficView(QWidget *parent)
    : BaseWidget(parent), m_model(new TrafficTableModel(&m_log, this))
{
    setObjectName(QStringLiteral("trafficView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    m_function = new QComboBox(this);
    m_function->setObjectName(QStringLiteral("cBoxTrafficFunction"));
    for (int f : {0, 0x03, 0x06, 0x10, 0x17})
        m_function->addItem(QString(), f);
    m_rangeLabel = new QLabel(this);
    m_first = addressBox(this, "sBoxTrafficFirst", 0);
    m_last = addressBox(this, "sBoxTrafficLast", 0xFFFF);
    m_failuresOnly = new QCheckBox(this);
    m_failuresOnly->setObjectName(QStringLiteral("checkBoxTrafficFailures"));
    m_pause = new QPushButton(this);
    m_pause->setObjectName(QStringLiteral("btnTrafficPause"));
    m_clear = new QPushButton(this);
    m_clear->setObjectName(QStringLiteral("btnTrafficClear"));
    m_save = new QPushButton(this);
    m_save->setObjectName(QStringLiteral("btnTrafficSave"));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("labelTrafficCount"));
    bar->addWidget(m_function);
    bar->addWidget(m_rangeLabel);
    bar->addWidget(m_first);
    bar->addWidget(new QLabel(QStringLiteral("-"), this));
    bar->addWidget(m_last);
    bar->addWidget(m_failuresOnly);
    bar->addStretch(1);
    bar->addWidget(m_count);
    bar->addWidget(m_pause);
    bar->addWidget(m_clear);
    bar->addWidget(m_save);
    layout->addLayout(bar);

    // The table takes the width; the statistics sit at its right, where they stay in
    // view while the rows scroll.
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splitterTraffic"));
    splitter->setChildrenCollapsible(false);
    m_table = new QTableView(splitter);
    m_table->setObjectName(QStringLiteral("tableTraffic"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(20);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setWordWrap(false);
    const int widths[] = {90, 64, 110, 260, 260, 110, 160, 240, 200};
    for (int c = 0; c < TrafficTableModel::ColumnCount; ++c)
        m_table->setColumnWidth(c, widths[c]);
    // The panel scrolls inside its own area: its rows must not make the dock (and so
    // the whole window's lower part) taller than the traffic table needs.
    auto *lineArea = new QScrollArea(splitter);
    lineArea->setObjectName(QStringLiteral("scrollLinePanel"));
    lineArea->setWidgetResizable(true);
    lineArea->setFrameShape(QFrame::NoFrame);
    lineArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_linePanel = new LinePanel(lineArea);
    lineArea->setWidget(m_linePanel);
    lineArea->setMinimumWidth(m_linePanel->sizeHint().width()
                              + lineArea->verticalScrollBar()->sizeHint().width());
    m_linePanel->setSource([this]() -> LineStatistics * {
        return session() ? session()->lineStatistics() : nullptr;
    });
    splitter->addWidget(m_table);
    splitter->addWidget(lineArea);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    layout->addWidget(splitter, 1);

    auto refilter = [this] {
        m_refilter = true;
        m_dirty = true;
        refresh();
    };
    connect(m_function, &QComboBox::currentIndexChanged, this, refilter);
    connect(m_first, &QSpinBox::valueChanged, this, refilter);
    connect(m_last, &QSpinBox::valueChanged, this, refilter);
    connect(m_failuresOnly, &QCheckBox::toggled, this, refilter);
    connect(m_pause, &QPushButton::clicked, this, [this] { setPaused(!m_paused); });
    connect(m_clear, &QPushButton::clicked, this, &TrafficView::clear);
    connect(m_save, &QPushButton::clicked, this, &TrafficView::onSaveClicked);

    // The table is redrawn once a second, not per request.
    m_refreshTimer.setInterval(1000);
    connect(&m_refreshTimer, &QTimer::timeout, this, &TrafficView::refresh);
    retranslateUi();
}

void TrafficView::retranslateUi()
{
    m_function->setItemText(0, tr("All functions"));
    for (int i = 1; i < m_function->count(); ++i)
        m_function->setItemText(i, TrafficLog::functionText(m_function->itemData(i).toInt()));
    m_rangeLabel->setText(tr("Addresses"));
    m_failuresOnly->setText(tr("Failures only"));
    m_pause->setText(m_paused ? tr("Resume") : tr("Pause"));
    m_clear->setText(tr("Clear"));
    m_save->setText(tr("Save..."));
    m_count->setText(tr("%1 of %2 entries").arg(m_model->rowCount()).arg(m_log.size()));
    m_model->retranslate();
    m_linePanel->retranslateUi();
    // The rows' texts are made once; a new language makes them again.
    m_refilter = true;
    m_dirty = true;
    refresh();
}

void TrafficView::onSessionRegistered()
{
    connect(session(), &DeviceSession::trafficRecorded, this,
            &TrafficView::addRecord, Qt::QueuedConnection);
    m_linePanel->refresh();
    updateWatch();
}

TrafficLog::Filter TrafficView::filter() const
{
    TrafficLog::Filter f;
    f.function = m_function->currentData().toInt();
    f.first = m_first->value();
    f.last = m_last->value();
    f.failuresOnly = m_failuresOnly->isChecked();
    return f;
}

void TrafficView::addRecord(const TrafficRecord &record)
{
    // Records already on their way when the view was paused or hidden are kept: they
    // happened.
    TrafficEntry e;
    e.record = record;
    e.request = session() ? session()->requestFrame(record) : QByteArray();
    m_log.append(e);
    m_dirty = true;
}

void TrafficView::setPaused(bool paused)
{
    m_paused = paused;
    m_pause->setText(m_paused ? tr("Resume") : tr("Pause"));
    updateWatch();
}

void TrafficView::clear()
{
    m_log.clear();
    m_refilter = true;
    m_dirty = true;
    refresh();
}

void TrafficView::showEvent(QShowEvent *event)
{
    BaseWidget::showEvent(event);
    updateWatch();
    m_refreshTimer.start();
    refresh();
}

void TrafficView::hideEvent(QHideEvent *event)
{
    BaseWidget::hideEvent(event);
    m_refreshTimer.stop();
    updateWatch();
}

void TrafficView::updateWatch()
{
    m_watching = isVisible() && !m_paused;
    if (session())
        session()->setTrafficEnabled(m_watching);
}

void TrafficView::refresh()
{
    if (!m_dirty || !isVisible())
        return;
    m_dirty = false;
    QScrollBar *bar = m_table->verticalScrollBar();
    const bool atEnd = bar->value() >= bar->maximum();
    const int keep = bar->value();
    if (m_refilter)
        m_model->rebuild(filter());
    else
        m_model->update(filter());
    m_refilter = false;
    if (atEnd)
        m_table->scrollToBottom();
    else
        bar->setValue(keep);
    m_count->setText(tr("%1 of %2 entries").arg(m_model->rowCount()).arg(m_log.size()));
}

bool TrafficView::saveTo(const QString &path, QString *error) const
{
    return FileSaver::save(path, m_log.toText(filter()).toUtf8(), error);
}

void TrafficView::onSaveClicked()
{
    const QString proposal =
        QDir(RecentFolder::folder(QStringLiteral("traffic")))
            .absoluteFilePath(QStringLiteral("traffic_%1.txt")
                                  .arg(QDateTime::currentDateTime().toString(
                                      QStringLiteral("yyyyMMddhhmmss"))));
    const QString path = QFileDialog::getSaveFileName(this, tr("Save traffic"), proposal,
                                                      tr("Text files (*.txt)"));
    if (path.isEmpty())
        return;
    RecentFolder::remember(QStringLiteral("traffic"), path);
    QString error;
    if (!saveTo(QDir::toNativeSeparators(path), &error))
        showStatusMessage(tr("Saving the traffic failed: %1").arg(error), 0);
    else
        showStatusMessage(tr("Traffic saved to %1").arg(QDir::toNativeSeparators(path)), 3000);
}
