#include "linestatistics.h"

#include <QMutexLocker>

#include <algorithm>

qint64 LineStatistics::Snapshot::exceptionCount() const
{
    qint64 n = 0;
    for (qint64 count : exceptions)
        n += count;
    return n;
}

void LineStatistics::recordAnswer(qint64 roundTripUs)
{
    QMutexLocker lock(&m_mutex);
    ++m_counts.requests;
    ++m_counts.answered;
    m_counts.maxUs = std::max(m_counts.maxUs, roundTripUs);
    if (m_samples.size() < SampleWindow) {
        m_samples.append(roundTripUs);
    } else {
        m_samples[m_next] = roundTripUs;
        m_next = (m_next + 1) % SampleWindow;
    }
}

void LineStatistics::recordFailure(const FailureCause &cause)
{
    QMutexLocker lock(&m_mutex);
    switch (cause.kind) {
    case FailureCause::NoCause:
    case FailureCause::BadArgument:
    case FailureCause::BadSettings:
    case FailureCause::BadTimeout:
    case FailureCause::Refused:
        return; // nothing went onto the wire
    case FailureCause::Timeout:
        ++m_counts.noAnswer;
        break;
    // An adapter whose echo is not what the settings expect hands over bytes that do
    // not form the reply either: the line shows them as damage.
    case FailureCause::Garbled:
    case FailureCause::Malformed:
    case FailureCause::EchoPresent:
    case FailureCause::EchoMismatch:
    case FailureCause::EchoMissing:
        ++m_counts.garbled;
        break;
    case FailureCause::BadCrc:
        ++m_counts.badCrc;
        break;
    case FailureCause::WrongDevice:
        ++m_counts.wrongDevice;
        break;
    case FailureCause::LateReply:
        ++m_counts.lateReplies;
        break;
    case FailureCause::Exception:
        ++m_counts.exceptions[cause.code];
        break;
    case FailureCause::SystemError:
        ++m_counts.otherFailures;
        break;
    }
    ++m_counts.requests;
}

void LineStatistics::recordEchoRemoved()
{
    QMutexLocker lock(&m_mutex);
    ++m_counts.echoesRemoved;
}

void LineStatistics::recordStaleDiscarded(int bytes)
{
    if (bytes <= 0)
        return;
    QMutexLocker lock(&m_mutex);
    m_counts.staleBytes += bytes;
}

void LineStatistics::reset()
{
    QMutexLocker lock(&m_mutex);
    m_counts = Snapshot();
    m_samples.clear();
    m_next = 0;
}

LineStatistics::Snapshot LineStatistics::snapshot() const
{
    QVector<qint64> samples;
    Snapshot out;
    {
        QMutexLocker lock(&m_mutex);
        out = m_counts;
        samples = m_samples;
    }
    // Sorted outside the lock: the machine thread must not wait for a panel's refresh.
    std::sort(samples.begin(), samples.end());
    out.samples = int(samples.size());
    out.medianUs = percentileOfSorted(samples, 50);
    out.p95Us = percentileOfSorted(samples, 95);
    out.p99Us = percentileOfSorted(samples, 99);
    if (out.samples >= MinSamplesForSuggestion)
        out.suggestedTimeoutMs = suggestedTimeoutMs(out.p99Us);
    return out;
}

qint64 LineStatistics::percentile(QVector<qint64> samples, int percent)
{
    std::sort(samples.begin(), samples.end());
    return percentileOfSorted(samples, percent);
}

qint64 LineStatistics::percentileOfSorted(const QVector<qint64> &samples, int percent)
{
    if (samples.isEmpty() || percent < 1 || percent > 100)
        return -1;
    const qint64 n = samples.size();
    // rank = ceil(percent / 100 * n), in whole numbers.
    const qint64 rank = (qint64(percent) * n + 99) / 100;
    return samples.at(int(std::max<qint64>(rank, 1) - 1));
}

int LineStatistics::suggestedTimeoutMs(qint64 p99Us)
{
    if (p99Us < 0)
        return -1;
    // Microseconds times the margin, up to whole steps of milliseconds.
    const qint64 withMarginUs = (p99Us * MarginPercent + 99) / 100;
    const qint64 stepUs = qint64(SuggestionStepMs) * 1000;
    const qint64 roundedMs = (withMarginUs + stepUs - 1) / stepUs * SuggestionStepMs;
    return int(std::max<qint64>(roundedMs, SuggestionFloorMs));
}
