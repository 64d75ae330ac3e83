#pragma once
// Facts about the system for the engine: the operating system's name and
// release, the processor architecture and the physical memory, from Linux
// itself (uname, sysconf). The processor count, the system language and the
// user's folders are the core's and the platform utilities'.

#include <cstdint>
#include <string>

namespace SystemInformation
{
// What the system answers; tests replace it.
struct SystemQueries
{
    // False when the system names nothing.
    bool (*names)(std::string& system, std::string& release, std::string& machine) = nullptr;
    // 0 when unknown.
    uint64_t (*physicalMemoryBytes)() = nullptr;
    // The memory the kernel accounts for, as the second way to ask; 0 when unknown.
    uint64_t (*accountedMemoryBytes)() = nullptr;
};

// "system release", for example "Linux 6.1.0".
std::string GetOperatingSystemString();
// The machine's architecture ("x86_64"); "UNKNOWN" when the system gives none.
std::string GetCpuArchitectureName();
// Megabytes, worked out once; a result of 0 is worked out again on the next call.
int GetPhysicalMemoryMB();

// Null restores the system's answers; the memory is forgotten either way.
void SetSystemQueriesForTesting(const SystemQueries* queries);
}  // namespace SystemInformation
