/*
 * Compares and hashes script handles by their pointer alone, without reading the record it points
 * to.
 */
#include "ScriptApi/Core/NativeReference.h"

#include "Runtime/Mono/MonoManager.h"

MANAGED_REGISTER(ZelvoEngine::NativeReference, kEngineAssemblyName, "ZelvoEngine", "NativeReference")
{
    MANAGED_FIELD(handle).Private();
    MANAGED_METHOD(op_Equality);
    MANAGED_METHOD(op_Inequality);
    MANAGED_METHOD(op_Implicit);
}

namespace ZelvoEngine {

bool NativeReference::op_Equality(NativeReference* a, NativeReference* b)
{
    // Tests the argument that is not null, if there is one: a null and b->handle zero give true, a
    // null and b->handle 0x40 give false.
    if (a == nullptr || b == nullptr)
        return (a == nullptr ? b : a) == nullptr || (a == nullptr ? b : a)->handle == nullptr;
    return a->handle == b->handle;
}

bool NativeReference::Equals(managed::Object* other)
{
    return op_Equality(dynamic_cast<NativeReference*>(other), this);
}

int32_t NativeReference::GetHashCode()
{
    // Drops the high bits: 0x100000010 gives 16.
    return static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)));
}

// Unlike Equals, an object of another class never matches, even when handle is zero.
bool NativeReference::HasSameScriptIdentity(const managed::Object& other) const
{
    const auto* reference = dynamic_cast<const NativeReference*>(&other);
    return reference != nullptr && reference->handle == handle;
}

}  // namespace ZelvoEngine
