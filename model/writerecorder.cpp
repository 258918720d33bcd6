#include "writerecorder.h"

#include "devicefinder.h"
#include "registermap.h"
#include "registerset.h"
#include "stationinfo.h"
#include "tarvikdatamodel.h"
#include "writejournal.h"

namespace {

QVector<quint16> wordsOf(const TarvikDataModel &image, int addr, int count)
{
    const QVector<unsigned short> w = image.registers(addr, count);
    return QVector<quint16>(w.begin(), w.end());
}

} // namespace

QList<WriteRecord> WriteRecorder::split(int id, int addr, const QVector<quint16> &words) const
{
    const TarvikDataModel *image = nullptr;
    const RegisterSet *known = nullptr;
    if (m_view)
        m_view(id, &image, &known);
    QList<WriteRecord> out;
    const int end = addr + int(words.size());
    for (int a = addr; a < end;) {
        WriteRecord r = WriteRecord::create();
        r.deviceId = id;
        // How the write came about, and who asked, as they were when it was made: an
        // answer may come after the caller has moved on.
        r.path = m_path;
        r.role = m_role;
        r.line = m_line;
        int first = a;
        int count = 1;
        if (const auto reg = RegisterMap::registerAt(a)) {
            r.registerName = reg->name;
            first = reg->address;
            count = reg->count;
        }
        // A write that covers part of a register is recorded for that part.
        const int from = qMax(first, addr);
        const int to = qMin(first + count, end);
        r.address = from;
        r.written = words.mid(from - addr, to - from);
        if (image && known && known->contains(from, to - from))
            r.before = wordsOf(*image, from, to - from);
        out.append(r);
        a = to;
    }
    return out;
}

void WriteRecorder::fillDevice(WriteRecord &record) const
{
    StationInfo::current().fill(record, record.role);
    const TarvikDataModel *image = nullptr;
    const RegisterSet *known = nullptr;
    if (m_view)
        m_view(record.deviceId, &image, &known);
    const int first = DeviceFinder::identityFirst();
    const int count = DeviceFinder::identityCount();
    if (image && known && known->contains(first, count)) {
        const DeviceFinder::Hit identity = DeviceFinder::identityIn(*image);
        record.productId = identity.productId();
        record.model = identity.model();
        record.firmware = identity.driverVersion();
    }
}

void WriteRecorder::commit(WriteRecord record)
{
    if (!m_journal)
        return;
    fillDevice(record);
    m_journal->record(record);
}

quint64 WriteRecorder::sent(int id, int addr, const QVector<quint16> &words, bool command)
{
    if (!m_journal)
        return 0;
    const quint64 key = ++m_nextKey;
    for (const WriteRecord &r : split(id, addr, words)) {
        Pending p;
        p.key = key;
        p.record = r;
        p.command = command;
        p.age.start();
        m_pending.append(p);
    }
    return key;
}

void WriteRecorder::acknowledge(quint64 key, bool ok, const FailureCause &cause)
{
    if (!key)
        return;
    for (int i = 0; i < m_pending.size();) {
        Pending &p = m_pending[i];
        if (p.key != key) {
            ++i;
            continue;
        }
        p.acknowledged = true;
        p.age.restart();
        if (!ok) {
            p.record.outcome = WriteRecord::Outcome::Failed;
            p.record.detail = cause.text();
            p.record.readBack.clear();
        } else if (p.command) {
            p.record.outcome = WriteRecord::Outcome::Written;
        } else if (!p.record.readBack.isEmpty()) {
            // The write-and-read brought its read-back before its answer was heard.
            p.record.outcome = WriteRecord::compare(p.record.written, p.record.readBack);
        } else {
            ++i;
            continue;
        }
        commit(m_pending.takeAt(i).record);
    }
}

void WriteRecorder::read(int id, int addr, int num)
{
    if (m_pending.isEmpty())
        return;
    const TarvikDataModel *image = nullptr;
    const RegisterSet *known = nullptr;
    if (m_view)
        m_view(id, &image, &known);
    if (!image)
        return;
    for (int i = 0; i < m_pending.size();) {
        Pending &p = m_pending[i];
        const int n = int(p.record.written.size());
        if (p.command || p.record.deviceId != id || p.record.address < addr
            || p.record.address + n > addr + num) {
            ++i;
            continue;
        }
        p.record.readBack = wordsOf(*image, p.record.address, n);
        if (!p.acknowledged) {
            ++i;
            continue;
        }
        p.record.outcome = WriteRecord::compare(p.record.written, p.record.readBack);
        commit(m_pending.takeAt(i).record);
    }
}

void WriteRecorder::refused(int id, int addr, const QVector<quint16> &words,
                            const QString &reason)
{
    if (!m_journal)
        return;
    for (WriteRecord r : split(id, addr, words)) {
        r.outcome = WriteRecord::Outcome::Refused;
        r.detail = reason;
        commit(r);
    }
}

void WriteRecorder::flush(int maxAgeMs, const QString &unanswered)
{
    for (int i = 0; i < m_pending.size();) {
        Pending &p = m_pending[i];
        // A write still waiting for its answer is only given up when the run ends.
        if (maxAgeMs > 0 && (!p.acknowledged || !p.age.hasExpired(maxAgeMs))) {
            ++i;
            continue;
        }
        if (!p.acknowledged) {
            p.record.outcome = WriteRecord::Outcome::Failed;
            p.record.detail = unanswered;
            p.record.readBack.clear();
        } else {
            p.record.outcome = p.record.readBack.isEmpty()
                                   ? WriteRecord::Outcome::Written
                                   : WriteRecord::compare(p.record.written, p.record.readBack);
        }
        commit(m_pending.takeAt(i).record);
    }
}
