/*
 * Builds the form parameters of ad requests from facts measured once, values the game sets and
 * state read anew for each request. The constructor fills m_baseParameters; getRequestParameters
 * copies it under m_mutex and adds what varies. Device facts and the install tracker live in a
 * ProcessState that all configurations share, behind a mutex of its own. Each "cs" text made here
 * passes through customParametersText, which settles the advertising members last.
 */
#include "Client/ads/Config.h"

#include <mutex>

#include "Client/ads/AdParameters.h"
#include "Client/ads/DeviceFunctions.h"
#include "Client/ads/InstallTracker.h"
#include "Client/core/AdvertisingIdentifier.h"
#include "Client/core/DeviceIdentifier.h"
#include "Client/core/Exception.h"
#include "Client/identity/Identity.h"
#include "Platform/AdvertisingId/AdvertisingId.h"
#include "Quillon/source/lang/Clock.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/lang/StringUtil.h"
#include "Quillon/source/pf/DeviceInfo.h"

namespace svc {
namespace ads {

namespace {

const char* const ConfigTag = "Ads/Config";
const char* const AdvertisingIdKey = "advertisingId";
const char* const AdvertisingTrackingKey = "advertisingTracking";

// The process-wide objects of the ads configuration.
struct ProcessState
{
    // Guards the two members below, not the tracker's own state.
    std::mutex mutex;
    StringMap deviceFacts;  // "bundleId" and "ppi", read once
    lang::Ptr<InstallTracker> installTracker;
};

// The state is made on first use and never destroyed, so code that still runs while the process
// exits can lock its mutex.
ProcessState& processState()
{
    static ProcessState* state = new ProcessState();
    return *state;
}

// Returns a counted pointer, which keeps the tracker usable after the lock is gone even if
// resetProcessState runs meanwhile. It is null before the first configuration and after a reset.
lang::Ptr<InstallTracker> installTracker()
{
    std::lock_guard<std::mutex> lock(processState().mutex);
    return processState().installTracker;
}

lang::Ptr<InstallTracker> obtainInstallTracker(Identity* identity)
{
    ProcessState& state = processState();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.installTracker != nullptr)
            return state.installTracker;
    }
    // Made outside the lock: its constructor reads the registry.
    lang::Ptr<InstallTracker> made = new InstallTracker(identity->getIdentityBase());
    std::lock_guard<std::mutex> lock(state.mutex);
    // Another thread may have stored a tracker since the first check, and the one stored first
    // wins. As made is declared before the lock, a surplus tracker is released after the mutex is
    // free.
    if (state.installTracker == nullptr)
        state.installTracker = made;
    return state.installTracker;
}

}

const char* const Config::SdkVersion = "2.4.1";

// A session start of -1 stands for no session yet. The direct-ad counter begins at 1, so the first
// request already sends "1" if no direct ad was counted.
Config::Config(Identity* identity)
    : m_identity(identity), m_screenWidth(0), m_screenHeight(0), m_sessionStart(-1), m_directAdCount(1),
      m_initialized(false)
{
    if (identity == nullptr)
    {
        const char* message = "Identity cannot be null when creating Ads manager";
        lang::log::write(ConfigTag, lang::log::Error, "%s", message);
        throw Exception(message);
    }
    m_screenWidth = getScreenWidthPixels();
    m_screenHeight = getScreenHeightPixels();
    appendFormParam(m_baseParameters, "mn", pf::DeviceInfo().getManufacturer());
    appendFormParam(m_baseParameters, "sw", lang::toString(m_screenWidth));
    appendFormParam(m_baseParameters, "sh", lang::toString(m_screenHeight));
    const std::string networkType = getNetworkType();
    if (!networkType.empty())
        appendFormParam(m_baseParameters, "nt", networkType);
    appendFormParam(m_baseParameters, "sdk", SdkVersion);
    // The list of apps can change during the life of the configuration, and each change rewrites
    // "ia" for later requests.
    m_appsLink = lang::event::listen(InstallTracker::trackedAppsChanged, [this]() {
        const lang::Ptr<InstallTracker> tracker = installTracker();
        if (tracker == nullptr)
            return;
        // Asked for before m_mutex is taken, so the tracker's work does not hold up threads that
        // build requests.
        const std::string apps = tracker->getInstalledApps();
        lang::Mutex::Lock lock(m_mutex);
        setFormParam(m_baseParameters, "ia", apps);
    });
    appendFormParam(m_baseParameters, "ia", obtainInstallTracker(identity)->getInstalledApps());
}

Config::~Config() = default;

void Config::startSession()
{
    lang::Mutex::Lock lock(m_mutex);
    // A monotonic clock keeps "sd" right when the device's date is changed. Another call starts
    // the count again from zero.
    m_sessionStart = lang::getMonotonicMillis();
}

void Config::ensureInitialized()
{
    const StringMap device = getDeviceParameters();
    lang::Mutex::Lock lock(m_mutex);
    if (m_initialized)
        return;
    // insert leaves keys that are already present alone, so the map that comes first wins. Device
    // "ppi" of "326" with custom "ppi" of "1" and "level" of "5" gives "ppi" "326" and "level"
    // "5".
    StringMap merged = device;
    merged.insert(m_customParameters.begin(), m_customParameters.end());
    m_customParameters = merged;
    setFormParam(m_baseParameters, "cs", customParametersText(m_customParameters));
    m_initialized = true;
}

