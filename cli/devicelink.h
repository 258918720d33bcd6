#pragma once

#include "comm/failurecause.h"
#include "exitcode.h"
#include "linksettings.h"

#include <QString>
#include <QVector>

#include <memory>

class BlockingSession;
class LineStatistics;
class WriteJournal;

// One device on a line or host, reached synchronously through a device session in
// client use, as the window reaches its device: the same engine, pacing and read-back.
// After a failed request the session opens the line again for the next one, so a scan
// can go on after a failure. A scan's serial line stays open after plain silence
// (setKeepOpenAfterSilence). This class puts the session's failures in the command
// line's words and exit codes.
class DeviceLink
{
public:
    explicit DeviceLink(const LinkSettings &settings);
    ~DeviceLink();
    DeviceLink(const DeviceLink &) = delete;
    DeviceLink &operator=(const DeviceLink &) = delete;

    const LinkSettings &settings() const { return m_settings; }
    void setDeviceId(int id) { m_settings.id = id; }
    int deviceId() const { return m_settings.id; }
    // The outcome of every request the links of this process sent, whatever command or
    // batch job sent it.
    static std::shared_ptr<LineStatistics> statistics();

    // Response timeout of the following requests.
    void setTimeoutMs(int ms);
    // After a request that met plain silence the line stays open for the next one,
    // where the transport allows it (a serial line).
    void setKeepOpenAfterSilence(bool on);

    // The write history (see LinkSettings); takes effect at once and at every open().
    // With a journal, the session reads the device's identity before the first write
    // of a connection, so that its records name the product.
    void setJournal(WriteJournal *journal);
    void setWritePath(const QString &path);
    QString writePath() const { return m_settings.writePath; }
    void refuseWrites(const QString &reason);
    // A write this program refused itself before sending (the register table's
    // limits), for the record.
    void recordRefusal(int addr, const QVector<quint16> &words, const QString &reason);

    // Opens the line or connects to the host; false with failure() set.
    bool open();
    void close();

    // Any number of registers; split into requests the protocol allows.
    bool read(int addr, int count, QVector<quint16> *words);
    // One word with the single-register write unless multiple is set, more with
    // write-multiple requests.
    bool write(int addr, const QVector<quint16> &words, bool multiple = false);

    // Why the last operation failed, in plain words, and the exit code it calls for.
    QString failure() const { return m_failure; }
    ExitCode failureCode() const { return m_failureCode; }
    // The exception code of the last failure, 0 when it was not an exception reply.
    int exceptionCode() const { return m_exception; }
    // The last failure as the connection reported it; it names the request when one
    // was sent, and no request when the line could not even be opened.
    FailureCause failureCause() const { return m_cause; }

private:
    void makeSession();
    bool ensureOpen();
    bool openFailed();
    bool fail(int addr, int count, bool writing);
    bool refuseRange(int addr, int function);
    void reportNotices();

    LinkSettings m_settings;
    std::unique_ptr<BlockingSession> m_session;
    QString m_failure;
    ExitCode m_failureCode = ExitSuccess;
    int m_exception = 0;
    FailureCause m_cause;
    bool m_keepOpenAfterSilence = false;
};
