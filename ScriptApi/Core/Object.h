#pragma once
// ZelvoEngine.Object: the script-level proxy of an engine object. Right after the object header it
// holds the engine object's instance ID and the cached native pointer; only the engine writes them.
// A proxy whose engine object is gone counts as null for script code (`if (ref)`, == and !=).
#include <cstdint>

#include "Platform/Managed/Managed.h"

namespace ZelvoEngine
{
inline constexpr const char* kEngineImage = "ZelvoEngine.dll";

class Object : public managed::Object
{
    MANAGED_CLASS(Object, managed::Object)
public:
    int32_t instanceId = 0;
    void* cachedPtr = nullptr;

    int32_t GetInstanceID() const { return instanceId; }
    // The engine's comparison: alive when cached or resolvable; live proxies equal by instance ID.
    static bool CompareBaseObjects(const Object* lhs, const Object* rhs);

    bool IsAliveForScript() const override;
    bool HasSameScriptIdentity(const managed::Object& other) const override;
    int32_t GetHashCode() override { return instanceId; }
};
}  // namespace ZelvoEngine
