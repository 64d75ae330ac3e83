#pragma once
// TrayItem: one touchable item of an item grid: the entry it shows, its icon, and the action its
// press runs. A press selects it; the pointer leaving it while pressed takes it (the press ends
// there, so nothing under the pointer fires); a release on it releases it and runs its action.
#include "Game/Utility/InputReceiver.h"
#include "Platform/Managed/Delegate.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class ItemGrid;

class TrayItem : public InputReceiver
{
    MANAGED_CLASS(TrayItem, InputReceiver)
public:
    using Action = managed::Delegate<void()>;

    // Run by a release on the item; callers add to it.
    managed::Ref<Action> pressed;
    managed::Ref<managed::Object> entry;
    managed::Ref<ZelvoEngine::GameObject> icon;
    managed::Ref<ZelvoEngine::GameObject> sourceObject;
    float iconScale = 1.0f;
    managed::Ref<ItemGrid> grid;
    bool held = false;
    bool taken = false;

    managed::Ref<managed::Object> get_Entry() const { return entry; }
    void set_Entry(managed::Ref<managed::Object> value) { entry = std::move(value); }
    managed::Ref<ZelvoEngine::GameObject> get_Icon() const { return icon; }
    void set_Icon(managed::Ref<ZelvoEngine::GameObject> value) { icon = std::move(value); }
    void set_SourceObject(managed::Ref<ZelvoEngine::GameObject> value) { sourceObject = std::move(value); }
    void set_IconScale(float value) { iconScale = value; }
    void AddPressed(managed::Ref<Action> action) { pressed = Action::Combine(pressed, action); }

    void OnInputEvent(InputEvent event) override;
    // The grid's placement: local position x, y, z and the scale in w.
    void RefreshState(ZelvoEngine::Vector4 placement) override;
    // The grid's reset: a press in progress is forgotten.
    void Deselect() override;
};
}  // namespace Game
