#pragma once
// SwitchablePanel: the owner of an on/off setting that a slide switch drives. While the switch's
// knob is dragged the panel follows the drag's fraction (-1 off to +1 on) and takes the state of its
// sign; on release it settles its items to the state's end, toggling first when asked, and is busy
// while it settles. The state is kept in the save store under the panel's key; a panel that
// controls the sound mutes the sound player while it is off.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
class SwitchablePanel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SwitchablePanel, ZelvoEngine::MonoBehaviour)
public:
    static constexpr float kSettleSeconds = 0.25f;

    managed::Ref<managed::String> settingKey;
    bool defaultOn = true;
    bool controlsSound = false;
    // Moved along x by the fraction times the travel.
    managed::Ref<managed::List<managed::Ref<ZelvoEngine::Transform>>> items =
        managed::New<managed::List<managed::Ref<ZelvoEngine::Transform>>>();
    float itemTravel = 1;
    bool isOn = true;
    bool dragging = false;
    float fraction = 1;
    float settleLeft = 0;
    float settleFrom = 1;

    bool get_IsOn() const { return isOn; }
    bool get_IsBusy() const { return settleLeft > 0; }
    void BeginDrag();
    void SetDragFraction(float value);
    void EndDrag(bool toggle);

    void Start();
    void Update();

private:
    void SetState(bool on);
    void ApplyFraction(float value);
};
}  // namespace Game
