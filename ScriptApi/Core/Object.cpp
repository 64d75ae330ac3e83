#include "ScriptApi/Core/Object.h"

#include "Runtime/Mono/InternalCalls.h"

namespace
{
const InternalCall<bool(managed::Object*, managed::Object*)> s_CompareBaseObjectsInternal(
    "ZelvoEngine.Object::CompareBaseObjectsInternal(ZelvoEngine.Object,ZelvoEngine.Object)");
}

MANAGED_REGISTER(ZelvoEngine::Object, ZelvoEngine::kEngineImage, "ZelvoEngine", "Object")
{
    MANAGED_FIELD(instanceId).Private();
    MANAGED_FIELD(cachedPtr).Private();
    MANAGED_METHOD(GetInstanceID);
}

namespace ZelvoEngine
{
bool Object::CompareBaseObjects(const Object* lhs, const Object* rhs)
{
    return s_CompareBaseObjectsInternal(const_cast<Object*>(lhs), const_cast<Object*>(rhs));
}

bool Object::IsAliveForScript() const
{
    return !CompareBaseObjects(this, nullptr);
}

bool Object::HasSameScriptIdentity(const managed::Object& other) const
{
    const auto* proxy = dynamic_cast<const Object*>(&other);
    return proxy != nullptr && proxy->instanceId == instanceId;
}
}  // namespace ZelvoEngine
