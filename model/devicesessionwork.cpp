// The session's own activity: what it does as the engine reports, the live poll and its
// pacing, the heartbeat, the wait for an unplugged adapter, and the requests made
// through RegisterAccess.
#include "devicesession.h"

#include "model/devicefinder.h"

#include "comm/commandbase.h"
#include "comm/communicationinterface.h"
#include "comm/machinethread.h"
#include "comm/modbuslimits.h"
#include "comm/rtuconnectparam.h"
#include "model/registermap.h"
#include "model/tarvikdatamodel.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cerrno>

namespace {

// A device node or a link to one; a dangling link is an adapter that went away.
bool portPresent(const QString &name)
{
    return !name.isEmpty() && QFileInfo::exists(RTUConnectParam::systemPortName(name));
}

} // namespace

void DeviceSession::onEngineState(int state, const QVariantHash &args)
{
    m_phase = Phase(state);
    switch (m_phase) {
    case Starting:
        m_answered = false;
        m_lineUp = false;
        m_known.clear();
        break;
    case Operational:
        m_lineBaud = m_settings.baudRate();
        m_linePort = m_settings.serialPort();
        m_lineUp = true;
        m_resumed = m_autoReconnect;
        m_autoReconnect = false;
        break;
    case Failing:
    case Closing:
    case Ended:
        // The link's own reports may have been passed over while operational.
        if (m_linkState != Unconnected) {
            m_linkState = Unconnected;
            m_known.clear();
            emit linkStateChanged(m_linkState);
        }
        break;
    default:
        break;
    }
    emit phaseChanged(m_phase, args);
    updateLivePeriod();
}

void DeviceSession::onRead(int id, int addr, int num)
{
    m_known[id].add(addr, num);
    m_recorder.read(id, addr, num);
    takeSnapshot(id);
    const bool first = !m_answered && m_phase == Operational;
    m_answered = m_answered || m_phase == Operational;
    emit deviceValuesRead(id, addr, num);
    if (id == selectedId())
        emit valuesRead(id, addr, num);
    if (first)
        emit answered();
}

void DeviceSession::onFailure(const FailureCause &cause)
{
    // A lost adapter is no fault of the device or the line: wait for it to come back.
    if (m_use == Interactive && (m_lineUp || m_autoReconnect) && adapterGone(cause)) {
        m_adapterWait = true;
        m_adapterSeen = 0;
        m_autoReconnect = false;
    }
    emit failureOccurred(cause);
}

void DeviceSession::onRunFinished()
{
    m_phase = Ended;
    m_runActive = false;
    failPending();
    m_recorder.flush(0, tr("the connection ended before the device answered"));
    if (m_startPending) {
        // Connect was asked for while this run ended: that wish wins over any wait.
        m_startPending = false;
        m_adapterWait = false;
        updateLivePeriod();
        emit runFinished();
        startRun(m_pendingSettings);
        return;
    }
    if (m_adapterWait) {
        m_adapterTimer->start();
        emit adapterWaitChanged(true);
    } else {
        m_autoReconnect = false;
    }
    updateLivePeriod();
    emit runFinished();
}

// The adapter went away: its port is gone, or the system says the device is.
bool DeviceSession::adapterGone(const FailureCause &cause) const
{
    if (m_linePort.isEmpty())
        return false;
    if (!portPresent(m_linePort))
        return true;
    return cause.kind == FailureCause::SystemError
           && (cause.code == EIO || cause.code == ENODEV || cause.code == ENXIO);
}

void DeviceSession::adapterTick()
{
    if (!m_adapterWait || isRunning())
        return;
    if (!portPresent(m_linePort)) {
        m_adapterSeen = 0;
        return;
    }
    // One more poll is waited for, so the system has set the new device up.
    if (++m_adapterSeen < 2)
        return;
    const SessionSettings wanted = m_settingsSource ? m_settingsSource() : m_settings;
    const QString port = m_linePort;
    endAdapterWait();
    // The user has chosen another way to connect meanwhile.
    if (!wanted.sameLink(m_settings)) {
        emit adapterBackWithOtherSettings(port);
        return;
    }
    m_autoReconnect = true;
    SessionSettings again = m_settings;
    again.deviceId = wanted.deviceId;
    again.deviceNum = wanted.deviceNum;
    if (!connectDevice(again))
        m_autoReconnect = false;
}

void DeviceSession::endAdapterWait()
{
    const bool was = m_adapterWait;
    m_adapterWait = false;
    m_adapterSeen = 0;
    m_adapterTimer->stop();
    if (was)
        emit adapterWaitChanged(false);
}

void DeviceSession::setLiveReading(bool on, int cycleMs)
{
    m_liveReading = on;
    if (on)
        m_readCycle = cycleMs;
    updateLivePeriod();
    emit liveReadingChanged();
}

int DeviceSession::livePeriod() const
{
    return m_limitedPeriod > 0 ? m_limitedPeriod : qMax(m_readCycle, int(TickIntervalMs));
}

