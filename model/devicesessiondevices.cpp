// The devices of one line: selection, ticks, the light poll of the others and writes to
// several devices with a result each.
#include "devicesession.h"

#include "comm/commandbase.h"
#include "comm/communicationinterface.h"
#include "comm/machinethread.h"
#include "model/deviceimages.h"
#include "model/registermap.h"

#include <QPointer>

void DeviceSession::prepareDevices(const SessionSettings &settings)
{
    const QList<int> ids = settings.addressedIds();
    if (auto *images = dynamic_cast<DeviceImages *>(engine()->commInterface()->dataModel()))
        images->setPrimaryId(ids.value(0, settings.deviceId));
    if (!ids.contains(m_selected))
        m_selected = ids.value(0, settings.deviceId);
    QList<int> ticked;
    for (int id : std::as_const(m_ticked)) {
        if (ids.contains(id))
            ticked.append(id);
    }
    m_ticked = ticked;
    m_states.clear();
    m_roundLeft = 0;
    m_lastRoundUs = 0;
    applyRunOptions();
}

int DeviceSession::selectedId() const
{
    return m_selected;
}

void DeviceSession::selectDevice(int id)
{
    if (!deviceIds().contains(id) || id == m_selected)
        return;
    m_selected = id;
    emit deviceSelected(id);
    // The pages have forgotten the previous device's values; what is known of this one
    // is shown again, the way its reads were shown when they came.
    const auto it = m_known.constFind(id);
    if (it == m_known.constEnd())
        return;
    for (const QPair<int, int> &span : it->spans())
        emit valuesRead(id, span.first, span.second);
}

void DeviceSession::setTicked(int id, bool on)
{
    if (!deviceIds().contains(id) || id == 0 || on == m_ticked.contains(id))
        return;
    if (on)
        m_ticked.append(id);
    else
        m_ticked.removeAll(id);
    std::sort(m_ticked.begin(), m_ticked.end());
    emit tickedChanged();
}

QList<int> DeviceSession::tickedIds() const
{
    return m_ticked;
}

QList<int> DeviceSession::targetIds() const
{
    return m_ticked.isEmpty() ? QList<int>{selectedId()} : m_ticked;
}

void DeviceSession::setDeviceState(int id, DeviceState state)
{
    if (m_states.value(id, NotPolled) == state)
        return;
    m_states.insert(id, state);
    emit deviceStateChanged(id, state);
}

// A poll whose answer sets the device's state: answering, alarm (an alarm word is not
// zero), silent, or unplugged when the adapter went away.
bool DeviceSession::pollDeviceState(int id, int addr, int num)
{
    if (deviceIds().size() < 2) {
        // One device: its run ends when it stops answering; nothing to tell apart.
        return engine()->enqueueCommandInfoPoll(id, addr, num);
    }
    QPointer<DeviceSession> self(this);
    auto callback = [self, id, addr](bool ok, CommandBase *command) {
        const QVector<quint16> words = ok ? command->words : QVector<quint16>();
        const FailureCause cause = command->failure;
        QMetaObject::invokeMethod(
            self,
            [self, id, addr, ok, words, cause] {
                if (!self)
                    return;
                if (!ok) {
                    self->setDeviceState(id, self->adapterGone(cause) ? Unplugged : Silent);
                } else {
                    const int a = RegisterMap::AlarmWordA - addr;
                    const int b = RegisterMap::AlarmWordB - addr;
                    const bool alarm = (a >= 0 && a < words.size() && words.at(a) != 0)
                                       || (b >= 0 && b < words.size() && words.at(b) != 0);
                    self->setDeviceState(id, alarm ? Alarm : Answering);
                }
                self->pollRoundStep();
            },
            Qt::QueuedConnection);
    };
    return engine()->enqueueCommandInfoPoll(id, addr, num, callback);
}

// A page's write to every ticked device: each is written, read back and compared, and
// hears of its own result; one that fails does not hold back the others.
void DeviceSession::writeToEach(int addr, const QList<int> &values, bool multiple)
{
    QVector<quint16> words;
    for (int v : values)
        words.append(quint16(v & 0xFFFF));
    const int count = int(words.size());
    for (int id : std::as_const(m_ticked)) {
        QPointer<DeviceSession> self(this);
        auto readBack = [self, id, addr, count, words](bool ok, const FailureCause &cause) {
            if (!self)
                return;
            if (!ok) {
                emit self->deviceWriteResult(id, addr, count, WriteFailed, cause.text());
                return;
            }
            self->readRegisters(id, addr, count,
                                [self, id, addr, count, words](bool read,
                                                               const QVector<quint16> &back,
                                                               const FailureCause &c) {
                                    if (!self)
                                        return;
                                    if (!read)
                                        emit self->deviceWriteResult(id, addr, count,
                                                                     WriteFailed, c.text());
                                    else
                                        emit self->deviceWriteResult(
                                            id, addr, count, back == words ? Verified : Differs,
                                            QString());
                                });
        };
        if (multiple || count > 1)
            writeRegistersMultiple(id, addr, words, readBack);
        else
            writeRegisters(id, addr, words, readBack);
    }
}
