/*
 * Turns possibly null C strings into links and passes them to the system's URL opener, telling it
 * at each call whether a window system is there. Opened URLs come the other way:
 * ApplicationOpenURL hands them to one process-wide hook, which SetCloudOpenUrlHook replaces.
 */
#include "Classes/Plugins/AppLinks.h"

#include <atomic>
#include <cctype>
#include <cstdlib>

#include "Classes/Plugins/PluginSupport.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/URLOpener.h"

namespace
{
// Atomic, so the hook may be set on one thread and read on another.
std::atomic<CloudOpenUrlHook> g_CloudOpenUrlHook{nullptr};

std::string EscapeIdentifier(const std::string& identifier)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (char ch : identifier)
    {
        // The unsigned value keeps isalnum defined and the index below from being negative for
        // bytes above 127. Each byte is escaped by itself: a space (0x20) becomes "%20".
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '.' || c == '_' || c == '-')
            escaped += ch;
        else
        {
            escaped += '%';
            escaped += kHex[c >> 4];
            escaped += kHex[c & 15];
        }
    }
    return escaped;
}

bool Open(const std::string& url) { return uikit::URLOpener::Open(url, pluginsupport::HasWindowSystem()); }
}  // namespace

std::string AppStorePageURL(const std::string& applicationId, const std::string& systemVersion)
{
    const std::string host = pluginsupport::SettingText("Zelvo_StoreHost", "");
    const std::string id = EscapeIdentifier(applicationId);
    // atof reads the leading number: "7.1.2" counts as 7.1, and a text without a number counts as
    // 0 and takes the older path.
    if (std::atof(systemVersion.c_str()) >= 7.0)
        return "itms-apps://" + host + "/app/id" + id;
    return "itms-apps://" + host + "/WebObjects/MZStore.woa/wa/viewSoftware?id=" + id;
}

bool OpenAppStorePage(const char* applicationId)
{
    return Open(AppStorePageURL(pluginsupport::Text(applicationId), uikit::GetDeviceProfile().systemVersion));
}

bool CanOpenApp(const char* scheme, const char* variant)
{
    std::string url = pluginsupport::Text(scheme);
    const std::string suffix = pluginsupport::Text(variant);
    if (!suffix.empty())
        url += "-" + suffix;
    return uikit::URLOpener::CanOpen(url + "://open", pluginsupport::HasWindowSystem());
}

bool OpenApp(const char* scheme) { return Open(pluginsupport::Text(scheme) + "://open"); }

bool OpenURLInSystem(const std::string& url) { return Open(url); }

void SetCloudOpenUrlHook(CloudOpenUrlHook hook) { g_CloudOpenUrlHook.store(hook); }

bool ApplicationOpenURL(const char* url, const char* sourceApplication)
{
    // Loaded once, so the pointer tested is the one called even when the hook is replaced
    // meanwhile.
    const CloudOpenUrlHook hook = g_CloudOpenUrlHook.load();
    if (hook == nullptr)
        return false;
    hook(pluginsupport::Text(url), pluginsupport::Text(sourceApplication));
    return true;
}
