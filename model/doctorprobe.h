#pragma once

#include "doctortarget.h"

#include "comm/failurecause.h"

#include <QString>

#include <memory>

class BlockingSession;

// One read-only question to a device: a single-register read of a register every device
// has, through a device session in client use for the settings, and what came back
// classified for the connection doctor.
class DoctorProbe
{
public:
    enum Outcome {
        Answered,    // a valid reply
        Exception,   // a valid exception reply; code holds it
        Silence,     // nothing arrived
        Bytes,       // bytes, but no valid reply (garbled, bad CRC, late, wrong device)
        Echo,        // the request's own bytes came back
        EchoDiffers, // a copy of the request came back damaged
        LinkFailed,  // the port or host could not be opened or was lost
    };
    struct Result
    {
        Outcome outcome = Silence;
        int code = 0;      // exception code, or bytes received
        int elapsedMs = 0; // from the request to the answer or the failure
        QString reason;    // the library's own words for a failure
        int systemError = 0;
    };

    explicit DoctorProbe(const DoctorTarget &settings);
    ~DoctorProbe();
    DoctorProbe(const DoctorProbe &) = delete;
    DoctorProbe &operator=(const DoctorProbe &) = delete;

    // Opens the port or connects; a failure comes back as LinkFailed.
    Result open(int timeoutMs);
    // One question; asked a second time when bytes without a valid reply follow a
    // silent question (they may be that question's late answer), and then the second
    // answer counts.
    Result ask(int id, int timeoutMs);
    const DoctorTarget &settings() const { return m_settings; }

    // The register every device answers for.
    static int probeAddress();

private:
    Result askOnce(int id, int timeoutMs);
    Result linkFailure(const FailureCause &cause) const;

    DoctorTarget m_settings;
    std::unique_ptr<BlockingSession> m_session;
    bool m_afterSilence = false; // the last question met silence
};
