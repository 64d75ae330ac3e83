/*
 * Reports the network type from Linux's own files: the route table names the default interface,
 * and that interface's uevent file tells whether it is a cellular device. A scripted type, when
 * set, wins and no file is read. The mutex guards the scripted type and the root, which may be set
 * from other threads.
 */
#include "Platform/Reachability/Reachability.h"

#include <fstream>
#include <mutex>
#include <sstream>

namespace reachability
{
namespace
{
std::mutex g_Mutex;
std::optional<NetworkType> g_Scripted;
std::string g_Root;

bool ReadFile(const std::string& path, std::string& text)
{
    std::ifstream file(path);
    if (!file)
        return false;
    std::ostringstream contents;
    contents << file.rdbuf();
    text = contents.str();
    return true;
}

bool IsWwanDevice(const std::string& root, const std::string& interfaceName)
{
    std::string uevent;
    if (!ReadFile(root + "/sys/class/net/" + interfaceName + "/uevent", uevent))
        return false;
    std::istringstream lines(uevent);
    std::string line;
    // The whole line has to match, so the order of the entries does not matter.
    while (std::getline(lines, line))
        if (line == "DEVTYPE=wwan")
            return true;
    return false;
}
}  // namespace

std::string DefaultRouteInterface(const std::string& routeTable)
{
    std::istringstream lines(routeTable);
    std::string line;
    std::getline(lines, line);  // the column names
    while (std::getline(lines, line))
    {
        std::istringstream fields(line);
        std::string interfaceName, destination, gateway, flags, refCount, use, metric, mask;
        // Needs the first eight columns; a shorter or blank line is skipped.
        if (!(fields >> interfaceName >> destination >> gateway >> flags >> refCount >> use >> metric >> mask))
            continue;
        // Destination and mask 0: the default route.
        if (destination == "00000000" && mask == "00000000")
            return interfaceName;
    }
    return "";
}

NetworkType GetNetworkType()
{
    std::string root;
    {
        std::lock_guard<std::mutex> lock(g_Mutex);
        if (g_Scripted)
            return *g_Scripted;
        // Copies the root so that the files are read without holding the lock.
        root = g_Root;
    }
    std::string routeTable;
    if (!ReadFile(root + "/proc/net/route", routeTable))
        return NetworkType::Unknown;
    const std::string interfaceName = DefaultRouteInterface(routeTable);
    if (!interfaceName.empty() && IsWwanDevice(root, interfaceName))
        return NetworkType::Cellular;
    return NetworkType::WiFi;
}

void SetScriptedNetworkType(std::optional<NetworkType> type)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    // Passing std::nullopt goes back to reading the system files.
    g_Scripted = type;
}

void SetSystemRoot(const std::string& root)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    // The root is put straight before "/proc" and "/sys", so it needs no trailing slash.
    g_Root = root;
}
}  // namespace reachability
