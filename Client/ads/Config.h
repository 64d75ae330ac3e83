#pragma once
// What the ads module sends about the device, the app and the session with
// every ad request: the base parameters made when the ads service starts
// ("did", "mn", "sw", "sh", "nt", "sdk", "ia", and "cs" once set), the custom
// values the game sets for all placements or one (sent as JSON in "cs"), the
// seconds since the session start ("sd") and the direct-ad counter ("si").
//
// The device parameters that go into "cs" ("advertisingId",
// "advertisingTracking", "bundleId", "ppi") are the device's own: a custom or
// tracking value of one of these keys never replaces them. The advertising
// identifier is read again for every request and goes only while the player
// allows ad tracking; otherwise "advertisingTracking" says "false". The device
// identifier ("did") is left out while ad tracking is off, read anew for each
// request too.
//
// The first configuration starts the process-wide install tracker, whose list
// of installed sibling games is sent as "ia". Any thread; one mutex guards the
// lists and maps.

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "Client/core/FormParams.h"
#include "Quillon/source/lang/EventLink.h"
#include "Quillon/source/lang/Mutex.h"
#include "Quillon/source/lang/Ptr.h"

namespace svc {

class Identity;

namespace ads {

using StringMap = std::map<std::string, std::string>;

class Config
{
public:
    static const char* const SdkVersion;  // "2.4.1"

    // Throws svc::Exception "Identity cannot be null when creating Ads manager".
    explicit Config(Identity* identity);
    ~Config();
    Config(const Config&) = delete;
    Config& operator=(const Config&) = delete;

    Identity* getIdentity() const { return m_identity; }
    // Pixels, as measured at construction.
    int getScreenWidth() const { return m_screenWidth; }
    int getScreenHeight() const { return m_screenHeight; }

    void startSession();
    bool hasSession() const { return m_sessionStart.load() != -1; }
    // First call only: the custom values take the device parameters (which win
    // over custom values of the same key) and "cs" is set.
    void ensureInitialized();
    // The base parameters, with the placement's own "cs" when it has custom
    // values, then "sd" (once the session started) and "si".
    FormParams getRequestParameters(const std::string& placement);
    void countDirectAd();
    // Before the first request successive calls add keys not yet present;
    // after it each call replaces the earlier custom values. An empty map
    // changes nothing.
    void setCustomParameters(const StringMap& values);
    // An empty map returns the placement to the shared "cs".
    void setPlacementParameters(const std::string& placement, const StringMap& values);

    // The device parameters as they stand now.
    static StringMap getDeviceParameters();
    // Sets the advertising members as the device allows them now: the two keys
    // are the device's alone, so any other value of them is dropped.
    static void applyAdvertisingParameters(StringMap& values);
    // Adds "did" while ad tracking allows it (read now).
    static void appendDeviceIdentifier(FormParams& parameters);

    // Forgets the process-wide install tracker (waiting for its fetch) and the
    // device facts read once, as a new process starts without them.
    static void resetProcessState();

private:
    // The custom values with the advertising members as they stand now; under m_mutex.
    std::string customParametersText(const StringMap& values) const;

    Identity* m_identity;
    int m_screenWidth;
    int m_screenHeight;
    std::atomic<int64_t> m_sessionStart;
    int32_t m_directAdCount;
    FormParams m_baseParameters;
    StringMap m_customParameters;
    std::map<std::string, StringMap> m_placementParameters;
    bool m_initialized;
    lang::Ptr<lang::event::Link> m_appsLink;
    lang::Mutex m_mutex;
};

}
}