FormParams Config::getRequestParameters(const std::string& placement)
{
    FormParams parameters;
    int64_t sessionStart;
    int32_t directAdCount;
    {
        lang::Mutex::Lock lock(m_mutex);
        parameters = m_baseParameters;
        const auto own = m_placementParameters.find(placement);
        if (own != m_placementParameters.end())
        {
            // The placement's values come first and the shared ones fill the gaps: {a:1} for the
            // placement and {a:2, b:3} shared are sent as {a:1, b:3}. The stored maps are not
            // changed.
            StringMap values = own->second;
            values.insert(m_customParameters.begin(), m_customParameters.end());
            setFormParam(parameters, "cs", customParametersText(values));
        }
        else if (m_initialized || !m_customParameters.empty())
        {
            // The base list already holds a "cs", but its advertising members date from when it
            // was set. Making the text again picks up a change of the player's tracking choice.
            setFormParam(parameters, "cs", customParametersText(m_customParameters));
        }
        // Copied under the lock, so that the device identifier can be read and the rest added
        // after the lock is released.
        sessionStart = m_sessionStart.load();
        directAdCount = m_directAdCount;
    }
    // First, and only while ad tracking allows it.
    FormParams identified;
    appendDeviceIdentifier(identified);
    parameters.insert(parameters.begin(), identified.begin(), identified.end());
    // Whole seconds, with the rest cut off: 12999 ms since the start give "12".
    if (sessionStart != -1)
        appendFormParam(parameters, "sd",
                        lang::toString(static_cast<int32_t>((lang::getMonotonicMillis() - sessionStart) / 1000)));
    // Reading does not advance the counter; only countDirectAd does. After two such calls "3" is
    // sent.
    appendFormParam(parameters, "si", lang::toString(directAdCount));
    return parameters;
}

void Config::countDirectAd()
{
    lang::Mutex::Lock lock(m_mutex);
    ++m_directAdCount;
}

void Config::setCustomParameters(const StringMap& values)
{
    if (values.empty())
        return;
    lang::Mutex::Lock lock(m_mutex);
    // Once initialized, the map starts again from the device parameters, which drops earlier
    // custom values. Setting {a:1} and then {a:2, b:3} keeps a as 1 before that point, but gives a
    // as 2 after it.
    if (m_initialized)
        m_customParameters = getDeviceParameters();
    m_customParameters.insert(values.begin(), values.end());
    setFormParam(m_baseParameters, "cs", customParametersText(m_customParameters));
}

// The new map replaces the placement's earlier one as a whole. It is only stored here; its text is
// made when a request asks for it.
void Config::setPlacementParameters(const std::string& placement, const StringMap& values)
{
    lang::Mutex::Lock lock(m_mutex);
    if (values.empty())
        m_placementParameters.erase(placement);
    else
        m_placementParameters[placement] = values;
}

std::string Config::customParametersText(const StringMap& values) const
{
    // Works on a copy, because the held map may still carry the identifier read when it was built,
    // and that must not be sent after tracking is turned off.
    StringMap sent = values;
    applyAdvertisingParameters(sent);
    return jsonObjectText(sent);
}

StringMap Config::getDeviceParameters()
{
    StringMap parameters;
    {
        ProcessState& state = processState();
        std::lock_guard<std::mutex> lock(state.mutex);
        // "ppi" is stored on every first read, so the map is not empty afterwards even if no
        // bundle identifier was found, and the facts are read just once until a reset.
        if (state.deviceFacts.empty())
        {
            const std::string bundleId = getBundleIdentifier();
            if (!bundleId.empty())
                state.deviceFacts["bundleId"] = bundleId;
            state.deviceFacts["ppi"] = lang::toString(getPixelsPerInch());
        }
        parameters = state.deviceFacts;
    }
    // Applied to the copy and not to the shared facts, so the advertising state is never kept from
    // one call to the next.
    applyAdvertisingParameters(parameters);
    return parameters;
}

void Config::appendDeviceIdentifier(FormParams& parameters)
{
    const std::string deviceId = getTrackableDeviceId();
    if (!deviceId.empty())
        appendFormParam(parameters, "did", deviceId);
}

// Both keys are erased first, so each early return leaves a definite result: neither key without
// the service, only "advertisingTracking" as "false" with tracking off, and neither again if
// tracking is on but the identifier is empty. Otherwise both are set.
void Config::applyAdvertisingParameters(StringMap& values)
{
    values.erase(AdvertisingIdKey);
    values.erase(AdvertisingTrackingKey);
    const advertising::AdvertisingState state = advertising::GetAdvertisingState();
    if (!state.serviceAvailable)
        return;
    if (!state.trackingEnabled)
    {
        values[AdvertisingTrackingKey] = "false";
        return;
    }
    const std::string identifier = getAdvertisingIdentifier();
    if (identifier.empty())
        return;
    values[AdvertisingIdKey] = identifier;
    values[AdvertisingTrackingKey] = "true";
}

void Config::resetProcessState()
{
    lang::Ptr<InstallTracker> tracker;
    {
        ProcessState& state = processState();
        std::lock_guard<std::mutex> lock(state.mutex);
        // This second reference keeps the tracker alive when the member is cleared under the lock.
        tracker = state.installTracker;
        state.installTracker = nullptr;
        state.deviceFacts.clear();
    }
    // Released here, outside the lock: the last release waits for a running fetch.
    tracker = nullptr;
}

}
}
