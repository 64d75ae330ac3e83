#pragma once
// A count of the changes to the components of all game objects: a component added, removed, moved
// or deleted, a list read or remapped, a game object about to be destroyed, and a script
// component's script instance made or dropped (which changes what a search by script class finds).
// Code that keeps what it found among components (which there are, that they are alive) may rely
// on it while the count stays the same.
#include <atomic>
#include <cstdint>

namespace componentlistversion_detail
{
extern std::atomic<uint64_t> g_ComponentListVersion;
}

// Never 0, so that 0 can stand for "never searched".
inline uint64_t GetComponentListVersion()
{
    return componentlistversion_detail::g_ComponentListVersion.load(std::memory_order_relaxed);
}

void AdvanceComponentListVersion();
