#include "sessiondevice.h"

#include "comm/rtuconnectparam.h"
#include "comm/tcpconnectparam.h"

SessionSettings tcpSessionSettings(int port, int timeoutMs)
{
    TCPConnectParam p;
    p.ip = QStringLiteral("127.0.0.1");
    p.port = port;
    p.timeout = timeoutMs;
    SessionSettings s;
    s.link = SessionSettings::Tcp;
    s.param = QVariant::fromValue(p);
    return s;
}

SessionSettings rtuSessionSettings(const QString &port, int baud)
{
    RTUConnectParam p;
    p.portName = port;
    p.baudRate = baud;
    SessionSettings s;
    s.link = SessionSettings::Rtu;
    s.param = QVariant::fromValue(p);
    return s;
}

bool SessionDevice::start(const QString &link, const QStringList &simArgs)
{
    sim = std::make_unique<SimProcess>(QStringLiteral(TARVIK_SIM_PROGRAM));
    if (link == QLatin1String("rtu9600")) {
        line = std::make_unique<LineEmulator>();
        if (!line->start({"--baud", "9600"}))
            return false;
        settings = rtuSessionSettings(line->masterPath(), 9600);
        return sim->start(QStringList{"--rtu", line->devicePath(), "--baud", "9600"}
                          + simArgs);
    }
    if (!sim->start(QStringList{"--tcp", QStringLiteral("127.0.0.1:%1").arg(tcpPort)}
                    + simArgs))
        return false;
    tcpPort = sim->port(QStringLiteral("tcp"));
    settings = tcpSessionSettings(tcpPort);
    return tcpPort > 0;
}
