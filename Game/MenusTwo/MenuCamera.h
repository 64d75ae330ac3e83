#pragma once
// MenuCamera: the selection menu's camera: it focuses one item of its two lists, and the item chosen
// is kept in the save store under the menu's selection key.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
class MenuCamera : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(MenuCamera, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kSelectionKey = "MenuSelection";

    managed::Ref<managed::List<managed::Ref<ZelvoEngine::Transform>>> items =
        managed::New<managed::List<managed::Ref<ZelvoEngine::Transform>>>();
    managed::Ref<managed::List<managed::Ref<ZelvoEngine::Transform>>> secondItems =
        managed::New<managed::List<managed::Ref<ZelvoEngine::Transform>>>();
    managed::Ref<ZelvoEngine::Transform> focus;
    bool ready = true;

    bool IsReady() const { return ready; }
    // The camera moves in x and y over the object, keeping its own depth.
    void FocusOn(managed::Ref<ZelvoEngine::Transform> target);
    // An index outside the list selects nothing.
    static void SelectItem(managed::Ref<MenuCamera> camera, int32_t index, bool secondList);
};
}  // namespace Game
