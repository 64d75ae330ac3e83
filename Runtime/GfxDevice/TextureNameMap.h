#pragma once
// The one process-wide map from engine texture IDs to native texture handles
// (GL texture names) shared by every graphics device of the process. Entries
// outlive devices: a device made later sees them. Main thread only; no lock.

#include <cstdint>

#include "Runtime/GfxDevice/TextureID.h"

namespace TextureNameMap
{
// Run by every device's initialisation; only the first call sets the map up.
void Initialize();
// Run by every device's destruction; entries stay for the rest of the process.
void Cleanup();

// The native handle of the ID, 0 when it has none.
uint64_t Lookup(TextureID id);
// Inserts the pair, or overwrites the handle of an ID already present.
void Register(TextureID id, uint64_t nativeHandle);
// True when an entry was removed.
bool Erase(TextureID id);

// Jenkins' 32-bit integer hash of the low 32 bits of the key.
uint32_t HashKey(int64_t key);
}
