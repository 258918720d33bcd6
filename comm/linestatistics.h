#pragma once

#include "corvane_global.h"
#include "failurecause.h"

#include <QMap>
#include <QMutex>
#include <QVector>

// How the requests on one connection fared: what came back (an answer, silence, damaged
// bytes, a bad CRC, an exception reply, a reply too late, another device's reply) and
// how long answers took. Every transport feeds it once per request it puts on the wire,
// repeats included, so the counts match what a line monitor sees; a request refused
// before sending and a broadcast (which nobody answers) are not counted.
//
// Fed by the thread that owns the connection, read by any other (a window's panel, a
// command's summary): every call takes the object's own lock.
class CORVANE_EXPORT LineStatistics
{
public:
    // Round-trip figures come from the most recent answers only, so that a long session
    // neither grows without bound nor hides a line that changed an hour ago.
    static constexpr int SampleWindow = 4096;
    // Below this many answers the 99th percentile is just the slowest answer seen,
    // which says too little about the tail to base a timeout on.
    static constexpr int MinSamplesForSuggestion = 10;
    // The suggested response timeout: the 99th percentile with half again as margin,
    // rounded up to whole steps, never below the floor. The floor covers what a fast
    // line's figures do not show: a desktop thread descheduled for tens of
    // milliseconds, a USB adapter's 16 ms latency timer, a gateway that stalls now and
    // then. Suggesting less would turn those hiccups into failed requests.
    static constexpr int MarginPercent = 150;
    static constexpr int SuggestionStepMs = 10;
    static constexpr int SuggestionFloorMs = 100;

    struct Snapshot
    {
        qint64 requests = 0;
        qint64 answered = 0;      // a valid reply to the request
        qint64 noAnswer = 0;      // silence for the whole response time
        qint64 garbled = 0;       // bytes that formed no reply to this request
        qint64 badCrc = 0;
        qint64 wrongDevice = 0;   // a reply from another device id
        qint64 lateReplies = 0;   // silence, then a reply after the timeout: discarded
        qint64 otherFailures = 0; // the system refused (a port gone, a connection reset)
        QMap<int, qint64> exceptions; // exception replies by exception code
        qint64 echoesRemoved = 0; // replies from which the adapter's echo was taken off
        // Bytes passed over in front of replies that were taken: the tail of an earlier
        // reply, noise. Counted in bytes, not requests: they never fail one.
        qint64 staleBytes = 0;
        // Round-trip times of answered requests, in microseconds; -1 while none.
        int samples = 0;          // answers the figures below come from
        qint64 medianUs = -1;
        qint64 p95Us = -1;
        qint64 p99Us = -1;
        qint64 maxUs = -1;        // the slowest answer since the last reset
        int suggestedTimeoutMs = -1; // -1 while fewer than MinSamplesForSuggestion

        qint64 exceptionCount() const;
    };

    LineStatistics() = default;
    LineStatistics(const LineStatistics &) = delete;
    LineStatistics &operator=(const LineStatistics &) = delete;

    // A request answered after roundTripUs.
    void recordAnswer(qint64 roundTripUs);
    // A request that failed on the wire, counted by what the line showed.
    void recordFailure(const FailureCause &cause);
    // The adapter's echo was removed from one reply.
    void recordEchoRemoved();
    // Stale bytes were passed over in front of one reply.
    void recordStaleDiscarded(int bytes);
    void reset();
    Snapshot snapshot() const;

    // The nearest-rank percentile (1..100) of the samples: the smallest sample with at
    // least percent % of all samples at or below it; -1 for no samples.
    static qint64 percentile(QVector<qint64> samples, int percent);
    // The response timeout to suggest for that 99th percentile, in milliseconds.
    static int suggestedTimeoutMs(qint64 p99Us);

private:
    static qint64 percentileOfSorted(const QVector<qint64> &samples, int percent);

    mutable QMutex m_mutex;
    Snapshot m_counts;
    QVector<qint64> m_samples; // a ring of the last SampleWindow round trips
    int m_next = 0;
};
