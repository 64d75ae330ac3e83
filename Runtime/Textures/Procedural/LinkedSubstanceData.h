#pragma once
// Linked data shared by the materials linked together in one run: the kit's
// linked bytes (a private copy, or the package's stored copy) and the kit
// engine handle made from them. A material is linked when its record has one.

#include <cstddef>
#include <cstdint>

namespace proctex
{
class Engine;
}

struct LinkedSubstanceData
{
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    bool ownsBytes = false; // false when the bytes are the package's copy
    proctex::Engine* engine = nullptr;
    int32_t referenceCount = 0;
};

// Releases the engine handle and the private bytes, then the record.
void FreeLinkedSubstanceData(LinkedSubstanceData* data);