void DeviceSession::livePollTick()
{
    updateLivePeriod();
    // Skipped while any request is queued or the last poll is still on its way, so at
    // most one live poll (one round of them) is ever queued or in flight and every other
    // request goes first.
    if (!m_liveReading || !isOperational() || !engine()->isQueueEmpty()
        || engine()->isPollPending())
        return;
    if (deviceIds().size() < 2) {
        pollDeviceState(selectedId(), RegisterMap::LiveBlockFirst, RegisterMap::LiveBlockCount);
        return;
    }
    startPollRound(true);
}

void DeviceSession::heartbeatTick()
{
    if (m_liveReading || !isOperational())
        return;
    if (!engine()->isQueueEmpty() || engine()->isPollPending())
        return;
    if (deviceIds().size() > 1) {
        startPollRound(false);
        return;
    }
    poll(RegisterMap::StatusBits, 1);
}

// One round over the line: the selected device's live block (with live reading on), and
// every device's status and alarm words, one after the other, so each device's state is
// known once a round.
void DeviceSession::startPollRound(bool live)
{
    m_roundClock.start();
    m_roundLeft = 0;
    for (int id : deviceIds()) {
        if (id == 0)
            continue;
        const bool full = live && id == selectedId();
        if (pollDeviceState(id, full ? RegisterMap::LiveBlockFirst : RegisterMap::StatusBits,
                            full ? RegisterMap::LiveBlockCount : 3))
            ++m_roundLeft;
    }
}

void DeviceSession::pollRoundStep()
{
    if (m_roundLeft <= 0 || --m_roundLeft > 0)
        return;
    const qint64 us = m_roundClock.nsecsElapsed() / 1000;
    m_lastRoundUs = us;
    emit pollRoundFinished(int(us / 1000));
    // A round that took longer than the period goes on at once, instead of waiting for
    // the next tick; ordinary requests still go first.
    if (m_liveReading && isOperational() && us >= qint64(livePeriod()) * 1000
        && engine()->isQueueEmpty() && !engine()->isPollPending())
        startPollRound(true);
}

// A poll may start only once the previous one has crossed the line and the engine has
// kept its gap after it; when that takes longer than the requested cycle, the period
// stretches (to whole 10 ms, so the figure shown does not flicker).
void DeviceSession::updateLivePeriod()
{
    const int requested = qMax(m_readCycle, int(TickIntervalMs));
    int limited = 0;
    if (m_liveReading && isOperational()) {
        // Several devices: the whole round must fit into a period.
        const qint64 wireUs = deviceIds().size() > 1 && m_lastRoundUs > 0
                                  ? m_lastRoundUs
                                  : engine()->lastPollWireUs();
        if (wireUs >= 0) {
            const qint64 spacingUs = engine()->requestSpacingUs();
            const int needed = int((wireUs + spacingUs + 999) / 1000);
            const int rounded = (needed + 9) / 10 * 10;
            if (rounded > requested)
                limited = rounded;
        }
    }
    const int before = livePeriod();
    const int beforeLimited = m_limitedPeriod;
    m_limitedPeriod = limited;
    if (m_liveTimer->interval() != livePeriod())
        m_liveTimer->setInterval(livePeriod());
    if (before != livePeriod() || beforeLimited != m_limitedPeriod)
        emit livePeriodChanged();
}

quint64 DeviceSession::admit(Pending pending)
{
    const quint64 key = ++m_nextRequest;
    m_pending.insert(key, std::move(pending));
    if (isOperational())
        return key;
    finishRequest(key, false, {}, FailureCause::notSent(ICommunication::ConnectionError));
    return 0;
}

void DeviceSession::finishRequest(quint64 key, bool ok, const QVector<quint16> &words,
                                  const FailureCause &cause)
{
    const auto it = m_pending.find(key);
    if (it == m_pending.end())
        return;
    const Pending p = it.value();
    m_pending.erase(it);
    if (p.readDone)
        p.readDone(ok, words, cause);
    else if (p.writeDone)
        p.writeDone(ok, cause);
}

// Requests the engine dropped with the run are answered now, in the order they were
// made, with a cause that names no request: none of them reached the wire.
void DeviceSession::failPending()
{
    QList<quint64> keys = m_pending.keys();
    std::sort(keys.begin(), keys.end());
    for (quint64 key : keys)
        finishRequest(key, false, {}, FailureCause::notSent(ICommunication::ConnectionError));
}

void DeviceSession::readRegisters(int id, int addr, int count, ReadDone done)
{
    if (count <= 0) {
        done(true, {}, FailureCause());
        return;
    }
    // Longer reads go as several requests, one after the other.
    const int n = qMin(count, int(ModbusLimits::MaxReadCount));
    sendRead(id, addr, n,
             [this, id, addr, count, n, done](bool ok, const QVector<quint16> &words,
                                              const FailureCause &cause) {
                 if (!ok || n == count) {
                     done(ok, words, cause);
                     return;
                 }
                 readRegisters(id, addr + n, count - n,
                               [words, done](bool ok2, const QVector<quint16> &rest,
                                             const FailureCause &cause2) {
                                   done(ok2, ok2 ? words + rest : QVector<quint16>(), cause2);
                               });
             });
}

