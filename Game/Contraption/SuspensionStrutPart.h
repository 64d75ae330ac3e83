#pragma once
// SuspensionStrutPart: hangs its neighbour (or, with none on its connecting side, an anchor body of
// its own) on a joint that allows only travel along the strut's axis, on a soft spring limit, so
// that the connection springs along the strut; its strut visual is stretched between the two ends
// every frame.
#include "Game/Contraption/PartBase.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Physics/ConfigurableJoint.h"

namespace Game
{
class SuspensionStrutPart : public PartBase
{
    MANAGED_CLASS(SuspensionStrutPart, PartBase)
public:
    static constexpr const char* kStrutVisualName = "Rod";
    static constexpr float kLimitSpring = 30;
    // A strut within this much of vertical keeps its visual's last turn.
    static constexpr float kVerticalTolerance = 0.001f;

    managed::Ref<ZelvoEngine::GameObject> anchorPrefab;
    managed::Ref<ZelvoEngine::Rigidbody> connectedBody;
    managed::Ref<ZelvoEngine::GameObject> strutVisual;
    ZelvoEngine::Vector3 localAnchor;
    ZelvoEngine::Vector3 connectedAnchor;

    void Awake();

    // The sliding joint toward the neighbour.
    managed::Ref<ZelvoEngine::Joint> CreateJointTo(managed::Ref<PartBase> other) override;
    // The sliding joint toward a clone of the anchor prefab, parented to the part.
    void CreateAnchor();
    // Stretches the strut visual between the two ends.
    void OnPartUpdate() override;

private:
    managed::Ref<ZelvoEngine::ConfigurableJoint> MakeStrutJoint(const managed::Ref<ZelvoEngine::Rigidbody>& other);
};
}  // namespace Game
