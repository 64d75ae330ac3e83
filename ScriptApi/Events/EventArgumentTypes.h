#pragma once
// The type arguments the script events and calls are instantiated with: references (Ref<T>, one
// shared body for all of them where reflection makes instances) and a few value types each.
#include <cstdint>
#include <type_traits>

#include "Platform/Managed/TypeOf.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Vector2.h"

namespace ZelvoEngine {

template <class T>
concept EventReferenceArgument = managed::IsRef<T>::value;

// ScriptEvent<T0>'s value types.
template <class T>
concept EventValueArgument =
    std::is_same_v<T, float> || std::is_same_v<T, bool> || std::is_same_v<T, Color> || std::is_same_v<T, Vector2>;

template <class T>
concept ScriptEventArgument = EventReferenceArgument<T> || EventValueArgument<T>;
// ActionEventCall<T0>'s: those of the events, and int32 for the fixed-argument calls.
template <class T>
concept ActionCallArgument = ScriptEventArgument<T> || std::is_same_v<T, int32_t>;
// FixedArgumentCall<T>'s value types; references use the shared body.
template <class T>
concept FixedArgumentValue = std::is_same_v<T, float> || std::is_same_v<T, int32_t> || std::is_same_v<T, bool>;

// Registered names by type-argument count.
inline constexpr const char* kActionEventCallNames[] = {"ActionEventCall", "ActionEventCall`1", "ActionEventCall`2",
                                                        "ActionEventCall`3", "ActionEventCall`4"};
inline constexpr const char* kScriptEventNames[] = {"ScriptEvent", "ScriptEvent`1", "ScriptEvent`2", "ScriptEvent`3",
                                                    "ScriptEvent`4"};

}  // namespace ZelvoEngine
