/*
 * Draws a progress line on stderr, redrawing it in place only when the visible state changes and
 * erasing it at the end.
 */
#include "progressbar.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {
constexpr int kWidth = 30;
// Read only when a bar is constructed, so it has to be set before the bar is made, on the same
// thread.
thread_local bool t_quiet = false;
}

void ProgressBar::setQuietOnThisThread(bool quiet)
{
    t_quiet = quiet;
}

ProgressBar::ProgressBar(const QString &label)
    : m_label(label), m_enabled(!t_quiet && ::isatty(STDERR_FILENO) == 1)
{
}

ProgressBar::~ProgressBar()
{
    finish();
}

void ProgressBar::update(qint64 done, qint64 total, const QString &note)
{
    if (!m_enabled || total <= 0)
        return;
    // For 1 of 3 this gives 333, which fills 9 of the 30 cells and shows 33%.
    const int permille = int(std::clamp<qint64>(done * 1000 / total, 0, 1000));
    if (permille == m_lastPermille && note == m_lastNote)
        return;
    m_lastPermille = permille;
    m_lastNote = note;
    const int filled = permille * kWidth / 1000;
    const QString bar = QString(filled, QLatin1Char('#'))
                        + QString(kWidth - filled, QLatin1Char('.'));
    std::fprintf(stderr, "\r\033[K%s [%s] %3d%% %s", qPrintable(m_label), qPrintable(bar),
                 permille / 10, qPrintable(note));
    std::fflush(stderr);
    m_drawn = true;
}

void ProgressBar::finish()
{
    if (m_drawn) {
        std::fprintf(stderr, "\r\033[K");
        std::fflush(stderr);
    }
    m_drawn = false;
    // Lets a later update() draw again even at the same value.
    m_lastPermille = -1;
}
