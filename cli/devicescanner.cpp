#include "devicescanner.h"

#include "devicelink.h"
#include "finderdevicelink.h"
#include "model/devicefinder.h"
#include "model/registermap.h"

#include <algorithm>

DeviceScanner::DeviceScanner(const LinkSettings &base, int firstId, int lastId)
    : m_base(base), m_firstId(firstId), m_lastId(lastId),
      m_probeTimeoutMs(defaultProbeTimeoutMs(base))
{
}

void DeviceScanner::setProgressHandler(
    std::function<void(int, int, const LinkSettings &)> handler)
{
    m_progress = std::move(handler);
}

bool DeviceScanner::isGatewayException(int code)
{
    return DeviceFinder::isGatewayException(code);
}

int DeviceScanner::defaultProbeTimeoutMs(const LinkSettings &line)
{
    return DeviceFinder::defaultProbeTimeoutMs(line.kind == LinkSettings::Rtu, line.baudRate,
                                               line.device);
}

QList<LinkSettings> DeviceScanner::lineSettings() const
{
    if (!m_allLineSettings || m_base.kind != LinkSettings::Rtu)
        return {m_base};
    QList<LinkSettings> out;
    for (int baudCode = 0; RegisterMap::baudRateOfCode(baudCode) > 0; ++baudCode) {
        char parity = 'N';
        int stopBits = 1;
        for (int format = 0; RegisterMap::dataFormatOfCode(format, &parity, &stopBits);
             ++format) {
            LinkSettings s = m_base;
            s.baudRate = RegisterMap::baudRateOfCode(baudCode);
            s.parity = parity;
            s.stopBits = stopBits;
            s.dataBits = 8; // the device's formats all carry eight data bits
            out << s;
        }
    }
    return out;
}

bool DeviceScanner::run(QList<Hit> *hits)
{
    hits->clear();
    m_gatewayIds.clear();
    const QList<LinkSettings> lines = lineSettings();
    const int perLine = m_lastId - m_firstId + 1;
    const int total = int(lines.size()) * perLine;

    // An id is unique on a bus: once found, it is not probed at other line settings.
    QList<int> found;
    for (int lineIndex = 0; lineIndex < lines.size(); ++lineIndex) {
        const LinkSettings &line = lines.at(lineIndex);
        DeviceLink link(line);
        FinderDeviceLink finderLink(&link);
        DeviceFinder finder(&finderLink);
        QList<int> ids;
        for (int id = m_firstId; id <= m_lastId; ++id)
            if (!found.contains(id))
                ids << id;
        finder.setIds(ids);
        finder.setProbeTimeoutMs(m_base.kind == LinkSettings::Rtu && m_allLineSettings
                                         && !m_base.timeoutGiven
                                     ? defaultProbeTimeoutMs(line)
                                     : m_probeTimeoutMs);
        finder.setDetailsTimeoutMs(m_base.timeoutMs);
        if (m_progress) {
            // Ids found at an earlier setting count as done without a question.
            const int before = lineIndex * perLine;
            finder.setProgressHandler([this, before, total, line](int, int, int id) {
                m_progress(before + id - m_firstId + 1, total, line);
            });
        }
        QList<DeviceFinder::Hit> lineHits;
        if (!finder.run(&lineHits)) {
            m_failure = link.failure();
            m_failureCode = link.failureCode();
            return false;
        }
        for (int id : finder.gatewayIds())
            if (!m_gatewayIds.contains(id))
                m_gatewayIds << id;
        for (const DeviceFinder::Hit &h : std::as_const(lineHits)) {
            Hit hit;
            hit.id = h.id;
            hit.line = line;
            hit.error = h.error;
            hit.model = h.model();
            hit.productId = h.productId();
            hit.driverVersion = h.driverVersion();
            hits->append(hit);
            found << h.id;
        }
    }
    return true;
}
