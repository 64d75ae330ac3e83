#pragma once
// Script methods by name for the engine (Invoke, coroutines started by name): an instance method
// of a behaviour, or a static method of a class, with at most one argument.
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/String.h"

namespace ZelvoEngine {

class SetupCoroutine final : public managed::Object {
    MANAGED_CLASS(SetupCoroutine, managed::Object)
public:
    // No argument for a null variable, one otherwise; NullReferenceException for a null receiver.
    static managed::Ref<managed::Object> InvokeMember(managed::Object* behaviour, managed::Ref<managed::String> name,
                                                      managed::Object* variable);
    static managed::Ref<managed::Object> InvokeStatic(managed::Object* klass, managed::Ref<managed::String> name,
                                                      managed::Object* variable);
};

}  // namespace ZelvoEngine
