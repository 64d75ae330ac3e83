#pragma once
// What the engine asks the platform about its surroundings: the bundle and
// the user's folders, the system language, backup exclusion, the launch
// storyboard's name, network reachability, system-version ranges, screen
// sleep, and a handler that logs uncaught exceptions. The processor count and
// the clock are the core's (GetProcessorCount, GetTimeSinceStartup).

#include <string>
#include <vector>

namespace PlatformUtilities
{
// Internet reachability as scripts see it.
enum
{
    kNotReachable = 0,
    kReachableViaCarrierDataNetwork = 1,
    kReachableViaLocalAreaNetwork = 2,
};

// One network interface as the system lists it.
struct NetworkInterface
{
    std::string name;
    bool up = false;
    bool running = false;
    bool loopback = false;
    // An IPv4 or IPv6 default route leaves through it.
    bool hasDefaultRoute = false;
};

// The bundle's path, read once; a copy on every call.
std::string GetBundlePath();
// 9 documents, 5 library, 13 caches; empty for others.
std::string GetUserDirectoryPath(int directory);

// The engine's language number of a language code ("pt-BR" 28); 40 for none known (pure).
int SystemLanguageFromCode(const std::string& code);
// From the first of the user's preferred languages ("AppleLanguages"); 40 without one. Cached.
int GetSystemLanguage();
void ResetSystemLanguageCache();

// Marks the file or folder as not to be backed up; the outcome is not reported.
void ExcludeFromBackup(const std::string& path);
// The information dictionary's "UILaunchStoryboardName", read once; null when missing.
const char* GetLaunchStoryboardName();

// Reachability over the interfaces (pure): 2 when a non-loopback interface is up with a default
// route, else 0. A link's carrier says nothing about reaching the internet, so 1 is never answered.
int InternetReachabilityFromInterfaces(const std::vector<NetworkInterface>& interfaces);
// The names of the interfaces that default routes leave through, from the kernel's IPv4 and IPv6
// route tables in the text forms of /proc/net/route and /proc/net/ipv6_route (pure).
std::vector<std::string> DefaultRouteInterfaces(const std::string& ipv4Routes, const std::string& ipv6Routes);
// The machine's interfaces (getifaddrs and the route tables); never probes the network.
std::vector<NetworkInterface> ListNetworkInterfaces();
int GetInternetReachability();

// The device's system version is at least from and below to.
bool IsSystemVersionInRange(const char* from, const char* to);
// The idle timer runs exactly while sleep is allowed.
bool IsScreenSleepAllowed();
void SetScreenSleepAllowed(bool allowed);

// Keeps the process's terminate handler and installs one that logs the
// uncaught exception ("Uncaught exception: ...") before calling it.
void InstallUncaughtExceptionHandler();
}  // namespace PlatformUtilities
