#pragma once

#include "simbootloader.h"
#include "simconfig.h"
#include "streamsession.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QTimer>

class QTcpServer;
class SerialLine;
class SimBus;
class SimRequestLog;

// The simulator's I/O: listeners and serial line, the time base that steps the
// devices, request logging and the faults. Lives in one thread; start() and
// shutdown() run there.
class SimServer : public QObject
{
    Q_OBJECT

public:
    struct Reply
    {
        bool answer = false;
        QByteArray pdu;
        int delayMs = 0;
        bool badCrc = false;
    };

    SimServer(const SimConfig &config, SimBus *bus, SimRequestLog *log,
              QObject *parent = nullptr);
    ~SimServer() override;

    // Opens the configured transports; false with error when one cannot be opened.
    Q_INVOKABLE bool start(QString *error);
    Q_INVOKABLE void shutdown();

    quint16 tcpPort() const { return m_tcpPort; }
    quint16 rotPort() const { return m_rotPort; }
    // One entry per open transport, e.g. "tcp 127.0.0.1:1502" or "rtu /tmp/ttyA".
    QStringList listening() const { return m_listening; }

    void setFaults(const SimFaultList &faults);
    SimFaultList faults() const;

    // Decodes, logs and executes one request and says what to send back.
    Reply process(const QString &transport, int unitId, const QByteArray &pdu, bool rtu);
    // Requests after which a stream is closed; 0 for never.
    int dropAfter() const;

private:
    // A listener for one framing; an RTU-over-TCP listener is the same call with
    // StreamSession::Rtu.
    bool listenTcp(const QString &host, int port, StreamSession::Framing framing,
                   const QString &transport, QString *error);
    void tick();
    // Boot loader: entered after a software restart written to ids (0: every device),
    // started a moment later so the write's reply goes out first.
    void enterBootLoader(int id);
    void startBootLoader();
    void bootLoaderFinished(SimBootLoader::Result result, const QString &fileName,
                           const QByteArray &data);

    SimConfig m_config;
    SimBus *m_bus;
    SimRequestLog *m_log;
    QList<QTcpServer *> m_listeners;
    SerialLine *m_serial = nullptr;
    SimBootLoader *m_bootLoader = nullptr;
    enum BootState { BootOff, BootPending, BootActive };
    BootState m_bootState = BootOff;
    QList<int> m_bootIds;
    QTimer m_tick;
    QElapsedTimer m_clock;
    qint64 m_lastTick = 0;
    quint16 m_tcpPort = 0;
    quint16 m_rotPort = 0;
    QStringList m_listening;

    mutable QMutex m_faultMutex;
    SimFaultList m_faults;
    qint64 m_requestCount = 0;
    qint64 m_rtuReplyCount = 0;
};
