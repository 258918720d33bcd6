#pragma once

#include <QString>

// A one-line progress bar on stderr, drawn only when stderr is a terminal so that
// logs and pipes stay clean.
class ProgressBar
{
public:
    explicit ProgressBar(const QString &label);
    ~ProgressBar();
    ProgressBar(const ProgressBar &) = delete;
    ProgressBar &operator=(const ProgressBar &) = delete;

    // Bars made on this thread stay hidden (the devices of a batch run on worker
    // threads; only the batch's own line is drawn).
    static void setQuietOnThisThread(bool quiet);

    void update(qint64 done, qint64 total, const QString &note = QString());
    // Clears the line so that the next output starts on an empty one.
    void finish();

private:
    QString m_label;
    bool m_enabled = false;
    bool m_drawn = false;
    int m_lastPermille = -1;
    QString m_lastNote;
};
