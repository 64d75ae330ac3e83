#include "Platform/Managed/Text/Enum.h"
#include "Runtime/Mono/MonoManager.h"
#include "ScriptApi/Core/HideFlags.h"
#include "ScriptApi/Core/SendMessageOptions.h"
#include "ScriptApi/Core/Space.h"

namespace ZelvoEngine {

MANAGED_ENUM(HideFlags, kEngineAssemblyName, "ZelvoEngine", "HideFlags")
MANAGED_ENUM_NAMES(HideFlags, {"None", HideFlags::None}, {"HiddenInHierarchy", HideFlags::HiddenInHierarchy},
                   {"HiddenInInspector", HideFlags::HiddenInInspector}, {"NotSaved", HideFlags::NotSaved},
                   {"NotEditable", HideFlags::NotEditable})

MANAGED_ENUM(SendMessageOptions, kEngineAssemblyName, "ZelvoEngine", "SendMessageOptions")
MANAGED_ENUM_NAMES(SendMessageOptions, {"RequireReceiver", SendMessageOptions::RequireReceiver},
                   {"DontRequireReceiver", SendMessageOptions::DontRequireReceiver})

MANAGED_ENUM(Space, kEngineAssemblyName, "ZelvoEngine", "Space")
MANAGED_ENUM_NAMES(Space, {"World", Space::World}, {"Self", Space::Self})

}  // namespace ZelvoEngine
