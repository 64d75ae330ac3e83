#pragma once
// ToggleSwitch: a two-position slide switch. Its knob drags between the off and the on end, and a
// short press anywhere on it (a tap or a click) flips it. The state lives in the target
// panel, which follows the drag and reports when it is busy (input is ignored then). The label of
// the active side grows to 1.2 times its size; the click plays on each change, at most every 0.3
// clip lengths.
#include "Game/Utility/InputReceiver.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
class SwitchablePanel;

class ToggleSwitch : public InputReceiver
{
    MANAGED_CLASS(ToggleSwitch, InputReceiver)
public:
    static constexpr const char* kKnobName = "Knob";
    static constexpr const char* kOffLabelName = "OffLabel";
    static constexpr const char* kOnLabelName = "OnLabel";
    static constexpr float kActiveLabelScale = 1.2f;
    static constexpr float kEaseRate = 20.0f;
    static constexpr float kDragUnitsPerScreenHeight = 20.0f;
    static constexpr int32_t kSettleFrames = 4;
    static constexpr float kClickSpacing = 0.3f;
    // Screen pixels a press may drag the knob and still be a tap.
    static constexpr float kTapTravel = 8.0f;

    managed::Ref<SwitchablePanel> Target;
    float TapTime = 1.0f;
    managed::Ref<ZelvoEngine::AudioSource> ClickSound;
    managed::Ref<ZelvoEngine::Camera> ViewCamera;
    managed::Ref<ZelvoEngine::Transform> OffLabel;
    managed::Ref<ZelvoEngine::Transform> OnLabel;
    managed::Ref<ZelvoEngine::Transform> Knob;
    bool Dragging = false;
    ZelvoEngine::Vector3 TouchStart;
    ZelvoEngine::Vector3 OffPosition;
    ZelvoEngine::Vector3 OnPosition;
    float PressTime = 0;
    bool StateAtPress = false;
    int32_t SettleDelay = 0;
    bool LastState = false;
    float LastSoundTime = 0;

    bool IsOn();
    void Start();
    void SnapKnob();
    void Update();
    void OnInputEvent(InputEvent event) override;
    void OnInput(int32_t code, ZelvoEngine::Vector3 position);
    void PressOrRelease(bool press, bool forceToggle, ZelvoEngine::Vector3 position);
    void Drag(ZelvoEngine::Vector3 position);

private:
    bool TargetLive();

    // How far the press has dragged, in screen pixels.
    float m_DragTravel = 0;
};
}  // namespace Game
