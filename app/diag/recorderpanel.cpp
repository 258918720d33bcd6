#include "recorderpanel.h"

#include "model/recordercontroller.h"
#include "model/registermap.h"
#include "model/registervaluetext.h"
#include "recorderstatus.h"
#include "shell/recentfolder.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Checked at first: what a motion problem is usually judged by.
const QList<int> DefaultChannels = {RegisterMap::StatusBits, RegisterMap::AlarmWordA,
                                    RegisterMap::AlarmWordB, RegisterMap::ActMotorPosition,
                                    RegisterMap::ActMotorSpeed, RegisterMap::ActMotorCurrent};

} // namespace

RecorderPanel::RecorderPanel(QWidget *parent) : BaseWidget(parent)
{
    setObjectName(QStringLiteral("recorderPanel"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_box = new QGroupBox(this);
    m_box->setObjectName(QStringLiteral("groupBoxRecorder"));
    outer->addWidget(m_box);
    auto *grid = new QGridLayout(m_box);

    auto label = [this] { return new QLabel(m_box); };
    m_channelsLabel = label();
    m_channels = new QToolButton(m_box);
    m_channels->setObjectName(QStringLiteral("btnRecorderChannels"));
    m_channels->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_channels);
    for (const RegisterConfig &rc : LiveRecorder::liveChannels()) {
        QAction *a = menu->addAction(QString());
        a->setCheckable(true);
        a->setChecked(DefaultChannels.contains(rc.address));
        a->setData(rc.address);
        connect(a, &QAction::toggled, this, [this] { updateInputs(); });
    }
    m_channels->setMenu(menu);

    m_startLabel = label();
    m_start = new QComboBox(m_box);
    m_start->setObjectName(QStringLiteral("cBoxRecorderStart"));
    for (int i = Start_Hand; i <= Start_Falling; ++i)
        m_start->addItem(QString(), i);
    m_stopLabel = label();
    m_stop = new QComboBox(m_box);
    m_stop->setObjectName(QStringLiteral("cBoxRecorderStop"));
    for (int i = Start_Hand; i <= Start_Falling; ++i)
        m_stop->addItem(QString(), i);

    m_registerLabel = label();
    m_register = new QComboBox(m_box);
    m_register->setObjectName(QStringLiteral("cBoxRecorderRegister"));
    for (const RegisterConfig &rc : LiveRecorder::liveChannels())
        m_register->addItem(QString(), rc.address);
    m_register->setCurrentIndex(m_register->findData(RegisterMap::StatusBits));
    m_maskLabel = label();
    m_mask = new QSpinBox(m_box);
    m_mask->setObjectName(QStringLiteral("sBoxRecorderMask"));
    m_mask->setRange(1, 0xFFFF);
    m_mask->setDisplayIntegerBase(16);
    m_mask->setPrefix(QStringLiteral("0x"));
    m_mask->setValue(0xFFFF);
    m_levelLabel = label();
    m_level = new QDoubleSpinBox(m_box);
    m_level->setObjectName(QStringLiteral("dSBoxRecorderLevel"));
    m_level->setRange(-2147483648.0, 2147483647.0);
    m_level->setDecimals(0);

    m_preLabel = label();
    m_pre = new QDoubleSpinBox(m_box);
    m_pre->setObjectName(QStringLiteral("dSBoxRecorderPre"));
    m_pre->setRange(0, LiveRecorder::MaxPreTriggerMs / 1000.0);
    m_pre->setDecimals(1);
    m_pre->setSuffix(QStringLiteral(" s"));
    m_pre->setValue(2);
    m_durationLabel = label();
    m_duration = new QDoubleSpinBox(m_box);
    m_duration->setObjectName(QStringLiteral("dSBoxRecorderDuration"));
    m_duration->setRange(0, 24 * 3600);
    m_duration->setDecimals(1);
    m_duration->setSuffix(QStringLiteral(" s"));

    m_fileLabel = label();
    m_file = new QLineEdit(m_box);
    m_file->setObjectName(QStringLiteral("lineEditRecorderFile"));
    m_browse = new QPushButton(QStringLiteral("..."), m_box);
    m_browse->setObjectName(QStringLiteral("btnRecorderBrowse"));
    m_startButton = new QPushButton(m_box);
    m_startButton->setObjectName(QStringLiteral("btnRecorderStart"));
    m_stopButton = new QPushButton(m_box);
    m_stopButton->setObjectName(QStringLiteral("btnRecorderStop"));
    m_state = label();
    m_state->setObjectName(QStringLiteral("labelRecorderState"));
    m_state->setWordWrap(true);

    grid->addWidget(m_channelsLabel, 0, 0);
    grid->addWidget(m_channels, 0, 1);
    grid->addWidget(m_startLabel, 0, 2);
    grid->addWidget(m_start, 0, 3);
    grid->addWidget(m_stopLabel, 0, 4);
    grid->addWidget(m_stop, 0, 5);
    grid->addWidget(m_registerLabel, 1, 0);
    grid->addWidget(m_register, 1, 1);
    grid->addWidget(m_maskLabel, 1, 2);
    grid->addWidget(m_mask, 1, 3);
    grid->addWidget(m_levelLabel, 1, 4);
    grid->addWidget(m_level, 1, 5);
    grid->addWidget(m_preLabel, 2, 0);
    grid->addWidget(m_pre, 2, 1);
    grid->addWidget(m_durationLabel, 2, 2);
    grid->addWidget(m_duration, 2, 3);
    grid->addWidget(m_fileLabel, 3, 0);
    grid->addWidget(m_file, 3, 1, 1, 4);
    grid->addWidget(m_browse, 3, 5);
    grid->addWidget(m_startButton, 4, 0, 1, 2);
    grid->addWidget(m_stopButton, 4, 2, 1, 2);
    grid->addWidget(m_state, 4, 4, 1, 2);

    connect(m_start, &QComboBox::currentIndexChanged, this, [this] { updateInputs(); });
    connect(m_stop, &QComboBox::currentIndexChanged, this, [this] { updateInputs(); });
    connect(m_startButton, &QPushButton::clicked, this, &RecorderPanel::startRecording);
    connect(m_stopButton, &QPushButton::clicked, this, &RecorderPanel::stopRecording);
    connect(m_browse, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(
            this, tr("Record to"), filePath().isEmpty()
                ? RecentFolder::folder(QStringLiteral("recorder")) : filePath(),
            tr("CSV files (*.csv)"));
        if (!path.isEmpty()) {
            RecentFolder::remember(QStringLiteral("recorder"), path);
            setFilePath(QDir::toNativeSeparators(path));
        }
    });
    connect(RecorderController::instance(), &RecorderController::changed, this,
            &RecorderPanel::updateState);
    retranslateUi();
}

