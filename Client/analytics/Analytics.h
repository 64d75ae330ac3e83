#pragma once
// The analytics service. It numbers play sessions (the number survives
// restarts; a new session starts when the application returns after at least
// ten seconds in the background), captures every analytics event that any
// part of the program logs while the application is in the foreground, and
// uploads them in batches to the "collector" service, keeping what is not
// yet sent in an encrypted local file.
//
// Logging is fire-and-forget from any thread; an event logged while no
// service exists, or while the application is in the background, is dropped.
// The service itself is made, destroyed and told of the application's
// life-cycle on the thread that pumps the client's event queue.

#include <map>
#include <string>

namespace svc {

class Identity;

class Analytics
{
public:
    class Impl;

    // Throws svc::Exception for a null identity, which must outlive the service.
    explicit Analytics(Identity* identity);
    // The queued events stay in the event file.
    virtual ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    static void log(const std::string& name, const std::map<std::string, std::string>& parameters);
    static void log(const std::string& name);

private:
    Impl* m_impl;
};

}
