#pragma once

#include "liverecorder.h"

#include <QFile>
#include <QObject>
#include <QPointer>

class DeviceSession;

// The program's one live recording: takes every poll of the live block that a
// communication interface reports, hands it to a LiveRecorder and keeps its file.
// The recorder panel and the monitor dock both show and drive it.
class RecorderController : public QObject
{
    Q_OBJECT

public:
    static RecorderController *instance();
    explicit RecorderController(QObject *parent = nullptr);
    ~RecorderController() override;

    // Follows this session's reads (one at a time; null detaches).
    void attach(DeviceSession *session);

    // Opens (replacing) the file and starts or arms; false with the reason otherwise.
    bool start(const QString &path, const LiveRecorder::Settings &settings, QString *error);
    void stop();

    LiveRecorder::State state() const { return m_recorder.state(); }
    const LiveRecorder &recorder() const { return m_recorder; }
    QString path() const { return m_file.fileName(); }
    // Polls of the live block seen while recording; with rows() it shows rows lost.
    qint64 samplesSeen() const { return m_samples; }

    // One sample from outside (tests, or a source other than an interface).
    void addSample(qint64 timeMs, const QVector<quint16> &block);

signals:
    // State, rows, size or elapsed time changed.
    void changed();

private:
    void onReadResult(int id, int addr, int num);
    void finishIfDone();

    LiveRecorder m_recorder;
    QFile m_file;
    QPointer<DeviceSession> m_session;
    QMetaObject::Connection m_connection;
    qint64 m_samples = 0;
    // Sample time of the last refresh the dock and the panel were told of.
    qint64 m_notifiedMs = 0;
};