void DeviceSession::writeRegisters(int id, int addr, const QVector<quint16> &words,
                                   WriteDone done)
{
    writeChunks(id, addr, words, false, std::move(done));
}

void DeviceSession::writeRegistersMultiple(int id, int addr, const QVector<quint16> &words,
                                           WriteDone done)
{
    writeChunks(id, addr, words, true, std::move(done));
}

void DeviceSession::writeChunks(int id, int addr, const QVector<quint16> &words,
                                bool multiple, WriteDone done)
{
    if (words.isEmpty()) {
        done(true, FailureCause());
        return;
    }
    // Longer writes go as several requests, one after the other.
    const int n = qMin(int(words.size()), int(ModbusLimits::MaxWriteCount));
    const QVector<quint16> rest = words.mid(n);
    sendWrite(id, addr, words.mid(0, n), multiple,
              [this, id, addr, n, rest, multiple, done](bool ok, const FailureCause &c) {
                  if (!ok || rest.isEmpty())
                      done(ok, c);
                  else
                      writeChunks(id, addr + n, rest, multiple, done);
              });
}

void DeviceSession::sendRead(int id, int addr, int num, ReadDone done)
{
    Pending p;
    p.readDone = std::move(done);
    p.id = id;
    p.function = FailureCause::ReadHolding;
    p.addr = addr;
    const quint64 key = admit(std::move(p));
    if (!key)
        return;
    QPointer<DeviceSession> self(this);
    MachineThread *target = engine();
    // Runs in the machine thread; the words are the reply's own, also for registers the
    // image does not keep.
    auto callback = [self, key](bool ok, CommandBase *command) {
        const QVector<quint16> words = ok ? command->words : QVector<quint16>();
        const FailureCause cause = command->failure;
        QMetaObject::invokeMethod(
            self, [self, key, ok, words, cause] { self->finishRequest(key, ok, words, cause); },
            Qt::QueuedConnection);
    };
    if (!target->enqueueCommandInfoRead(id, addr, num, callback))
        finishRequest(key, false, {}, FailureCause::notSent(ICommunication::ConfigurationError));
}

void DeviceSession::sendWrite(int id, int addr, const QVector<quint16> &words, bool multiple,
                              WriteDone done)
{
    const bool single = words.size() == 1 && !multiple;
    if (!m_writesRefused.isEmpty() && isOperational()) {
        m_recorder.refused(id, addr, words, m_writesRefused);
        FailureCause cause;
        cause.kind = FailureCause::Refused;
        cause.systemText = m_writesRefused;
        cause.deviceId = id;
        cause.function = single ? FailureCause::WriteSingle : FailureCause::WriteMultiple;
        cause.address = addr;
        done(false, cause);
        return;
    }
    Pending p;
    p.writeDone = std::move(done);
    p.id = id;
    p.function = single ? FailureCause::WriteSingle : FailureCause::WriteMultiple;
    p.addr = addr;
    const quint64 key = admit(std::move(p));
    if (!key)
        return;
    QList<int> values;
    for (quint16 w : words)
        values.append(w);
    const bool once = RegisterMap::coversCommand(addr, int(values.size()));
    // The record names the device as read: a client that has not read it asks first.
    const int identity = DeviceFinder::identityFirst();
    if (m_recorder.isRecording() && id != 0 && !m_identityAsked.contains(id)
        && !isKnown(id, identity, DeviceFinder::identityCount())) {
        m_identityAsked.append(id);
        engine()->enqueueCommandInfoRead(id, identity, DeviceFinder::identityCount());
    }
    const quint64 record = m_recorder.sent(id, addr, words, once);
    QPointer<DeviceSession> self(this);
    auto callback = [self, key, record](bool ok, CommandBase *command) {
        const FailureCause cause = command->failure;
        QMetaObject::invokeMethod(
            self,
            [self, key, record, ok, cause] {
                self->m_recorder.acknowledge(record, ok, cause);
                self->finishRequest(key, ok, {}, cause);
            },
            Qt::QueuedConnection);
    };
    const bool queued =
        single ? engine()->enqueueCommandInfoWrite(id, addr, values.first(), callback, once)
               : engine()->enqueueCommandInfoWriteMultiple(id, addr, values, callback, once);
    if (!queued) {
        m_recorder.acknowledge(record, false, FailureCause::notSent(ICommunication::ConfigurationError));
        finishRequest(key, false, {}, FailureCause::notSent(ICommunication::ConfigurationError));
        return;
    }
    logRequest(id, addr, values, -1, 0, !single);
}
