// The device session's history: every write recorded with its outcome, refusals of a
// read-only station, and a snapshot of each device's parameters at connection.
#include "devicesession.h"

#include "comm/machinethread.h"
#include "model/devicefinder.h"
#include "model/devicesnapshot.h"
#include "model/registermap.h"
#include "model/tarvikdatamodel.h"
#include "model/writejournal.h"

#include <QPointer>

void DeviceSession::setJournal(WriteJournal *journal)
{
    m_recorder.flush(0, tr("the history was switched before the device answered"));
    m_recorder.setJournal(journal);
}

bool DeviceSession::refused(int id, int addr, const QVector<quint16> &words)
{
    if (m_writesRefused.isEmpty())
        return false;
    m_recorder.refused(id, addr, words, m_writesRefused);
    emit errorOccurred(m_writesRefused);
    return true;
}

void DeviceSession::recordRefusal(int id, int addr, const QVector<quint16> &words,
                                  const QString &reason)
{
    m_recorder.refused(id, addr, words, reason);
}

CommandCallback DeviceSession::recordingCallback(quint64 key)
{
    if (!key)
        return {};
    QPointer<DeviceSession> self(this);
    return [self, key](bool ok, CommandBase *command) {
        const FailureCause cause = command->failure;
        QMetaObject::invokeMethod(
            self, [self, key, ok, cause] { self->m_recorder.acknowledge(key, ok, cause); },
            Qt::QueuedConnection);
    };
}

// Once every register of the connection-time reads of a device is known, its parameter
// set is kept; the journal stores it only when it differs from the last one it has.
void DeviceSession::takeSnapshot(int id)
{
    if (!m_recorder.isRecording() || m_use != Interactive || m_snapshotTaken.contains(id))
        return;
    const auto reads = RegisterMap::fullImageReads();
    for (const QPair<int, int> &r : reads) {
        if (!isKnown(id, r.first, r.second))
            return;
    }
    m_snapshotTaken.append(id);
    const TarvikDataModel &img = image(id);
    const DeviceFinder::Hit identity = DeviceFinder::identityIn(img);
    DeviceSnapshot snap = DeviceSnapshot::create();
    snap.productId = identity.productId();
    snap.firmware = identity.driverVersion();
    snap.deviceId = id;
    snap.line = m_settings.serialPort();
    // The parameters are what a parameter file keeps: the regions' exported registers,
    // not the live values (their region lists none).
    for (const RegionInfo &region : RegisterMap::regions()) {
        for (const RegisterConfig &reg : RegisterMap::regionRegisters(region.number)) {
            if (!reg.exportFlag || !isKnown(id, reg.address, reg.count))
                continue;
            for (int i = 0; i < reg.count; ++i)
                snap.words.insert(reg.address + i,
                                  quint16(img.registerValue(reg.address + i)));
        }
    }
    m_recorder.journal()->snapshot(snap);
}
