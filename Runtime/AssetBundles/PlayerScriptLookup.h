#pragma once
// How the bundle's compatibility check finds the player's script of a class
// and its serialization hash. The scripting bridge installs the lookup of its
// script registry; without one the player has none of the scripts, so none
// can mismatch.

#include <cstdint>
#include <string>

// True when the player has the script; its hash then goes to hash.
typedef bool (*PlayerScriptLookup)(const std::string& className, const std::string& nameSpace,
                                   const std::string& assemblyName, uint32_t& hash);

void SetPlayerScriptLookup(PlayerScriptLookup lookup);
bool FindPlayerScriptHash(const std::string& className, const std::string& nameSpace, const std::string& assemblyName,
                          uint32_t& hash);
