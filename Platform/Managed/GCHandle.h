#pragma once
// GC handles: 32-bit numbers by which native code holds script-level objects. A strong handle
// keeps its object alive (and is a root of the reachability walk); a weak one does not.
// 0 is never a valid handle; a freed or stale handle gives null. Safe on any thread.
#include <cstdint>

#include "Platform/Managed/Ref.h"

namespace managed {

class GCHandles {
public:
    static uint32_t New(Object* object, bool weak = false);
    static void Free(uint32_t handle);
    static Ref<Object> GetTarget(uint32_t handle);
    static bool IsWeak(uint32_t handle) { return (handle & 1u) != 0; }
    // Calls visit for the target of every strong handle (under the table's lock).
    static void ForEachStrongTarget(void (*visit)(Object* target, void* context), void* context);
    // The number of handles in use, strong and weak.
    static int32_t GetCount();
};

}  // namespace managed
