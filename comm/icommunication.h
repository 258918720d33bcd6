#pragma once

#include <QByteArray>

#include "corvane_global.h"

#include <QMetaType>

#include <memory>
#include <utility>

class ConnectParam;
class FailureCause;
class LineStatistics;

// The transport contract: a Modbus master for holding registers. The register
// operations return -1 on failure (leaving an Error behind) and otherwise what the
// protocol layer returned; a request to device id 0 (broadcast) always returns 0.
class CORVANE_EXPORT ICommunication
{
public:
    enum CommunicationType {
        ModbusRTUType = 1,
        ModbusTCPType = 2,
        ModbusROTType = 3,
    };

    enum State {
        NoContextState = 0,
        UnconnectedState = 1,
        ConnectingState = 2,
        ConnectedState = 3,
        ClosingState = 4,
    };

    enum Error {
        NoError = 0,
        ReadError = 1,
        WriteError = 2,
        ReadAndWriteError = 3,
        ConnectionError = 4,
        ConfigurationError = 5,
        TimeoutError = 6,
        ProtocolError = 7,
        ReplyAbortedError = 8,
        UnknownError = 9,
        NoContextError = 10,
    };

    ICommunication() = default;
    ICommunication(const ICommunication &) = default;
    ICommunication &operator=(const ICommunication &) = default;
    virtual ~ICommunication();

    virtual CommunicationType communicationType() const = 0;
    virtual bool connectDevice() = 0;
    virtual void disconnectDevice() = 0;
    virtual int read(int id, int addr, int num, unsigned short *dest) = 0;
    virtual int write(int id, int addr, int num, const unsigned short *src) = 0;
    virtual int write(int id, int addr, int value) = 0;
    virtual int writeAndRead(int id, int addr, int num, const unsigned short *src, int readAddr,
                             int readNum, unsigned short *dest) = 0;
    virtual ConnectParam *connectParam() = 0;
    // Why the last connect or request failed, with the request it belongs to; a
    // transport that keeps no more than its Error gives just that.
    virtual FailureCause failureCause() const;
    // The bytes of the last request's reply as they came off the wire, complete or
    // not; empty for transports whose protocol library does not show them.
    virtual QByteArray lastReply() const { return QByteArray(); }
    // Things the user should know once that are not failures, as bits of Notice;
    // returns those that came up since the last call and forgets them.
    enum Notice { NoNotice = 0, EchoRemovedNotice = 1 };
    virtual int takeNotices() { return NoNotice; }
    // A response timeout for the requests that follow, in place of the one the
    // settings give (a scan probes with a short one); 0 goes back to the settings.
    virtual void setResponseTimeoutOverride(int ms) { (void)ms; }
    // The pause a caller keeps between two requests on this link, and after opening it,
    // when the link itself sets them; -1 leaves them to the caller.
    virtual int requestGapUs() const { return -1; }
    virtual int settleAfterConnectMs() const { return -1; }
    // For a run of probes (a scan): after a request that met plain silence, nothing at
    // all on the line, the transport stays connected for the next one instead of
    // closing. A transport that cannot rule out a late reply reaching the next request
    // closes as after any failure.
    virtual void setKeepOpenAfterSilence(bool on) { (void)on; }
    // The next request is sent once whatever the retries: it triggers an action that
    // must not happen twice.
    virtual void sendNextOnce() {}

    // Where the transport counts its requests and their outcomes; none by default.
    // Shared, so that the counts outlive a transport that is replaced or reopened.
    void setLineStatistics(std::shared_ptr<LineStatistics> statistics)
    {
        m_statistics = std::move(statistics);
    }
    const std::shared_ptr<LineStatistics> &lineStatistics() const { return m_statistics; }

    State state() const { return m_state; }
    Error error() const { return m_error; }

protected:
    virtual bool connect(ConnectParam *param) = 0;
    void setState(State state) { m_state = state; }
    void setError(Error error) { m_error = error; }

private:
    State m_state = UnconnectedState;
    Error m_error = NoError;
    std::shared_ptr<LineStatistics> m_statistics;
};

Q_DECLARE_METATYPE(ICommunication::CommunicationType)
Q_DECLARE_METATYPE(ICommunication::State)
Q_DECLARE_METATYPE(ICommunication::Error)
