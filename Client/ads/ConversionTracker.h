#pragma once
// Reports the installation to the "ads" service once: the first session of
// the ads service on a device sends one "track/download" request with the
// device identifier and the device parameters on a thread of its own; once
// the server accepted it, "ads"."conversionTracked" in the registry keeps
// every later start from sending it again (its presence counts, whatever its
// value). A failed report is sent again at the next track.
//
// Process-wide state without instances; track and forget are called on the
// thread that pumps the event queue, where the report's completion runs.

#include <cstdint>

namespace svc {

class Identity;
class IdentityBase;

namespace ads {

class ConversionTracker
{
public:
    enum ConversionState : int32_t
    {
        NotReported = 0,
        Reporting = 1,
        Reported = 2,
    };

    // Returns at once. Throws svc::Exception "Identity parameter cannot be
    // null" for a null identity while no report is done or under way.
    static void track(Identity* identity);
    // The report itself, on the report thread; the state it reached.
    static ConversionState sendConversionEvent(IdentityBase& identity);

    static ConversionState getState();
    // Waits for a running report and forgets the state, as a new process
    // starts without it; a completion still queued then changes nothing.
    static void forget();
    // Waits for a running report; the state it reaches stays. Its completion, posted to the
    // event queue, may still be waiting there.
    static void finishReport();
};

}
}
