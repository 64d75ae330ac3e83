/*
 * Makes a part act as a wing by joining the shared lift functions to its own curve, and fits its
 * shapes and collider to its neighbours. Construct creates the curve and Start fills it, so
 * FixedUpdate has points to evaluate once the contraption runs.
 */
#include "Game/Contraption/WingPart.h"

#include "Game/Contraption/WingLift.h"
#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Physics/BoxCollider.h"

MANAGED_REGISTER(Game::WingPart, Game::kGameImage, "", "WingPart")
{
    MANAGED_FIELD(liftFactor);
    MANAGED_FIELD(curve).Private().NotSerialized();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(FixedUpdate);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector3;

void WingPart::Construct()
{
    PartBase::Construct();
    curve = managed::New<LiftCurve>();
}

void WingPart::FillCurve(LiftCurve& target)
{
    // The points ascend from -180 to 180, the whole range of the signed angle that
    // WingAngleOfAttack returns.
    static constexpr float kPoints[][2] = {{-180, 0},  {-135, -0.2f}, {-90, 0},  {-45, -0.2f}, {-10, 0},
                                           {10, 1.5f}, {15, 1.75f},   {20, 0.8f}, {25, 0.1f},  {45, 0.2f},
                                           {90, 0},    {135, -0.2f},  {180, 0}};
    for (const auto& point : kPoints)
        target.Add(point[0], point[1]);
}

void WingPart::Start() { FillCurve(*curve); }

bool WingPart::IsPlacementValid() { return IsWingPlacementValid(*this); }

void WingPart::SetupRigidbody() { SetupWingRigidbody(*this); }

void WingPart::FixedUpdate()
{
    if (contraption && contraption->IsRunning())
        ApplyWingLift(*this, get_transform()->get_right(), *curve, liftFactor);
}

void WingPart::OnNeighbourChanged()
{
    bool joinable[4] = {};
    for (int32_t direction = 0; direction < 4; ++direction)
        joinable[direction] = contraption && contraption->CanConnectToward(Ref<PartBase>(this), direction);
    const bool top = joinable[1] || joinable[2] || joinable[0];
    // At least one shape stays visible: with nothing joined top is false and so bottom is true,
    // while a join in direction 1 alone shows only the top.
    const bool bottom = (joinable[3] || joinable[2]) || joinable[0] || !top;
    Ref<ZelvoEngine::Transform> own = get_transform();
    if (Ref<ZelvoEngine::Transform> shape = own->Find(managed::String::FromUtf8(kTopShapeName)))
        shape->get_gameObject()->SetActive(top);
    if (Ref<ZelvoEngine::Transform> shape = own->Find(managed::String::FromUtf8(kBottomShapeName)))
        shape->get_gameObject()->SetActive(bottom);
    Ref<ZelvoEngine::BoxCollider> box = GetComponent<ZelvoEngine::BoxCollider>();
    if (!box)
        return;
    const Vector3 center = box->get_center();
    const Vector3 size = box->get_size();
    // With the bottom shape the box spans -0.15 ± 0.3, from -0.45 to 0.15; without it 0.05 ± 0.15,
    // from -0.1 to 0.2. The x and z values are kept.
    box->set_center(Vector3(center.x, bottom ? -0.15f : 0.05f, center.z));
    box->set_size(Vector3(size.x, bottom ? 0.6f : 0.3f, size.z));
}
}  // namespace Game
