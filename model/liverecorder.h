#pragma once

#include "registerconfig.h"
#include "registermap.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QVector>

#include <deque>

class QIODevice;

// Records live registers to CSV, one row per poll: ISO time with milliseconds, the
// seconds since the recording started (negative for rows from before a trigger), and
// one decoded column per register with its unit in the header. The file is UTF-8 with
// a byte-order mark so spreadsheet programs read non-Latin headers correctly.
//
// Armed, it keeps the last preTriggerMs of samples and starts writing, those included,
// when the start trigger fires; it stops by hand, after durationMs, or when the stop
// trigger fires. No widget and no timer: samples come in from outside.
class LiveRecorder
{
    Q_DECLARE_TR_FUNCTIONS(LiveRecorder)

public:
    enum State { Idle, Armed, Recording, Finished };

    enum TriggerKind {
        NoTrigger,
        BitChange,      // any bit of mask changes in the word at address
        RisingAbove,    // the value of the register at address goes from < level to >= level
        FallingBelow,   // from > level to <= level
    };

    struct Trigger
    {
        TriggerKind kind = NoTrigger;
        int address = 0;
        int mask = 0xFFFF;
        double level = 0;
    };

    struct Settings
    {
        QList<RegisterConfig> channels;
        Trigger start;          // NoTrigger: recording starts at once
        Trigger stop;           // NoTrigger: by hand or by duration
        int preTriggerMs = 0;   // 0 .. MaxPreTriggerMs
        int durationMs = 0;     // 0: no limit
    };

    static constexpr int MaxPreTriggerMs = 10000;
    // The words every sample holds: the polled live block.
    static constexpr int SampleFirst = RegisterMap::LiveBlockFirst;
    static constexpr int SampleCount = RegisterMap::LiveBlockCount;

    // The registers a recording can hold: the named registers of the live block.
    static QList<RegisterConfig> liveChannels();

    // Writes the header and starts (or arms, when settings.start has a trigger). The
    // device stays the caller's; false with the reason when nothing can be recorded.
    bool start(QIODevice *out, const Settings &settings, QString *error);
    // Ends the recording (or the waiting for a trigger).
    void stop();
    // One poll's live block, stamped with the time it was read (ms since the epoch).
    void addSample(qint64 timeMs, const QVector<quint16> &block);

    State state() const { return m_state; }
    qint64 rows() const { return m_rows; }
    qint64 bytes() const { return m_bytes; }
    // Rows that could not be written.
    qint64 rowsLost() const { return m_lost; }
    // Milliseconds since the recording started (0 while armed).
    qint64 elapsedMs() const
    {
        return m_startMs && m_lastMs > m_startMs ? m_lastMs - m_startMs : 0;
    }
    // Why a recording ended early; empty when it ended as asked.
    QString error() const { return m_error; }
    // Whether the trigger fires between two samples.
    static bool fires(const Trigger &trigger, const QVector<quint16> &before,
                      const QVector<quint16> &now);

    // The register's name in the language shown (the table's name when it has none).
    static QString channelName(const RegisterConfig &rc);
    static QString headerLine(const QList<RegisterConfig> &channels);
    static QString rowLine(qint64 timeMs, qint64 originMs, const QList<RegisterConfig> &channels,
                           const QVector<quint16> &block);

private:
    struct Sample
    {
        qint64 timeMs;
        QVector<quint16> block;
    };

    void beginRecording(qint64 originMs);
    void writeRow(const Sample &s);
    bool write(const QByteArray &bytes);

    QIODevice *m_out = nullptr;
    Settings m_settings;
    State m_state = Idle;
    std::deque<Sample> m_pre;
    QVector<quint16> m_previous;
    qint64 m_startMs = 0;
    qint64 m_lastMs = 0;
    qint64 m_rows = 0;
    qint64 m_bytes = 0;
    qint64 m_lost = 0;
    QString m_error;
};
