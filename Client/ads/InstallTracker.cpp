/*
 * Works out which listed programs the device can open and keeps their names as one string. The
 * constructor reads the list stored in the registry and, unless that is fresh, starts a thread
 * that fetches, stores and reads a new one. Both ways end in readTrackedApps(), which replaces the
 * string under the mutex. The registry is reached through storedRecord() while a RegistryAccessor
 * is held.
 */
#include "Client/ads/InstallTracker.h"

#include <atomic>

#include "Client/ads/AdsRequest.h"
#include "Client/ads/Config.h"
#include "Client/core/Body.h"
#include "Client/core/HttpClientScope.h"
#include "Client/core/IdentityBase.h"
#include "Quillon/source/lang/Clock.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/lang/StringUtil.h"
#include "Quillon/source/lang/Thread.h"
#include "Quillon/source/pf/Launcher.h"
#include "Quillon/source/util/JSON.h"
#include "Quillon/source/util/RegistryAccessor.h"

namespace svc {
namespace ads {

namespace {

const char* const TrackerTag = "Ads/InstallTracker";
std::atomic<bool> g_appProbeEnabled(false);

int64_t nowSeconds()
{
    return lang::getWallClockMillis() / 1000;
}

// The tracked-apps record of the registry, made when missing.
util::JSON& storedRecord()
{
    return util::RegistryAccessor::getRegistry()["ads"]["installTracker"];
}

}

lang::event::Event<void()> InstallTracker::trackedAppsChanged;

void InstallTracker::setAppProbeEnabled(bool enabled)
{
    g_appProbeEnabled = enabled;
}

bool InstallTracker::isAppProbeEnabled()
{
    return g_appProbeEnabled.load();
}

InstallTracker::InstallTracker(IdentityBase* identity)
{
    // With the probe off, not even a stored list is read, so the string stays empty.
    if (!isAppProbeEnabled() || identity == nullptr)
        return;
    if (readStoredList())
        return;
    startFetch(identity);
}

InstallTracker::~InstallTracker()
{
    // The listener goes first, because its callback writes m_thread, which is released next.
    m_appsLink = nullptr;
    // Released before the members the fetch uses: the release waits for its end.
    m_thread = nullptr;
}

std::string InstallTracker::getInstalledApps()
{
    lang::Mutex::Lock lock(m_mutex);
    return m_installedApps;
}

bool InstallTracker::readStoredList()
{
    try
    {
        util::JSON record;
        {
            util::RegistryAccessor registry;
            // Copied so that the accessor is gone before the programs are probed.
            record = storedRecord();
        }
        if (!record.hasKey("ts"))
            return false;
        // Read before the age is checked: a stale list still supplies names while the new one is
        // being fetched.
        readTrackedApps(record);
        const int64_t storedAt = record.getLong("ts");
        const int64_t hours = record.getInt("ttl");
        // Stored at 1000 with a ttl of 2, the list is fresh up to 8199 and stale from 8200, as
        // 1000 + 2 * 3600 = 8200. A ttl of 0 makes it stale at once.
        return nowSeconds() < storedAt + hours * 3600;
    }
    catch (const std::exception& e)
    {
        lang::log::write(TrackerTag, lang::log::Warning, "Failed to read tracked apps: %s", e.what());
    }
    return false;
}

void InstallTracker::startFetch(IdentityBase* identity)
{
    try
    {
        // Listening starts before the thread does, so its event cannot be missed. The callback
        // drops the thread once the list is in.
        m_appsLink = lang::event::listen(trackedAppsChanged, [this]() { m_thread = nullptr; });
        // The thread holds its own reference to the identity, which may go before the tracker.
        const lang::Ptr<IdentityBase> held(identity);
        m_thread = new lang::Thread(lang::Functor([this, held]() { fetchTrackedApps(held); }), true);
    }
    catch (const std::exception& e)
    {
        lang::log::write(TrackerTag, lang::log::Warning, "Failed to spawn a thread: %s", e.what());
    }
}

void InstallTracker::fetchTrackedApps(const lang::Ptr<IdentityBase>& identity)
{
    try
    {
        AdsRequest request("gameList");
        FormParams fields;
        Config::appendDeviceIdentifier(fields);
        request.setBody(FormDataBody(fields));
        const net::HttpResponse response =
            HttpClientScope().sendRequest(*identity, request, IdentityBase::DeviceTokenFallback, false);
        util::JSON record;
        record.parse(response.body);
        // The answer is stamped with this device's clock, the same one readStoredList() compares
        // with.
        record["ts"] = nowSeconds();
        {
            util::RegistryAccessor registry;
            storedRecord() = record;
        }
        readTrackedApps(record);
        // Posted last, so that a listener finds the new names in getInstalledApps(). A failure
        // before this point posts nothing.
        lang::event::post(trackedAppsChanged);
    }
    catch (const std::exception& e)
    {
        lang::log::write(TrackerTag, lang::log::Warning, "Failed to fetch tracked apps: %s", e.what());
    }
}

void InstallTracker::readTrackedApps(const util::JSON& record)
{
    const int32_t count = record.getInt("gameCount");
    std::string installed;
    pf::Launcher launcher;
    // Entries are named by index: a gameCount of 2 reads "game_0" and "game_1". If both can be
    // opened the result is "A,B", if only the second, "B". A count of 0 leaves the result empty.
    for (int32_t i = 0; i < count; ++i)
    {
        const util::JSON& entry = record.at("game_" + lang::toString(i));
        const std::string& name = entry.getString("name");
        const std::string& scheme = entry.getString("scheme");
        if (launcher.canOpenProgram(scheme, ""))
        {
            if (!installed.empty())
                installed += ",";
            installed += name;
        }
    }
    // Locked only for the swap, since the probing may run on the fetch thread while
    // getInstalledApps() is called. An entry that throws never gets here, so the earlier string
    // stays.
    lang::Mutex::Lock lock(m_mutex);
    m_installedApps = installed;
}

}
}
