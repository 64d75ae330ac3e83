/*
 * Runs script methods that the engine knows only by name. Both entry points wrap the optional
 * argument in an array and pass it to the reflection call, with flags that pick either instance or
 * static methods. Their result is whatever the invoked method returned.
 */
#include "ScriptApi/Core/SetupCoroutine.h"

#include "Platform/Managed/Reflection/TypeFunctions.h"
#include "Runtime/Mono/MonoManager.h"

MANAGED_REGISTER(ZelvoEngine::SetupCoroutine, kEngineAssemblyName, "ZelvoEngine", "SetupCoroutine")
{
    builder.Sealed();
    MANAGED_METHOD(InvokeMember);
    MANAGED_METHOD(InvokeStatic);
}

namespace ZelvoEngine {

namespace {
// Public and NonPublic are both needed, since script methods are often private. The sum is 0x100 +
// 0x10 + 0x20 + 0x04.
constexpr auto kInstanceMethods = managed::BindingFlags::InvokeMethod | managed::BindingFlags::Public |
                                  managed::BindingFlags::NonPublic | managed::BindingFlags::Instance;  // 0x134
// Differs from the flags above only in the last part, 0x08 for static in place of 0x04 for
// instance.
constexpr auto kStaticMethods = managed::BindingFlags::InvokeMethod | managed::BindingFlags::Public |
                                managed::BindingFlags::NonPublic | managed::BindingFlags::Static;  // 0x138

// No variable gives a null array, which stands for a call without arguments. A script method
// therefore can't be handed an explicit null through here.
managed::Ref<managed::Array<managed::Ref<managed::Object>>> ArgumentsOf(managed::Object* variable) {
    if (variable == nullptr) return {};
    auto arguments = managed::Array<managed::Ref<managed::Object>>::New(1);
    (*arguments)[0] = managed::Ref<managed::Object>(variable);
    return arguments;
}
}  // namespace

managed::Ref<managed::Object> SetupCoroutine::InvokeMember(managed::Object* behaviour, managed::Ref<managed::String> name,
                                                           managed::Object* variable) {
    auto arguments = ArgumentsOf(variable);
    managed::Ref<managed::Object> receiver(behaviour);  // null throws NullReferenceException here
    // The search starts at the receiver's run-time class, so methods declared by a derived
    // behaviour are found.
    return managed::InvokeMember(receiver->GetClass()->GetSystemType(), name, kInstanceMethods, nullptr, behaviour, arguments);
}

// Here klass is already the type to search, and the target is null because a static method has no
// receiver.
managed::Ref<managed::Object> SetupCoroutine::InvokeStatic(managed::Object* klass, managed::Ref<managed::String> name,
                                                           managed::Object* variable) {
    auto arguments = ArgumentsOf(variable);
    return managed::InvokeMember(klass, name, kStaticMethods, nullptr, nullptr, arguments);
}

}  // namespace ZelvoEngine
