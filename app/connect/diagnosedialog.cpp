#include "diagnosedialog.h"

#include "model/connectiondoctor.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

DiagnoseDialog::DiagnoseDialog(const DoctorTarget &target, QWidget *parent)
    : FramelessDialog(parent), m_target(target),
      m_doctor(std::make_unique<ConnectionDoctor>(target))
{
    setObjectName(QStringLiteral("DiagnoseDialog"));
    auto *layout = new QVBoxLayout(contentWidget());
    m_title = new QLabel(contentWidget());
    m_title->setObjectName(QStringLiteral("labelDiagnoseTarget"));
    m_title->setWordWrap(true);
    layout->addWidget(m_title);

    m_steps = new QTreeWidget(contentWidget());
    m_steps->setObjectName(QStringLiteral("treeDiagnoseSteps"));
    m_steps->setColumnCount(2);
    m_steps->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_steps->header()->setStretchLastSection(true);
    m_steps->setWordWrap(true);
    m_steps->setMinimumSize(720, 300);
    layout->addWidget(m_steps, 1);

    auto *progressRow = new QHBoxLayout;
    m_progressText = new QLabel(contentWidget());
    m_progressText->setObjectName(QStringLiteral("labelDiagnoseProgress"));
    m_progress = new QProgressBar(contentWidget());
    m_progress->setObjectName(QStringLiteral("progressDiagnose"));
    m_progress->setRange(0, 0);
    progressRow->addWidget(m_progressText, 1);
    progressRow->addWidget(m_progress);
    layout->addLayout(progressRow);

    m_verdictTitle = new QLabel(contentWidget());
    m_verdictTitle->setObjectName(QStringLiteral("labelDiagnoseVerdictTitle"));
    layout->addWidget(m_verdictTitle);
    m_verdictText = new QLabel(contentWidget());
    m_verdictText->setObjectName(QStringLiteral("labelDiagnoseVerdict"));
    m_verdictText->setWordWrap(true);
    m_verdictText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_verdictText);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_apply = new QPushButton(contentWidget());
    m_apply->setObjectName(QStringLiteral("btnApplyDiagnosis"));
    m_apply->setEnabled(false);
    m_stop = new QPushButton(contentWidget());
    m_stop->setObjectName(QStringLiteral("btnStopDiagnosis"));
    m_stop->setEnabled(false);
    m_close = new QPushButton(contentWidget());
    m_close->setObjectName(QStringLiteral("btnCloseDiagnosis"));
    buttons->addWidget(m_apply);
    buttons->addWidget(m_stop);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    connect(m_apply, &QPushButton::clicked, this, [this] {
        if (m_done && m_verdict.found) {
            emit applyRequested(m_verdict.settings);
            accept();
        }
    });
    connect(m_stop, &QPushButton::clicked, this, &DiagnoseDialog::stop);
    connect(m_close, &QPushButton::clicked, this, &DiagnoseDialog::reject);
    // The doctor runs on the worker; what it announces arrives here queued.
    connect(m_doctor.get(), &ConnectionDoctor::stepFinished, this, &DiagnoseDialog::addStep,
            Qt::QueuedConnection);
    connect(m_doctor.get(), &ConnectionDoctor::progress, this, &DiagnoseDialog::showProgress,
            Qt::QueuedConnection);
    retranslateUi();
}

DiagnoseDialog::~DiagnoseDialog()
{
    // The worker uses the doctor: it must be done before the doctor goes.
    if (m_worker) {
        m_doctor->cancel();
        m_worker->wait();
        delete m_worker;
    }
}

void DiagnoseDialog::setIdRange(int first, int last)
{
    if (!m_started)
        m_doctor->setIdRange(first, last);
}

bool DiagnoseDialog::isRunning() const
{
    return m_started && !m_done;
}

void DiagnoseDialog::showEvent(QShowEvent *event)
{
    FramelessDialog::showEvent(event);
    if (!m_started)
        QTimer::singleShot(0, this, &DiagnoseDialog::start);
}

void DiagnoseDialog::start()
{
    if (m_started)
        return;
    m_started = true;
    ConnectionDoctor *doctor = m_doctor.get();
    m_worker = QThread::create([this, doctor] {
        const DoctorVerdict v = doctor->run();
        QMetaObject::invokeMethod(this, [this, v] { showVerdict(v); }, Qt::QueuedConnection);
    });
    m_worker->setObjectName(QStringLiteral("connection doctor"));
    m_worker->start();
    m_stop->setEnabled(true);
    retranslateUi();
}

void DiagnoseDialog::stop()
{
    if (isRunning()) {
        m_doctor->cancel();
        m_stop->setEnabled(false);
        m_progressText->setText(tr("Stopping after the current question..."));
    }
}

void DiagnoseDialog::reject()
{
    stop();
    FramelessDialog::reject();
}

QString DiagnoseDialog::statusText(DoctorStep::Status status)
{
    switch (status) {
    case DoctorStep::Passed: return tr("OK");
    case DoctorStep::Warning: return tr("Warning");
    case DoctorStep::Failed: return tr("Failed");
    case DoctorStep::Skipped: return tr("Skipped");
    }
    return QString();
}

void DiagnoseDialog::addStep(const DoctorStep &step)
{
    auto *item = new QTreeWidgetItem(m_steps);
    item->setText(0, statusText(step.status));
    item->setText(1, step.title + QStringLiteral(": ") + step.summary);
    item->setData(0, Qt::UserRole, int(step.status));
    item->setData(1, Qt::UserRole, DoctorStep::checkKey(step.check));
    for (const QString &e : step.evidence) {
        auto *child = new QTreeWidgetItem(item);
        child->setText(1, e);
    }
    item->setExpanded(true);
    m_steps->scrollToItem(item);
}

void DiagnoseDialog::showProgress(int done, int total, const QString &what)
{
    if (m_done)
        return;
    m_progress->setRange(0, total);
    m_progress->setValue(done);
    m_progressText->setText(tr("Asking %1").arg(what));
}

void DiagnoseDialog::showVerdict(const DoctorVerdict &verdict)
{
    m_done = true;
    m_verdict = verdict;
    m_progress->setRange(0, 1);
    m_progress->setValue(1);
    m_progressText->clear();
    QString text = verdict.summary;
    if (!verdict.found && !verdict.evidence.isEmpty())
        text += QLatin1Char('\n') + verdict.evidence.join(QLatin1Char('\n'));
    m_verdictText->setText(text);
    m_apply->setEnabled(verdict.found);
    m_stop->setEnabled(false);
    retranslateUi();
}

void DiagnoseDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    FramelessDialog::changeEvent(event);
}

void DiagnoseDialog::retranslateUi()
{
    setWindowTitle(tr("Diagnose connection"));
    m_title->setText(m_target.isSerial()
                         ? tr("Checking %1 at %2, device %3. Nothing is written to the device.")
                               .arg(m_target.serial.portName, m_target.lineText())
                               .arg(m_target.id)
                         : tr("Checking %1, device %2. Nothing is written to the device.")
                               .arg(m_target.lineText())
                               .arg(m_target.id));
    m_steps->setHeaderLabels({tr("Result"), tr("Check and evidence")});
    for (int i = 0; i < m_steps->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_steps->topLevelItem(i);
        item->setText(0, statusText(DoctorStep::Status(item->data(0, Qt::UserRole).toInt())));
    }
    m_verdictTitle->setText(tr("Verdict"));
    if (!m_done)
        m_verdictText->setText(m_started ? tr("Working...") : QString());
    m_apply->setText(tr("Apply these settings"));
    m_stop->setText(tr("Stop"));
    m_close->setText(tr("Close"));
}
