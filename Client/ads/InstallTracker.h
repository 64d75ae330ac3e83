#pragma once
// The process-wide list of the maker's other games that are installed on the
// device, sent with ad requests as "ia" (their names joined by ","). The list
// of games to look for comes from the "gameList" request and is kept in the
// registry under "ads"."installTracker" with the time it was stored ("ts") and
// how many hours it stays fresh ("ttl"). A tracker made while the stored list
// is missing, unreadable or stale fetches a new one on a thread of its own and
// then posts trackedAppsChanged.
//
// Asking the system which programs are installed tells the maker about the
// player's other software, so the probe is off until the application turns
// it on: without it no list is fetched and "ia" stays empty.

#include <string>

#include "Quillon/source/lang/Event.h"
#include "Quillon/source/lang/Mutex.h"
#include "Quillon/source/lang/Object.h"
#include "Quillon/source/lang/Ptr.h"

namespace lang {
class Thread;
}

namespace util {
class JSON;
}

namespace svc {

class IdentityBase;

namespace ads {

class InstallTracker : public lang::Object
{
public:
    // Posted when a fetched list was stored.
    static lang::event::Event<void()> trackedAppsChanged;

    // Off until set; read when a tracker is made.
    static void setAppProbeEnabled(bool enabled);
    static bool isAppProbeEnabled();

    // Reads the stored list; fetches a new one when it is missing, unreadable or stale.
    explicit InstallTracker(IdentityBase* identity);
    // Waits for a running fetch.
    ~InstallTracker() override;

    std::string getInstalledApps();

private:
    // True when the stored list is fresh.
    bool readStoredList();
    void startFetch(IdentityBase* identity);
    void fetchTrackedApps(const lang::Ptr<IdentityBase>& identity);
    // Throws util::JSON's errors for a missing or malformed entry.
    void readTrackedApps(const util::JSON& record);

    std::string m_installedApps;
    lang::Mutex m_mutex;
    lang::Ptr<lang::Thread> m_thread;
    lang::Ptr<lang::event::Link> m_appsLink;
};

}
}
