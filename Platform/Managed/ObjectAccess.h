#pragma once
// Runtime-internal access to the object header (collector, weak references). Not for script code.
#include <atomic>
#include <cstdint>

#include "Platform/Managed/Object.h"

namespace managed {

class ObjectAccess {
public:
    static std::atomic<uint32_t>& Count(const Object* object) { return object->m_RefCount; }
    static std::atomic<uint32_t>& Flags(const Object* object) { return object->m_Flags; }
    // The flags word of memory whose object may already have been destroyed (see Collector).
    static std::atomic<uint32_t>& FlagsAt(const void* memory) {
        return *reinterpret_cast<std::atomic<uint32_t>*>(static_cast<char*>(const_cast<void*>(memory)) + kFlagsOffset);
    }
    static constexpr std::size_t kFlagsOffset = 12;
};

}  // namespace managed
