#pragma once
// ChildTemplateLayout: rebuilds its children as copies of a template object's children, placed at
// captured local positions; the level's theme object carries one. It rebuilds when it starts.
#include "Game/Framework/HookBehaviour.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class ChildTemplateLayout : public HookBehaviour
{
    MANAGED_CLASS(ChildTemplateLayout, HookBehaviour)
public:
    // Stored as "template".
    managed::Ref<ZelvoEngine::GameObject> templateObject;
    managed::Ref<managed::List<ZelvoEngine::Vector3>> positions;

    void Construct();
    void OnStartHook() override;

    // Copies of the template's children, unless this object already has as many children.
    void Rebuild();
    // Destroys every child at once, the last first.
    void DestroyChildren();
    void Clear();
    void CapturePositions();
};
}  // namespace Game
