/*
 * Registers five enumerations of the script API with the managed type system. Each one gets a pair
 * of entries: the first ties the C++ enum to its assembly, namespace and managed name, the second
 * lists a text for each enumerator it names. There is no other code and no state here.
 */
#include "Platform/Managed/Text/Enum.h"
#include "Runtime/Mono/MonoManager.h"
#include "ScriptApi/Core/HideFlags.h"
#include "ScriptApi/Core/SendMessageOptions.h"
#include "ScriptApi/Core/Space.h"
#include "ScriptApi/Core/TextLayout.h"

namespace ZelvoEngine {

// The texts are written out by hand beside the enumerators, so renaming one side does not change
// the other, and an enumerator added to the header gets no name until a pair is added to its list.
MANAGED_ENUM(HideFlags, kEngineAssemblyName, "ZelvoEngine", "HideFlags")
MANAGED_ENUM_NAMES(HideFlags, {"None", HideFlags::None}, {"HiddenInHierarchy", HideFlags::HiddenInHierarchy},
                   {"HiddenInInspector", HideFlags::HiddenInInspector}, {"NotSaved", HideFlags::NotSaved},
                   {"NotEditable", HideFlags::NotEditable})

MANAGED_ENUM(SendMessageOptions, kEngineAssemblyName, "ZelvoEngine", "SendMessageOptions")
MANAGED_ENUM_NAMES(SendMessageOptions, {"RequireReceiver", SendMessageOptions::RequireReceiver},
                   {"DontRequireReceiver", SendMessageOptions::DontRequireReceiver})

MANAGED_ENUM(Space, kEngineAssemblyName, "ZelvoEngine", "Space")
MANAGED_ENUM_NAMES(Space, {"World", Space::World}, {"Self", Space::Self})

MANAGED_ENUM(TextAnchor, kEngineAssemblyName, "ZelvoEngine", "TextAnchor")
MANAGED_ENUM_NAMES(TextAnchor, {"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
                   {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
                   {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
                   {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
                   {"LowerRight", TextAnchor::LowerRight})
MANAGED_ENUM(TextAlignment, kEngineAssemblyName, "ZelvoEngine", "TextAlignment")
MANAGED_ENUM_NAMES(TextAlignment, {"Left", TextAlignment::Left}, {"Center", TextAlignment::Center},
                   {"Right", TextAlignment::Right})
}  // namespace ZelvoEngine