void RecorderPanel::onSessionRegistered()
{
    RecorderController::instance()->attach(session());
}

void RecorderPanel::retranslateUi()
{
    m_box->setTitle(tr("Recorder"));
    m_channelsLabel->setText(tr("Registers"));
    m_startLabel->setText(tr("Start"));
    m_stopLabel->setText(tr("Stop"));
    m_start->setItemText(Start_Hand, tr("By hand"));
    m_start->setItemText(Start_BitChange, tr("Bit change"));
    m_start->setItemText(Start_Rising, tr("Rises to level"));
    m_start->setItemText(Start_Falling, tr("Falls to level"));
    m_stop->setItemText(Start_Hand, tr("By hand or duration"));
    m_stop->setItemText(Start_BitChange, tr("Bit change"));
    m_stop->setItemText(Start_Rising, tr("Rises to level"));
    m_stop->setItemText(Start_Falling, tr("Falls to level"));
    m_registerLabel->setText(tr("Trigger register"));
    m_maskLabel->setText(tr("Bit mask"));
    m_levelLabel->setText(tr("Level"));
    m_preLabel->setText(tr("Pre-trigger"));
    m_durationLabel->setText(tr("Duration (0: no limit)"));
    m_fileLabel->setText(tr("File"));
    for (QAction *a : m_channels->menu()->actions()) {
        if (const auto rc = RegisterMap::registerAt(a->data().toInt()))
            a->setText(LiveRecorder::channelName(*rc));
    }
    for (int i = 0; i < m_register->count(); ++i) {
        if (const auto rc = RegisterMap::registerAt(m_register->itemData(i).toInt()))
            m_register->setItemText(i, LiveRecorder::channelName(*rc));
    }
    m_stopButton->setText(tr("Stop"));
    updateInputs();
    updateState();
}

