#include "liverecorder.h"

#include "registermap.h"
#include "registervaluetext.h"

#include <QDateTime>
#include <QIODevice>
#include <QStringList>

#include <cmath>

namespace {

QVector<quint16> wordsOf(const QVector<quint16> &block, int address, int count)
{
    const int offset = address - LiveRecorder::SampleFirst;
    if (offset < 0 || offset + count > block.size())
        return {};
    return block.mid(offset, count);
}

QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"'))
        && !text.contains(QLatin1Char('\n')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The number a trigger compares: the register's value by its table encoding.
double valueAt(const QVector<quint16> &block, int address)
{
    const std::optional<RegisterConfig> rc = RegisterMap::registerAt(address);
    const RegisterEncoding enc = rc ? rc->encoding : RegisterEncoding::U16;
    const int first = rc ? rc->address : address;
    const int count = rc ? rc->count : 1;
    return RegisterValueText::number(enc, wordsOf(block, first, count));
}

} // namespace

QString LiveRecorder::channelName(const RegisterConfig &rc)
{
    // Headers of recorded files too, so a spreadsheet shows the names in the language
    // the recording was made in.
    return RegisterMap::displayName(rc);
}

QList<RegisterConfig> LiveRecorder::liveChannels()
{
    QList<RegisterConfig> out;
    for (const RegisterConfig &rc : RegisterMap::allRegisters()) {
        if (rc.address >= SampleFirst && rc.address + rc.count <= SampleFirst + SampleCount)
            out.append(rc);
    }
    return out;
}

QString LiveRecorder::headerLine(const QList<RegisterConfig> &channels)
{
    QStringList fields{tr("Time"), tr("Elapsed (s)")};
    for (const RegisterConfig &rc : channels) {
        const QString unit = RegisterValueText::unit(rc.address);
        const QString name = channelName(rc);
        fields << csvField(unit.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, unit));
    }
    return fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

QString LiveRecorder::rowLine(qint64 timeMs, qint64 originMs,
                              const QList<RegisterConfig> &channels,
                              const QVector<quint16> &block)
{
    QStringList fields;
    fields << QDateTime::fromMSecsSinceEpoch(timeMs).toString(
        QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    fields << QString::number(double(timeMs - originMs) / 1000.0, 'f', 3);
    for (const RegisterConfig &rc : channels)
        fields << csvField(RegisterValueText::value(rc.encoding,
                                                    wordsOf(block, rc.address, rc.count)));
    return fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

bool LiveRecorder::fires(const Trigger &trigger, const QVector<quint16> &before,
                         const QVector<quint16> &now)
{
    if (before.isEmpty() || now.isEmpty())
        return false;
    switch (trigger.kind) {
    case NoTrigger:
        return false;
    case BitChange: {
        const QVector<quint16> a = wordsOf(before, trigger.address, 1);
        const QVector<quint16> b = wordsOf(now, trigger.address, 1);
        return !a.isEmpty() && !b.isEmpty() && ((a[0] ^ b[0]) & trigger.mask) != 0;
    }
    case RisingAbove: {
        const double a = valueAt(before, trigger.address);
        const double b = valueAt(now, trigger.address);
        return a < trigger.level && b >= trigger.level;
    }
    case FallingBelow: {
        const double a = valueAt(before, trigger.address);
        const double b = valueAt(now, trigger.address);
        return a > trigger.level && b <= trigger.level;
    }
    }
    return false;
}

bool LiveRecorder::start(QIODevice *out, const Settings &settings, QString *error)
{
    if (!out || !out->isWritable()) {
        *error = tr("The file is not open for writing");
        return false;
    }
    if (settings.channels.isEmpty()) {
        *error = tr("No register chosen");
        return false;
    }
    for (const RegisterConfig &rc : settings.channels) {
        if (rc.address < SampleFirst || rc.address + rc.count > SampleFirst + SampleCount) {
            *error = tr("%1 is not a live register").arg(rc.name);
            return false;
        }
    }
    m_out = out;
    m_settings = settings;
    m_settings.preTriggerMs = qBound(0, settings.preTriggerMs, MaxPreTriggerMs);
    m_settings.durationMs = qMax(0, settings.durationMs);
    m_pre.clear();
    m_previous.clear();
    m_rows = m_bytes = m_lost = 0;
    m_startMs = m_lastMs = 0;
    m_error.clear();
    if (!write(QByteArray("\xEF\xBB\xBF") + headerLine(m_settings.channels).toUtf8())) {
        *error = m_error;
        m_state = Idle;
        return false;
    }
    m_state = m_settings.start.kind == NoTrigger ? Recording : Armed;
    return true;
}

void LiveRecorder::stop()
{
    if (m_state == Idle || m_state == Finished)
        return;
    m_state = Finished;
    m_pre.clear();
}

void LiveRecorder::beginRecording(qint64 originMs)
{
    m_state = Recording;
    m_startMs = originMs;
    while (!m_pre.empty() && m_pre.front().timeMs < originMs - m_settings.preTriggerMs)
        m_pre.pop_front();
    // What led up to the trigger, oldest first, with negative elapsed times.
    while (!m_pre.empty()) {
        writeRow(m_pre.front());
        m_pre.pop_front();
    }
}

void LiveRecorder::addSample(qint64 timeMs, const QVector<quint16> &block)
{
    if (m_state != Armed && m_state != Recording)
        return;
    const Sample sample{timeMs, block};
    m_lastMs = timeMs;
    // The sample that starts a recording does not also end it.
    bool first = false;
    if (m_state == Armed) {
        if (fires(m_settings.start, m_previous, block)) {
            beginRecording(timeMs);
            first = true;
        } else {
            m_pre.push_back(sample);
            while (!m_pre.empty()
                   && m_pre.front().timeMs < timeMs - m_settings.preTriggerMs)
                m_pre.pop_front();
            m_previous = block;
            return;
        }
    } else if (m_startMs == 0) {
        m_startMs = timeMs;
        first = true;
    }
    writeRow(sample);
    const bool stopFires = !first && m_settings.stop.kind != NoTrigger
                           && fires(m_settings.stop, m_previous, block);
    m_previous = block;
    if (stopFires
        || (m_settings.durationMs > 0 && timeMs - m_startMs >= m_settings.durationMs))
        stop();
}

void LiveRecorder::writeRow(const Sample &s)
{
    const QByteArray line =
        rowLine(s.timeMs, m_startMs, m_settings.channels, s.block).toUtf8();
    if (write(line))
        ++m_rows;
    else
        ++m_lost;
}

bool LiveRecorder::write(const QByteArray &bytes)
{
    const qint64 n = m_out->write(bytes);
    if (n != bytes.size()) {
        m_error = tr("Writing the file failed: %1").arg(m_out->errorString());
        // A file that cannot take more rows ends the recording; the rows so far stay.
        m_state = Finished;
        return false;
    }
    m_bytes += n;
    return true;
}
