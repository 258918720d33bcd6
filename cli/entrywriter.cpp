#include "entrywriter.h"

#include "devicelink.h"
#include "entrydifference.h"
#include "progressbar.h"

bool EntryWriter::write(const QList<ConfigWrite> &writes, ProgressBar *bar)
{
    m_written.clear();
    m_values = 0;
    m_failed = -1;
    for (int i = 0; i < writes.size(); ++i) {
        const ConfigWrite &w = writes.at(i);
        if (bar)
            bar->update(i, writes.size(), w.regionKey + QLatin1Char('/') + w.entryKey);
        const QVector<quint16> words = EntryDifference::wordsOf(w);
        // One write-multiple per entry, as the program imports.
        if (!m_link->write(w.address, words, true)) {
            m_failed = i;
            if (bar)
                bar->finish();
            return false;
        }
        m_written << w.entryKey;
        m_values += int(words.size());
    }
    if (bar)
        bar->finish();
    return true;
}
