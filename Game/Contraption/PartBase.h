#pragma once
// PartBase: the root class of every contraption part. It holds what all parts share: the grid cell,
// the kind, the rotation, flip and the sides on which the part connects, the rigidbody set-up, the
// contact reactions and proxies, the part's place in the contraption's groups and holder relation,
// and the virtual operations that concrete parts override.
//
// Direction codes (side masks): 0 all sides, 1 right, 2 up, 3 left, 4 down, 5 left and right,
// 6 up and down, 7 none. Side indices 0-3 are the grid directions (right, up, left, down).
// Rotation indices 0-3 are 0, 90, 180, 270 degrees; 4-7 are 45, 135, 225, 315 degrees.
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/PartKind.h"
#include "Game/Framework/BaseBehaviour.h"
#include "Game/Framework/GameTags.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/PhysicMaterial.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Physics/ContactPoint.h"

namespace ZelvoEngine
{
class Collision;
class Joint;
}  // namespace ZelvoEngine

namespace Game
{
class PartBase : public BaseBehaviour
{
    MANAGED_CLASS(PartBase, BaseBehaviour)
public:
    // Out of line: generated once, not in every unit that makes or releases one.
    PartBase();
    ~PartBase() override;
    // Names of the layers, tags and assets the parts use.
    static constexpr const char* kGroundLayerName = kGroundLayer;
    static constexpr const char* kProxyLayerName = kProxyLayer;
    static constexpr const char* kSpecialSurfaceLayerName = kSpecialSurfaceLayer;
    static constexpr const char* kPartLayerName = kPartLayer;
    static constexpr const char* kAltPartLayerName = kAltPartLayer;
    static constexpr const char* kIgnoredLayerNameA = kIgnoredProxyLayerA;
    static constexpr const char* kIgnoredLayerNameB = kIgnoredProxyLayerB;
    static constexpr const char* kProxyNamePrefix = "ContactProxy";
    static constexpr const char* kProxyMaterialPath = "Physics/PartProxyMaterial";
    static constexpr const char* kBrokenPartCounterKey = "BrokenPartCount";
    // The broken-part achievements in the order they are tried: the largest threshold first, so a
    // count reports the highest one it has reached.
    static constexpr const char* kBrokenPartAchievementA = "BrokenParts3";
    static constexpr const char* kBrokenPartAchievementB = "BrokenParts2";
    static constexpr const char* kBrokenPartAchievementC = "BrokenParts1";
    static constexpr int32_t kCoreKind = 10;

    managed::Ref<ZelvoEngine::Rigidbody> body;
    managed::Ref<ZelvoEngine::Collider> partCollider;
    bool onGround = false;
    bool fineRotation = false;
    int32_t gridX = 0;
    int32_t gridY = 0;
    float mass = 1.0f;
    float touchRadius = 0.5f;
    float breakSpeed = 0;
    float weight = 0;
    float power = 0;
    float depthOffset = 0;
    managed::Ref<ZelvoEngine::PhysicMaterial> ownMaterial;
    managed::Ref<ZelvoEngine::PhysicMaterial> proxyMaterial;
    float lastGroundContactTime = 0;
    float lastSpecialContactTime = 0;
    bool onSlideSurface = false;
    managed::Ref<ZelvoEngine::AudioSource> slideLoop;
    managed::Ref<managed::List<managed::Ref<ZelvoEngine::Transform>>> proxies;
    managed::Ref<managed::List<managed::Ref<ZelvoEngine::Collider>>> sourceColliders;
    int32_t soundMaterial = 0;
    // The part kind's number (PartKind).
    int32_t kind = 0;
    int32_t autoAlignMode = 0;
    bool flipped = false;
    int32_t rotation = 0;
    bool isFixed = false;
    int32_t jointStrength = 0;
    int32_t connectionType = 2;
    int32_t sideMaskA = 0;
    int32_t sideMaskB = 7;
    managed::Ref<Contraption> contraption;
    bool broken = false;
    int32_t groupIndex = -1;
    int32_t pendingGroupIndex = -1;
    managed::Ref<PartBase> heldPart;
    managed::Ref<PartBase> holder;
    bool placementValid = false;
    ZelvoEngine::Vector3 windVelocity;
    // The cells the part covers beside its own, as offsets from it (all 0 for a one-cell part).
    int32_t footprintMinX = 0;
    int32_t footprintMaxX = 0;
    int32_t footprintMinY = 0;
    int32_t footprintMaxY = 0;
    // The child that shows the part (its renderer's texture is the part's tray icon); null when the
    // part's own renderer shows it.
    managed::Ref<ZelvoEngine::GameObject> visual;

