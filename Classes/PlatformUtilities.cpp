/*
 * Turns answers from the uikit layer, the kernel's network tables and the C++ runtime into the
 * plain numbers, strings and flags the engine uses. The bundle path, language and storyboard name
 * are kept in file-level globals after the first request, so later changes at the source go
 * unseen; only the language has a reset. Reachability is a chain: route table text gives interface
 * names, these mark the entries from getifaddrs, and a pure function judges the list. The parsing
 * and judging steps take their input as arguments, so they can run on made-up data.
 */
#include "Classes/PlatformUtilities.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <optional>
#include <sstream>
#include <typeinfo>

#include "Classes/VersionCompare.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/ApplicationFolders.h"
#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/UserDefaults.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Files/FileUtilities.h"

namespace PlatformUtilities
{
namespace
{
// One past the table's highest number, 39, so it cannot collide with a known language.
constexpr int kUnknownLanguage = 40;

std::optional<std::string> g_BundlePath;
// -1 means not looked up yet; 40 is a finished lookup that found nothing and is cached like any
// other.
int g_SystemLanguage = -1;
std::optional<std::string> g_LaunchStoryboard;
// Kept apart from the name so that a missing name is remembered too and not looked up again.
bool g_LaunchStoryboardRead = false;
std::terminate_handler g_PreviousTerminate = nullptr;
bool g_IdleTimerDisabledWithoutApplication = false;

struct LanguageCode
{
    const char* code;
    int language;
};

// Several codes may share a number: "iw" and "in" are the older codes for "he" and "id", and "hr"
// and "sr" both give 31. Codes must be two characters long, as the lookup compares exactly two.
constexpr LanguageCode kLanguages[] = {
    {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"zh", 6},  {"hr", 31}, {"cs", 7},
    {"da", 8},  {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15}, {"el", 16},
    {"he", 17}, {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20}, {"it", 21}, {"ja", 22}, {"ko", 23},
    {"lv", 24}, {"lt", 25}, {"no", 26}, {"nb", 26}, {"pl", 27}, {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sr", 31},
    {"sk", 32}, {"sl", 33}, {"es", 34}, {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
};

// The whole file, or empty when it cannot be read.
std::string ReadWholeTextFile(const char* path)
{
    std::ifstream file(path);
    if (!file)
        return {};
    std::ostringstream text;
    // Copied to the end of the stream without asking for a size, since files under /proc report a
    // size of zero.
    text << file.rdbuf();
    return text.str();
}

// Runs as the terminate handler. Rethrowing is the way to reach the exception's type and text;
// with no current exception, as when std::terminate is called directly, nothing is logged.
void LogUncaughtException()
{
    std::exception_ptr current = std::current_exception();
    if (current)
    {
        try
        {
            std::rethrow_exception(current);
        }
        catch (const std::exception& exception)
        {
            std::fprintf(stderr, "Uncaught exception: %s: %s\n", typeid(exception).name(), exception.what());
        }
        catch (...)
        {
            std::fprintf(stderr, "Uncaught exception: unknown\n");
        }
    }
    if (g_PreviousTerminate != nullptr)
        g_PreviousTerminate();
    // A terminate handler must not return, so this ends the process when there is no previous
    // handler or it came back.
    std::abort();
}
}  // namespace

std::string GetBundlePath()
{
    if (!g_BundlePath)
        g_BundlePath = uikit::Bundle::Main().GetPath();
    return *g_BundlePath;
}

std::string GetUserDirectoryPath(int directory) { return uikit::GetUserDirectory(directory); }

int SystemLanguageFromCode(const std::string& code)
{
    // Only the first two characters count, in lower case: "zh-Hans" and "zh-Hant" both give 6,
    // while "EN" gives 40.
    if (code.size() < 2)
        return kUnknownLanguage;
    for (const LanguageCode& entry : kLanguages)
        if (code.compare(0, 2, entry.code) == 0)
            return entry.language;
    return kUnknownLanguage;
}

int GetSystemLanguage()
{
    if (g_SystemLanguage != -1)
        return g_SystemLanguage;
    // Set before the lookup, so a missing, wrongly typed or empty list leaves 40 cached. Only the
    // first preference is tried: "xx" followed by "fr" gives 40, not 14.
    g_SystemLanguage = kUnknownLanguage;
    const std::optional<uikit::PropertyValue> languages = uikit::UserDefaults::Standard().Get("AppleLanguages");
    if (languages && std::holds_alternative<std::vector<std::string>>(*languages))
    {
        const std::vector<std::string>& list = std::get<std::vector<std::string>>(*languages);
        if (!list.empty())
            g_SystemLanguage = SystemLanguageFromCode(list.front());
    }
    return g_SystemLanguage;
}

void ResetSystemLanguageCache() { g_SystemLanguage = -1; }

// The leading :: picks the global function; without it the call would find this one and recurse
// without end.
void ExcludeFromBackup(const std::string& path)
{
    ::ExcludeFromBackup(path);
}

const char* GetLaunchStoryboardName()
{
    if (!g_LaunchStoryboardRead)
    {
        g_LaunchStoryboardRead = true;
        const std::optional<uikit::PropertyValue> name = uikit::Bundle::Main().GetInfoValue("UILaunchStoryboardName");
        if (name && std::holds_alternative<std::string>(*name))
            g_LaunchStoryboard = std::get<std::string>(*name);
    }
    // The pointer is into the cached string, which is not changed after the first read, so callers
    // need not copy it at once.
    return g_LaunchStoryboard ? g_LaunchStoryboard->c_str() : nullptr;
}

int InternetReachabilityFromInterfaces(const std::vector<NetworkInterface>& interfaces)
{
    for (const NetworkInterface& entry : interfaces)
        if (entry.up && !entry.loopback && entry.hasDefaultRoute)
            return kReachableViaLocalAreaNetwork;
    return kNotReachable;
}

std::vector<std::string> DefaultRouteInterfaces(const std::string& ipv4Routes, const std::string& ipv6Routes)
{
    std::vector<std::string> names;
    // Keeps names in the order found and once each, as an interface often has both an IPv4 and an
    // IPv6 default route.
    auto add = [&names](const std::string& name) {
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    };
    // IPv4: "Iface Destination Gateway Flags ...", a header line, destination and mask in hex.
    std::istringstream v4(ipv4Routes);
    std::string line;
    std::getline(v4, line);
    while (std::getline(v4, line))
    {
        std::istringstream fields(line);
        std::string name, destination, gateway, flags, refCount, use, metric, mask;
        if (fields >> name >> destination >> gateway >> flags >> refCount >> use >> metric >> mask &&
            destination == "00000000" && mask == "00000000")
            add(name);
    }
    // IPv6: destination, prefix length, source, source prefix, next hop, metric, counts, flags, name.
    std::istringstream v6(ipv6Routes);
    while (std::getline(v6, line))
    {
        std::istringstream fields(line);
        std::string destination, prefix, source, sourcePrefix, nextHop, metric, refCount, use, flags, name;
        // The kernel can list an unreachable default route on "lo", which leads nowhere and must
        // not count.
        if (fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refCount >> use >> flags >>
                name &&
            destination == std::string(32, '0') && prefix == "00" && name != "lo")
            add(name);
    }
    return names;
}

std::vector<NetworkInterface> ListNetworkInterfaces()
{
    std::vector<NetworkInterface> interfaces;
    const std::vector<std::string> routed =
        DefaultRouteInterfaces(ReadWholeTextFile("/proc/net/route"), ReadWholeTextFile("/proc/net/ipv6_route"));
    ifaddrs* list = nullptr;
    // On failure there is no list to free, and the empty result reads as not reachable.
    if (getifaddrs(&list) != 0)
        return interfaces;
    // getifaddrs gives an entry per address, so one interface can appear several times in the
    // result; reachability needs just one that fits.
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        if (entry->ifa_name == nullptr)
            continue;
        NetworkInterface item;
        item.name = entry->ifa_name;
        item.up = (entry->ifa_flags & IFF_UP) != 0;
        item.running = (entry->ifa_flags & IFF_RUNNING) != 0;
        item.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        item.hasDefaultRoute = std::find(routed.begin(), routed.end(), item.name) != routed.end();
        interfaces.push_back(item);
    }
    // Names were copied into strings above, so nothing returned points into the freed list.
    freeifaddrs(list);
    return interfaces;
}

int GetInternetReachability() { return InternetReachabilityFromInterfaces(ListNetworkInterfaces()); }

bool IsSystemVersionInRange(const char* from, const char* to)
{
    const std::string& version = uikit::GetDeviceProfile().systemVersion;
    // The upper end is excluded: from "8.0" to "9.0" takes 8.0 and 8.4 but not 9.0, so adjoining
    // ranges do not overlap.
    return CompareVersionNumeric(version, from) >= 0 && CompareVersionNumeric(version, to) < 0;
}

bool IsScreenSleepAllowed()
{
    uikit::Application* application = uikit::Application::Shared();
    // The stored flag has the opposite sense, a disabled timer meaning no sleep, hence the
    // negations here and in the setter. Without an application the fallback flag answers, and it
    // starts out allowing sleep.
    return application != nullptr ? !application->IsIdleTimerDisabled() : !g_IdleTimerDisabledWithoutApplication;
}

void SetScreenSleepAllowed(bool allowed)
{
    uikit::Application* application = uikit::Application::Shared();
    if (application != nullptr)
        application->SetIdleTimerDisabled(!allowed);
    else
        g_IdleTimerDisabledWithoutApplication = !allowed;
}

void InstallUncaughtExceptionHandler()
{
    std::terminate_handler previous = std::set_terminate(&LogUncaughtException);
    // On a second install the previous handler is this one; storing it would make the handler call
    // itself forever and lose the real predecessor.
    if (previous != &LogUncaughtException)
        g_PreviousTerminate = previous;
}
}  // namespace PlatformUtilities