QList<RegisterConfig> RecorderPanel::chosenChannels() const
{
    QList<RegisterConfig> out;
    for (QAction *a : m_channels->menu()->actions()) {
        if (a->isChecked()) {
            if (const auto rc = RegisterMap::registerAt(a->data().toInt()))
                out.append(*rc);
        }
    }
    return out;
}

void RecorderPanel::setChosen(const QList<int> &addresses)
{
    for (QAction *a : m_channels->menu()->actions())
        a->setChecked(addresses.contains(a->data().toInt()));
}

QString RecorderPanel::filePath() const
{
    return m_file->text().trimmed();
}

void RecorderPanel::setFilePath(const QString &path)
{
    m_file->setText(path);
}

LiveRecorder::Trigger RecorderPanel::trigger(int mode) const
{
    LiveRecorder::Trigger t;
    t.address = m_register->currentData().toInt();
    t.mask = m_mask->value();
    t.level = m_level->value();
    switch (mode) {
    case Start_BitChange:
        t.kind = LiveRecorder::BitChange;
        break;
    case Start_Rising:
        t.kind = LiveRecorder::RisingAbove;
        break;
    case Start_Falling:
        t.kind = LiveRecorder::FallingBelow;
        break;
    default:
        t.kind = LiveRecorder::NoTrigger;
        break;
    }
    return t;
}

LiveRecorder::Settings RecorderPanel::settings() const
{
    LiveRecorder::Settings s;
    s.channels = chosenChannels();
    s.start = trigger(m_start->currentData().toInt());
    s.stop = trigger(m_stop->currentData().toInt());
    s.preTriggerMs = s.start.kind == LiveRecorder::NoTrigger ? 0 : int(m_pre->value() * 1000);
    s.durationMs = int(m_duration->value() * 1000);
    return s;
}

void RecorderPanel::updateInputs()
{
    const int start = m_start->currentData().toInt();
    const int stop = m_stop->currentData().toInt();
    const bool bits = start == Start_BitChange || stop == Start_BitChange;
    const bool level = start == Start_Rising || start == Start_Falling || stop == Start_Rising
                       || stop == Start_Falling;
    m_register->setEnabled(bits || level);
    m_mask->setEnabled(bits);
    m_level->setEnabled(level);
    m_pre->setEnabled(start != Start_Hand);
    m_startButton->setText(start == Start_Hand ? tr("Record") : tr("Arm"));
    const int n = int(chosenChannels().size());
    m_channels->setText(tr("%n chosen", nullptr, n));
}

void RecorderPanel::updateState()
{
    const LiveRecorder::State s = RecorderController::instance()->state();
    const bool running = s == LiveRecorder::Armed || s == LiveRecorder::Recording;
    m_startButton->setEnabled(!running);
    m_stopButton->setEnabled(running);
    // Settings stay as the recording was started with until it ends.
    const QList<QWidget *> inputs = {m_channels, m_start, m_stop, m_file, m_browse,
                                     m_register, m_mask, m_level, m_pre, m_duration};
    for (QWidget *w : inputs)
        w->setEnabled(!running);
    if (!running)
        updateInputs();
    m_state->setText(RecorderStatus::stateText());
}

void RecorderPanel::startRecording()
{
    QString path = filePath();
    if (path.isEmpty()) {
        const QString proposal =
            QDir(RecentFolder::folder(QStringLiteral("recorder")))
                .absoluteFilePath(QStringLiteral("record_%1.csv")
                                      .arg(QDateTime::currentDateTime().toString(
                                          QStringLiteral("yyyyMMddhhmmss"))));
        path = QFileDialog::getSaveFileName(this, tr("Record to"), proposal,
                                            tr("CSV files (*.csv)"));
        if (path.isEmpty())
            return;
        RecentFolder::remember(QStringLiteral("recorder"), path);
        path = QDir::toNativeSeparators(path);
        setFilePath(path);
    }
    QString error;
    if (!RecorderController::instance()->start(path, settings(), &error)) {
        m_state->setText(tr("Not started: %1").arg(error));
        return;
    }
    updateState();
}

void RecorderPanel::stopRecording()
{
    RecorderController::instance()->stop();
    updateState();
}