    static float lastImpactEffectTime;
    static int32_t groundLayer;
    static int32_t proxyLayer;
    static int32_t specialSurfaceLayer;

    // ---- virtual operations, in dispatch order ----
    virtual ZelvoEngine::Vector3 GetPosition();
    virtual int32_t GetJointStrength();
    virtual void OnContraptionStart();
    virtual void OnGroupsChanged();
    virtual bool CanActivate();
    virtual bool IsToggleable();
    virtual bool IsOn();
    virtual void SetOn(bool on);
    virtual bool HasPower();
    virtual int32_t GetButtonIndex();
    virtual int32_t GetRotationToward(int32_t direction);
    virtual void SetRotation(int32_t index);
    virtual bool IsNear(ZelvoEngine::Vector3 point);
    virtual void Toggle();
    virtual void OnActivated(bool atPoint, ZelvoEngine::Vector3 point);
    virtual void OnCollisionEnter(managed::Ref<ZelvoEngine::Collision> collision);
    virtual void OnCollisionStay(managed::Ref<ZelvoEngine::Collision> collision);
    virtual void OnCollisionExit(managed::Ref<ZelvoEngine::Collision> collision);
    virtual void UpdatePart();
    virtual void OnCreatedForPlacement();
    virtual bool CanHoldPart();
    virtual bool CanBeHeld();
    virtual bool IsStructural();
    virtual int32_t GetConnectionType();
    virtual bool IsPlacementValid();
    virtual void SetupRigidbody();
    virtual managed::Ref<ZelvoEngine::Joint> CreateJointTo(managed::Ref<PartBase> other);
    virtual void CheckOrientation();
    virtual void OnNeighbourChanged();
    virtual void OnReleasedFromHolder();
    virtual void BreakOff();
    virtual void OnPartUpdate();
    // The part runs only on its group's power (an engine's): without it, it cannot be switched on.
    virtual bool NeedsPower() { return false; }

    // ---- engine messages ----
    void Awake();
    void Update();
    // A joint of the part broke: the contraption's clean-up starts at once.
    void OnJointBreak(float force);

    void Initialize();

    // ---- contact proxies ----
    bool SkipsColliderFitting();
    void FitColliders(bool exact);
    void RefitExact() { FitColliders(true); }
    bool IsFrameKind() const { return kind == 5 || kind == 18; }
    int32_t get_PartKind() const { return kind; }
    // Whether the footprint of the part placed at (x, y) covers the cell (cx, cy).
    bool CoversCell(int32_t x, int32_t y, int32_t cx, int32_t cy) const;
    // The visual child, or the part's own object when it has none.
    managed::Ref<ZelvoEngine::GameObject> GetVisualObject();

    // ---- accessors ----
    managed::Ref<Contraption> get_contraption() const;
    void set_contraption(managed::Ref<Contraption> value);
    int32_t get_groupIndex() const { return groupIndex; }
    void set_groupIndex(int32_t value) { groupIndex = value; }
    int32_t get_pendingGroupIndex() const { return pendingGroupIndex; }
    void set_pendingGroupIndex(int32_t value) { pendingGroupIndex = value; }
    managed::Ref<PartBase> get_heldPart() const { return heldPart; }
    // Also makes this part the held part's holder when that part is alive.
    void SetHeldPart(managed::Ref<PartBase> part);
    managed::Ref<PartBase> get_holder() const { return holder; }
    void set_holder(managed::Ref<PartBase> value) { holder = std::move(value); }
    bool get_placementValid() const { return placementValid; }
    void set_placementValid(bool value) { placementValid = value; }
    ZelvoEngine::Vector3 GetWindVelocity() const { return windVelocity; }
    void SetWindVelocity(ZelvoEngine::Vector3 value) { windVelocity = value; }
    bool get_flipped() const { return flipped; }
    void SetFlipped(bool value);
    int32_t get_rotation() const { return rotation; }

    // ---- directions and side masks ----
    // 2 and 3 count as 1, 11 and 12 as 9.
    static int32_t BaseKind(int32_t kind);
    static int32_t SideIndex(int32_t code) { return code - 1; }
    static bool IsSingleSide(int32_t code) { return code >= 1 && code <= 4; }
    static int32_t OppositeSide(int32_t side);
    // Both keep the sign of the sum: a negative sum gives a negative remainder.
    static int32_t AddQuarterTurns(int32_t a, int32_t b) { return (a + b) % 4; }
    static int32_t AddEighthTurns(int32_t a, int32_t b) { return (a + b) % 8; }
    int32_t RotateSide(int32_t code) const { return RotateSideCode(code, rotation, flipped); }
    static int32_t RotateSideCode(int32_t code, int32_t rotation, bool flipped);
    int32_t GetRotatedSideA() const { return RotateSide(sideMaskA); }
    int32_t GetRotatedSideB() const { return RotateSide(sideMaskB); }
    bool IsSideOpenA(int32_t side) const { return IsMaskOpen(GetRotatedSideA(), side); }
    bool IsSideOpenB(int32_t side) const { return IsMaskOpen(GetRotatedSideB(), side); }
    static bool IsMaskOpen(int32_t turnedMask, int32_t side);
    static int32_t RotationForMask(int32_t mask, int32_t direction);
    static float GetRotationAngle(int32_t index);
    static ZelvoEngine::Vector3 DirectionVector(int32_t direction);

