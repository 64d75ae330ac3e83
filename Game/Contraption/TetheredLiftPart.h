#pragma once
// TetheredLiftPart: a part that floats up on a tether. When the run is prepared it ties itself by a
// spring joint (drawn as a line) to the nearest structural part, core or tether post in the five
// cells below it, becomes a light body of kind 1 and pushes itself up every physics step, less
// above a rising-speed limit. It pops on the ground, a special surface, a pop-tagged object or the
// player's command; when the part it is tied to goes, it floats away untied. A part standing for
// several lifts splits into one lift per unit.
#include "Game/Contraption/PartBase.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Physics/SpringJoint.h"
#include "ScriptApi/Rendering/Material.h"

namespace Game
{
class LineConnector;
class TetherAnchor;

class TetheredLiftPart : public PartBase
{
    MANAGED_CLASS(TetheredLiftPart, PartBase)
public:
    static constexpr int32_t kLiftKind = 1;
    static constexpr int32_t kTetherPostKind = 43;
    // Cells searched below the part for something to tie to.
    static constexpr int32_t kTieSearchCells = 5;
    static constexpr float kBodyMass = 0.1f;
    static constexpr float kCoreSlack = 0.3f;
    static constexpr const char* kPopCounterKey = "LiftPopCount";
    // Tried largest threshold first, so a count reports the highest one it has reached.
    static constexpr const char* kPopAchievementA = "LiftPops3";
    static constexpr const char* kPopAchievementB = "LiftPops2";
    static constexpr const char* kPopAchievementC = "LiftPops1";

    float liftForce = 10;
    float maxRiseSpeed = 10;
    ZelvoEngine::Vector3 liftDirection = ZelvoEngine::Vector3(0, 1, 0);
    int32_t stackCount = 1;
    bool popped = false;
    managed::Ref<ZelvoEngine::GameObject> runVisual;
    managed::Ref<ZelvoEngine::GameObject> buildVisual;
    managed::Ref<ZelvoEngine::Material> tetherMaterial;
    managed::Ref<PartBase> target;
    ZelvoEngine::Vector3 targetAnchor;
    managed::Ref<TetherAnchor> tetherAnchor;
    managed::Ref<ZelvoEngine::SpringJoint> tether;
    managed::Ref<LineConnector> tetherLine;
    // The tie was lost and its count taken back already, so a later pop does not take it again.
    bool tieLost = false;

    void Awake();
    void FixedUpdate();

    // Ties the part (see the class comment).
    void OnContraptionStart() override;
    // Only the rigidbody, interpolated: tying sets the body up.
    void SetupRigidbody() override;
    void Toggle() override { Pop(); }
    // Pops at the first contact with the ground, a special surface or a pop-tagged object.
    void OnCollisionEnter(managed::Ref<ZelvoEngine::Collision> collision) override;
    // A lift is not joined to its grid neighbours and is never turned toward them.
    int32_t GetConnectionType() override { return 0; }
    void CheckOrientation() override {}

    // The share 1 / H of the anchor's holding when H lifts hold one control.
    void SetTetherShare(float share);
    void Pop();
    // The lift force along liftDirection for a body moving at `velocity`: weakened above the
    // rising-speed limit.
    float LiftForceAt(ZelvoEngine::Vector3 velocity) const;
    // Counts a pop in the save store while a level is played, and reports the first pop
    // achievement whose threshold the count reaches.
    static void CountPop();

private:
    void ShowRunVisual(bool run);
    void FindTarget();
    void SetUpBody();
    void TieToTarget();
    void CheckTie();
    void LowerControlCount();
};
}  // namespace Game
