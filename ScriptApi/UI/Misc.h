#pragma once
// The two ways the UI library destroys the objects it made.
#include "Platform/Managed/Managed.h"
#include "ScriptApi/Core/HideFlags.h"

namespace ZelvoEngine
{
class Object;
}

namespace ZelvoEngine::UI
{
// The flags of the material copies the UI makes: hidden from the hierarchy and the inspector,
// never saved, not editable.
inline constexpr HideFlags kHiddenCopyFlags = static_cast<HideFlags>(13);

class Misc final : public managed::Object
{
    MANAGED_CLASS(Misc, managed::Object)
public:
    // While playing, a game object is first taken out of its hierarchy and then destroyed at the
    // end of the frame; outside play mode at once.
    static void Destroy(managed::Ref<ZelvoEngine::Object> obj);
    // At the end of the frame while a player plays; at once in the editor and outside play mode.
    static void DestroyImmediate(managed::Ref<ZelvoEngine::Object> obj);
};
}  // namespace ZelvoEngine::UI