    // The editor's turn: 0, 3, 2, 1 (or 0, 7, 3, 6, 2, 5, 1, 4 in 45-degree steps).
    void RotateStep();

    // The player's activation; nothing while a director exists that is not running the contraption.
    void Activate();
    void OnTouched(ZelvoEngine::Vector3 point);

    // ---- sounds ----
    // The part's impact sound at the contact with the largest normal speed, from its sound
    // material's light and heavy lists (a rolling part: the rolling list, speeds counted 1.5 times).
    static void PlayImpactSound(managed::Ref<PartBase> part, managed::Ref<ZelvoEngine::Collision> collision);
    // A break sound of the part's sound material at its position.
    static void PlayBreakSound(managed::Ref<PartBase> part);
    void StartSlideSound();
    // Once per frame: the sliding loop follows the speed on a slide surface and fades off it.
    void UpdateSlideSound();

    // ---- breaking off ----
    void Detach(bool withEffects);
    // Counts a broken part in the save store while a level is played, and reports the first of the
    // broken-part achievements whose threshold the count reaches.
    static void CountBrokenPart();

    // The impact sound's choice, from the contacts' normal speeds: 0 none, 1 light, 2 heavy; `volume`
    // is the light sound's volume.
    static int32_t ChooseImpactSound(ZelvoEngine::Vector3 relativeVelocity,
                                     const managed::Ref<managed::Array<ZelvoEngine::ContactPoint>>& contacts,
                                     float factor, ZelvoEngine::Vector3& point, float& volume);
    // The sliding loop's volume after `sinceGroundContact` seconds off the slide surface.
    static float SlideFadeVolume(float sinceGroundContact);

protected:
    // ---- steps concrete parts share ----
    // A part that stands for several units splits one off: a clone of its object in the same cell,
    // turned alike, standing for one unit fewer (its `count`), appended to the contraption, whose
    // run preparation reaches it in turn.
    template <class Part>
    void SplitOffUnit(int32_t Part::*count);
    // The direction from `from` to the first contact point of the collision that is not on the
    // `ignored` collider; false when there is none.
    static bool FirstContactDirection(const managed::Ref<ZelvoEngine::Collision>& collision,
                                      const managed::Ref<ZelvoEngine::Collider>& ignored, ZelvoEngine::Vector3 from,
                                      ZelvoEngine::Vector3& direction);
    // A wheel's drive at a ground hit: `push` along `tangent` on its own body at the point, and back
    // on the ground's body, which is looked for on the ground collider's parent when none is known
    // and `lookUp` is set. A kinematic ground body is not pushed.
    static void DriveAlongGround(const managed::Ref<ZelvoEngine::Rigidbody>& own,
                                 managed::Ref<ZelvoEngine::Rigidbody>& groundBody,
                                 const managed::Ref<ZelvoEngine::Collider>& ground, bool lookUp,
                                 ZelvoEngine::Vector3 tangent, float push, ZelvoEngine::Vector3 point);

private:
    void MoveToPartLayer();
    void HandleImpactEffect(const managed::Ref<ZelvoEngine::Collision>& collision);
    void SpawnImpactEffect();
    // The clone of the part's object at the part's place; null when none was made.
    managed::Ref<ZelvoEngine::GameObject> CloneObjectInPlace();
    // The split-off unit takes the part's cell and turn, and the contraption takes the unit.
    void AppendUnitInSameCell(const managed::Ref<PartBase>& unit, const managed::Ref<ZelvoEngine::GameObject>& clone);
};

template <class Part>
void PartBase::SplitOffUnit(int32_t Part::*count)
{
    const managed::Ref<ZelvoEngine::GameObject> clone = CloneObjectInPlace();
    const managed::Ref<Part> unit = clone ? clone->template GetComponent<Part>() : managed::Ref<Part>();
    if (!unit)
        return;
    (*unit).*count = static_cast<Part&>(*this).*count - 1;
    AppendUnitInSameCell(unit, clone);
}
}  // namespace Game
