/*
 * Shows the recorder's state as text beside a Stop button. The widget keeps no state of its own:
 * text and button are derived afresh from the RecorderController singleton whenever its changed
 * signal arrives or the language changes. A click on Stop goes straight to the controller.
 */
#include "recorderstatus.h"

#include "model/recordercontroller.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

RecorderStatus::RecorderStatus(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("recorderStatus"));
    setFixedWidth(150);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_title = new QLabel(this);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("labelRecorderStatus"));
    m_text->setWordWrap(true);
    m_stop = new QPushButton(this);
    m_stop->setObjectName(QStringLiteral("btnRecorderStatusStop"));
    layout->addWidget(m_title);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_stop);
    // The click changes nothing here by itself; the widget follows when the controller emits
    // changed.
    connect(m_stop, &QPushButton::clicked, RecorderController::instance(),
            &RecorderController::stop);
    connect(RecorderController::instance(), &RecorderController::changed, this,
            &RecorderStatus::refreshState);
    // Fills the labels and the button, which have no text until now, without waiting for a first
    // signal.
    refreshState();
}

QString RecorderStatus::stateText()
{
    const RecorderController *c = RecorderController::instance();
    const LiveRecorder &r = c->recorder();
    const QString size = QLocale::system().formattedDataSize(r.bytes());
    switch (r.state()) {
    case LiveRecorder::Idle:
        return tr("Not recording");
    case LiveRecorder::Armed:
        return tr("Armed, waiting for the trigger");
    case LiveRecorder::Recording:
        // Milliseconds become seconds with one decimal: 12300 ms shows as 12.3.
        return tr("Recording: %1 s, %2 rows, %3")
            .arg(double(r.elapsedMs()) / 1000.0, 0, 'f', 1)
            .arg(r.rows())
            .arg(size);
    case LiveRecorder::Finished:
        // A recording that ended with an error is Finished too, so the error has to be tested
        // before the normal summary.
        if (!r.error().isEmpty())
            return tr("Stopped: %1").arg(r.error());
        // Size and file name go in through one arg call, so a name that contains %1 is not itself
        // taken for a placeholder.
        return tr("Finished: %1 rows, %2 in %3")
            .arg(r.rows())
            .arg(size, QFileInfo(c->path()).fileName());
    }
    return QString();
}

void RecorderStatus::refreshState()
{
    const LiveRecorder::State s = RecorderController::instance()->state();
    m_title->setText(tr("Recorder"));
    m_text->setText(stateText());
    m_stop->setText(tr("Stop"));
    m_stop->setEnabled(s == LiveRecorder::Armed || s == LiveRecorder::Recording);
}

void RecorderStatus::changeEvent(QEvent *event)
{
    // The texts were translated when they were set, so a new language needs them set again.
    if (event->type() == QEvent::LanguageChange)
        refreshState();
    QWidget::changeEvent(event);
}
