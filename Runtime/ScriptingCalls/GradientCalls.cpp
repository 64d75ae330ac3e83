// Gradient: the native gradient a script gradient owns, its address right after the object header.
// Cleanup frees it and clears the address, so the finalizer after an explicit Cleanup frees nothing.
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Curves/GradientNEW.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"

namespace gradientcalls_detail
{
GradientNEW*& GradientSlot(managed::Object* self)
{
    return *reinterpret_cast<GradientNEW**>(reinterpret_cast<char*>(self) + sizeof(managed::Object));
}

void Gradient_Cleanup(managed::Object* self)
{
    if (self == nullptr)
        return;
    GradientNEW*& slot = GradientSlot(self);
    DeleteObject(slot, kMemDefault);
    slot = nullptr;
}

void Gradient_Init(managed::Object* self)
{
    if (self == nullptr)
        return;
    Gradient_Cleanup(self);
    GradientSlot(self) = NewObject<GradientNEW>(kMemDefault);
}
}  // namespace gradientcalls_detail

using namespace gradientcalls_detail;

void RegisterGradientCalls()
{
    RegisterInternalCall("ZelvoEngine.Gradient::Init", &Gradient_Init);
    RegisterInternalCall("ZelvoEngine.Gradient::Cleanup", &Gradient_Cleanup);
}
