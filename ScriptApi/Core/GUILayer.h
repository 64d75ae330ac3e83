#pragma once
// ZelvoEngine.GUILayer: the component of a camera that draws and hit-tests the screen-space GUI
// elements. Its engine side comes with the immediate-mode GUI; until then no game object has one.
#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Core/ComponentClasses.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine
{
class GUILayer : public Behaviour
{
    MANAGED_CLASS(GUILayer, Behaviour)
public:
    // The topmost GUI element under the screen point, or null.
    managed::Ref<GUIElement> HitTest(Vector3 screenPosition);
};
}  // namespace ZelvoEngine
