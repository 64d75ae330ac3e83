#pragma once
// DecouplerPart: a part that, when the player fires its control, destroys once every joint
// attached to it at run start, letting the neighbouring parts go. It shows one of four visuals by
// its rotation instead of turning itself.
#include "Game/Contraption/PartBase.h"
#include "Platform/Managed/Array.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class DecouplerPart : public PartBase
{
    MANAGED_CLASS(DecouplerPart, PartBase)
public:
    static constexpr int32_t kJointSlots = 32;
    static constexpr int32_t kVisualSlots = 8;
    // The visuals of rotations 0 to 3, children by name.
    static constexpr const char* kVisualNames[4] = {"Visual0", "Visual1", "Visual2", "Visual3"};

    managed::Ref<managed::Array<managed::Ref<ZelvoEngine::Joint>>> jointBuffer;
    managed::Ref<managed::Array<managed::Ref<ZelvoEngine::GameObject>>> rotationVisuals;
    bool isDecoupled = false;

    void Construct();
    void Awake();

    int32_t GetButtonIndex() override { return rotation % 4; }
    // Shows the visual of the rotation; the transform is not turned.
    void SetRotation(int32_t index) override;
    // Collects the joints it will cut and counts itself on its control.
    void OnContraptionStart() override;
    // Once per run: a sound, the control count taken back, and every collected joint destroyed,
    // the part on its object let go.
    void Toggle() override;
    void RefreshVisual();
};
}  // namespace Game
