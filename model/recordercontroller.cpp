#include "recordercontroller.h"

#include "devicesession.h"
#include "tarvikdatamodel.h"

#include <QDateTime>

RecorderController *RecorderController::instance()
{
    static RecorderController *controller = new RecorderController;
    return controller;
}

RecorderController::RecorderController(QObject *parent) : QObject(parent) {}

RecorderController::~RecorderController()
{
    stop();
}

void RecorderController::attach(DeviceSession *session)
{
    if (session == m_session)
        return;
    disconnect(m_connection);
    m_session = session;
    if (session)
        m_connection = connect(session, &DeviceSession::valuesRead, this,
                               &RecorderController::onReadResult);
}

bool RecorderController::start(const QString &path, const LiveRecorder::Settings &settings,
                               QString *error)
{
    stop();
    if (path.isEmpty()) {
        *error = tr("No file chosen");
        return false;
    }
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = tr("Cannot open %1 for writing: %2").arg(path, m_file.errorString());
        return false;
    }
    m_samples = 0;
    if (!m_recorder.start(&m_file, settings, error)) {
        m_file.close();
        return false;
    }
    emit changed();
    return true;
}

void RecorderController::stop()
{
    if (m_recorder.state() == LiveRecorder::Armed || m_recorder.state() == LiveRecorder::Recording)
        m_recorder.stop();
    if (m_file.isOpen()) {
        m_file.close();
        emit changed();
    }
}

void RecorderController::addSample(qint64 timeMs, const QVector<quint16> &block)
{
    const LiveRecorder::State before = m_recorder.state();
    if (before != LiveRecorder::Armed && before != LiveRecorder::Recording)
        return;
    if (before == LiveRecorder::Recording)
        ++m_samples;
    m_recorder.addSample(timeMs, block);
    finishIfDone();
    // The dock and the panel show state, time, rows and size: a change of state at once,
    // the counts four times a second. Repainting them on every 50 ms poll cost more CPU
    // than the recording itself.
    constexpr qint64 RefreshMs = 250;
    if (m_recorder.state() != before || timeMs - m_notifiedMs >= RefreshMs) {
        m_notifiedMs = timeMs;
        emit changed();
    }
}

void RecorderController::finishIfDone()
{
    // Ended by its duration, its stop trigger or a write error: the file is complete.
    if (m_recorder.state() == LiveRecorder::Finished && m_file.isOpen())
        m_file.close();
}

void RecorderController::onReadResult(int, int addr, int num)
{
    if (addr > LiveRecorder::SampleFirst
        || addr + num < LiveRecorder::SampleFirst + LiveRecorder::SampleCount)
        return;
    const LiveRecorder::State s = m_recorder.state();
    if (s != LiveRecorder::Armed && s != LiveRecorder::Recording)
        return;
    const TarvikDataModel *image = m_session ? &m_session->image() : nullptr;
    if (!image)
        return;
    QVector<quint16> block;
    block.reserve(LiveRecorder::SampleCount);
    for (unsigned short w : image->registers(LiveRecorder::SampleFirst, LiveRecorder::SampleCount))
        block.append(quint16(w));
    addSample(QDateTime::currentMSecsSinceEpoch(), block);
}
