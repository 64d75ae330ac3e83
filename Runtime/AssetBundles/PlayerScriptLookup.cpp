/*
 * Keeps one replaceable function pointer in an atomic; a search loads it once, so the null test
 * and the call use the same pointer.
 */
#include "Runtime/AssetBundles/PlayerScriptLookup.h"

#include <atomic>

namespace
{
std::atomic<PlayerScriptLookup> g_Lookup{nullptr};
}

void SetPlayerScriptLookup(PlayerScriptLookup lookup)
{
    g_Lookup.store(lookup);
}

bool FindPlayerScriptHash(const std::string& className, const std::string& nameSpace, const std::string& assemblyName,
                          uint32_t& hash)
{
    PlayerScriptLookup lookup = g_Lookup.load();
    return lookup != nullptr && lookup(className, nameSpace, assemblyName, hash);
}
