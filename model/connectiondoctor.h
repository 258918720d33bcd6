#pragma once

#include "deviceidlist.h"
#include "doctorprobe.h"
#include "doctorstep.h"
#include "doctortarget.h"
#include "doctorverdict.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

// Finds out why a connection does not work, or which settings do: for a serial port it
// checks, in order, that the port exists and opens, which other programs hold it, a USB
// adapter's latency timer, the adapter's echo, whether anything arrives at the settings
// given and then at the other rates and formats the device supports, and which ids
// answer; for a host, whether it accepts the connection and whether a device or only a
// gateway answers. It stops at the first finding that explains a failure. It only
// reads: every question to a device is a single-register read. Runs in the caller's
// thread; steps are announced as they finish.
class ConnectionDoctor : public QObject
{
    Q_OBJECT

public:
    explicit ConnectionDoctor(const DoctorTarget &target, QObject *parent = nullptr);

    // Ids that the search and the id check probe (1..247 unless set).
    void setIdRange(int first, int last);
    int firstId() const { return m_firstId; }
    int lastId() const { return m_lastId; }
    // Roots of the system trees the port checks read (tests give fake ones).
    void setProcRoot(const QString &root) { m_procRoot = root; }
    void setSysfsRoot(const QString &root) { m_sysfsRoot = root; }

    DoctorVerdict run();
    // Stops a run at its next question; safe from any thread.
    void cancel() { m_cancel = true; }
    const QList<DoctorStep> &steps() const { return m_steps; }

    // The serial settings to try, the given ones first, then the device's default, then
    // the rates next to the given one before those further away, each format in turn.
    static QList<RTUConnectParam> searchOrder(const RTUConnectParam &given);
    // Time this many tenths of a character take on the line, in ms (rounded up).
    static int wireMs(const RTUConnectParam &line, int tenthChars);
    // Time a single-register read request and its reply take on the line, in ms.
    static int exchangeMs(const RTUConnectParam &line);

signals:
    void stepFinished(const DoctorStep &step);
    // A long search's headway: questions asked, questions planned, what is asked now.
    void progress(int done, int total, const QString &what);

private:
    void addStep(DoctorStep::Check check, DoctorStep::Status status, const QString &title,
                 const QString &summary, const QStringList &evidence = {});
    void conclude(DoctorVerdict::Fault fault, const QString &summary,
                  const QStringList &evidence = {});
    bool cancelled();

    // Serial line.
    bool checkPort();
    bool checkUsers();
    void checkLatency();
    bool checkEcho();
    bool searchLine();
    bool searchAllIds(const QList<RTUConnectParam> &order, bool *bytes,
                      QStringList *evidence);
    QString describe(const DoctorProbe::Result &r, int id) const;
    static QString answerCount(int count);
    void checkIds();
    DoctorProbe::Result askLine(const RTUConnectParam &line, int id, int timeoutMs);
    // A device's time to answer beyond the line's: from the end of the request (the
    // wait for its end included) to the start of the reply.
    static int reactionMs(const DoctorProbe::Result &r, const RTUConnectParam &line);
    int quickTimeoutMs(const RTUConnectParam &line) const;
    int tightTimeoutMs(const RTUConnectParam &line) const;

    // Host.
    bool checkHost();
    void scanHost();

    DoctorTarget m_target;
    int m_firstId = DeviceIdList::FirstId;
    int m_lastId = DeviceIdList::LastId;
    QString m_procRoot = QStringLiteral("/proc");
    QString m_sysfsRoot = QStringLiteral("/sys");
    std::atomic<bool> m_cancel{false};

    QList<DoctorStep> m_steps;
    DoctorVerdict m_verdict;
    bool m_echo = false;
    int m_latencyMs = 0;
    int m_reactionMs = -1; // the found device's time to answer beyond the line's
    DoctorTarget m_found;  // the settings that reached a device
    QList<int> m_knownIds; // ids that answered before the id check
    QList<int> m_askedSilent; // ids the search found silent at the settings found
    int m_hostRoundTripMs = -1;
    std::unique_ptr<DoctorProbe> m_line; // the transport of the setting asked last
};
