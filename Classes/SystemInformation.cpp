/*
 * Answers the engine's questions through g_Queries, a table of three functions that starts out
 * with the uname, sysconf and sysinfo readers here. Names are asked for on each call, while the
 * memory size is kept in g_PhysicalMemoryMB, where 0 means not known.
 */
#include "Classes/SystemInformation.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace SystemInformation
{
namespace
{
constexpr uint64_t kBytesPerMegabyte = 1048576;

bool UnameNames(std::string& system, std::string& release, std::string& machine)
{
    utsname names = {};
    if (uname(&names) != 0)
        return false;
    system = names.sysname;
    release = names.release;
    machine = names.machine;
    return true;
}

uint64_t SysconfMemoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // Both factors are widened first, so the product is worked out in 64 bits: 4194304 pages of
    // 4096 bytes are 17179869184 bytes, reported as 16384 MB.
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

uint64_t SysinfoMemoryBytes()
{
    struct sysinfo info = {};
    if (sysinfo(&info) != 0)
        return 0;
    // The kernel counts totalram in units of mem_unit bytes, not always in single bytes.
    return static_cast<uint64_t>(info.totalram) * info.mem_unit;
}

SystemQueries SystemAnswers()
{
    SystemQueries queries;
    queries.names = &UnameNames;
    queries.physicalMemoryBytes = &SysconfMemoryBytes;
    queries.accountedMemoryBytes = &SysinfoMemoryBytes;
    return queries;
}

SystemQueries g_Queries = SystemAnswers();
int g_PhysicalMemoryMB = 0;
}  // namespace

std::string GetOperatingSystemString()
{
    std::string system;
    std::string release;
    std::string machine;
    if (!g_Queries.names(system, release, machine))
        return std::string();
    return system + " " + release;
}

std::string GetCpuArchitectureName()
{
    std::string system;
    std::string release;
    std::string machine;
    if (!g_Queries.names(system, release, machine) || machine.empty())
        return "UNKNOWN";
    return machine;
}

int GetPhysicalMemoryMB()
{
    if (g_PhysicalMemoryMB != 0)
        return g_PhysicalMemoryMB;
    uint64_t bytes = g_Queries.physicalMemoryBytes();
    if (bytes == 0)
        bytes = g_Queries.accountedMemoryBytes();
    // The division rounds down, and two failed queries leave 0.
    g_PhysicalMemoryMB = static_cast<int>(bytes / kBytesPerMegabyte);
    return g_PhysicalMemoryMB;
}

void SetSystemQueriesForTesting(const SystemQueries* queries)
{
    // The table is copied, so the caller's need not outlive the call. The kept memory size came
    // from the old answers and is dropped with them.
    g_Queries = queries != nullptr ? *queries : SystemAnswers();
    g_PhysicalMemoryMB = 0;
}
}  // namespace SystemInformation
