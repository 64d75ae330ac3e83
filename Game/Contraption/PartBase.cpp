/*
 * Gives contraption parts their shared behaviour, with inert defaults for much of what a subclass
 * may override. Start-up looks up the layers and materials that later steps compare with or put
 * back. Collision messages store contact times and flags, and the frame step reads them to restore
 * the part's material and to set the slide sound. A hard enough hit runs from OnCollisionEnter
 * through HandleImpactEffect to BreakOff, which refits the contact proxies, counts the loss and
 * has the contraption clean up its joints. The rotation and side-code helpers are table arithmetic
 * with fallbacks for values out of range.
 */
#include "Game/Contraption/PartBase.h"

#include <cmath>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/CountThresholdCheck.h"
#include "Game/Contraption/RollingSoundPart.h"
#include "Game/Framework/EffectSpawner.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Utility/SoundPlayer.h"
#include "Platform/Managed/String.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Physics/CapsuleCollider.h"
#include "ScriptApi/Physics/Collision.h"
#include "ScriptApi/Physics/ContactPoint.h"
#include "ScriptApi/Physics/Joint.h"
#include "ScriptApi/Physics/SphereCollider.h"
#include "ScriptApi/Rendering/Resources.h"

MANAGED_REGISTER(Game::PartBase, Game::kGameImage, "", "PartBase")
{
    MANAGED_FIELD(body).Private();
    MANAGED_FIELD(partCollider).Private();
    MANAGED_FIELD(onGround).Private();
    MANAGED_FIELD(fineRotation);
    MANAGED_FIELD(gridX).Private();
    MANAGED_FIELD(gridY).Private();
    MANAGED_FIELD(mass);
    MANAGED_FIELD(touchRadius);
    MANAGED_FIELD(breakSpeed);
    MANAGED_FIELD(weight);
    MANAGED_FIELD(power);
    MANAGED_FIELD(depthOffset);
    MANAGED_FIELD(ownMaterial).Private();
    MANAGED_FIELD(proxyMaterial).Private();
    MANAGED_FIELD(lastGroundContactTime).Private();
    MANAGED_FIELD(lastSpecialContactTime).Private();
    MANAGED_FIELD(onSlideSurface).Private();
    MANAGED_FIELD(slideLoop).Private();
    MANAGED_FIELD(proxies).Private();
    MANAGED_FIELD(sourceColliders).Private();
    MANAGED_FIELD(soundMaterial);
    MANAGED_FIELD(kind);
    MANAGED_FIELD(autoAlignMode);
    // Serialized, so that the run's copy of the machine keeps the turns the player gave its parts.
    MANAGED_FIELD(flipped);
    MANAGED_FIELD(rotation);
    MANAGED_FIELD(isFixed);
    MANAGED_FIELD(jointStrength);
    MANAGED_FIELD(connectionType);
    MANAGED_FIELD(sideMaskA);
    MANAGED_FIELD(sideMaskB);
    MANAGED_FIELD(contraption).Private();
    MANAGED_FIELD(broken).Private();
    MANAGED_FIELD(groupIndex).Private();
    MANAGED_FIELD(pendingGroupIndex).Private();
    MANAGED_FIELD(heldPart).Private();
    MANAGED_FIELD(holder).Private();
    MANAGED_FIELD(placementValid).Private();
    MANAGED_FIELD(windVelocity).Private();
    MANAGED_FIELD(footprintMinX);
    MANAGED_FIELD(footprintMaxX);
    MANAGED_FIELD(footprintMinY);
    MANAGED_FIELD(footprintMaxY);
    MANAGED_FIELD(visual);
    MANAGED_STATIC_FIELD(lastImpactEffectTime);
    MANAGED_STATIC_FIELD(groundLayer);
    MANAGED_STATIC_FIELD(proxyLayer);
    MANAGED_STATIC_FIELD(specialSurfaceLayer);
    MANAGED_METHOD(GetPosition).Virtual();
    MANAGED_METHOD(GetJointStrength).Virtual();
    MANAGED_METHOD(OnContraptionStart).Virtual();
    MANAGED_METHOD(OnGroupsChanged).Virtual();
    MANAGED_METHOD(CanActivate).Virtual();
    MANAGED_METHOD(IsToggleable).Virtual();
    MANAGED_METHOD(IsOn).Virtual();
    MANAGED_METHOD(SetOn).Virtual();
    MANAGED_METHOD(HasPower).Virtual();
    MANAGED_METHOD(GetButtonIndex).Virtual();
    MANAGED_METHOD(GetRotationToward).Virtual();
    MANAGED_METHOD(SetRotation).Virtual();
    MANAGED_METHOD(IsNear).Virtual();
    MANAGED_METHOD(Toggle).Virtual();
    MANAGED_METHOD(OnActivated).Virtual();
    MANAGED_METHOD(OnCollisionEnter).Virtual();
    MANAGED_METHOD(OnCollisionStay).Virtual();
    MANAGED_METHOD(OnCollisionExit).Virtual();
    MANAGED_METHOD(UpdatePart).Virtual();
    MANAGED_METHOD(OnCreatedForPlacement).Virtual();
    MANAGED_METHOD(CanHoldPart).Virtual();
    MANAGED_METHOD(CanBeHeld).Virtual();
    MANAGED_METHOD(IsStructural).Virtual();
    MANAGED_METHOD(GetConnectionType).Virtual();
    MANAGED_METHOD(IsPlacementValid).Virtual();
    MANAGED_METHOD(SetupRigidbody).Virtual();
    MANAGED_METHOD(CreateJointTo).Virtual();
    MANAGED_METHOD(CheckOrientation).Virtual();
    MANAGED_METHOD(OnNeighbourChanged).Virtual();
    MANAGED_METHOD(OnReleasedFromHolder).Virtual();
    MANAGED_METHOD(BreakOff).Virtual();
    MANAGED_METHOD(OnPartUpdate).Virtual();
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnJointBreak);
    MANAGED_METHOD(Initialize);
    MANAGED_METHOD(SkipsColliderFitting);
    MANAGED_METHOD(FitColliders);
    MANAGED_METHOD(RefitExact);
    MANAGED_METHOD(IsFrameKind);
    MANAGED_METHOD(get_PartKind);
    MANAGED_METHOD(CoversCell);
    MANAGED_METHOD(GetVisualObject);
    MANAGED_METHOD(get_contraption);
    MANAGED_METHOD(set_contraption);
    MANAGED_METHOD(get_groupIndex);
    MANAGED_METHOD(set_groupIndex);
    MANAGED_METHOD(get_pendingGroupIndex);
    MANAGED_METHOD(set_pendingGroupIndex);
    MANAGED_METHOD(get_heldPart);
    MANAGED_METHOD(SetHeldPart);
    MANAGED_METHOD(get_holder);
    MANAGED_METHOD(set_holder);
    MANAGED_METHOD(get_placementValid);
    MANAGED_METHOD(set_placementValid);
    MANAGED_METHOD(GetWindVelocity);
    MANAGED_METHOD(SetWindVelocity);
    MANAGED_METHOD(get_flipped);
    MANAGED_METHOD(SetFlipped);
    MANAGED_METHOD(get_rotation);
    MANAGED_METHOD(BaseKind);
    MANAGED_METHOD(SideIndex);
    MANAGED_METHOD(IsSingleSide);
    MANAGED_METHOD(OppositeSide);
    MANAGED_METHOD(AddQuarterTurns);
    MANAGED_METHOD(AddEighthTurns);
    MANAGED_METHOD(RotateSide);
    MANAGED_METHOD(RotateSideCode);
    MANAGED_METHOD(GetRotatedSideA);
    MANAGED_METHOD(GetRotatedSideB);
    MANAGED_METHOD(IsSideOpenA);
    MANAGED_METHOD(IsSideOpenB);
    MANAGED_METHOD(IsMaskOpen);
    MANAGED_METHOD(RotationForMask);
    MANAGED_METHOD(GetRotationAngle);
    MANAGED_METHOD(DirectionVector);
    MANAGED_METHOD(RotateStep);
    MANAGED_METHOD(Activate);
    MANAGED_METHOD(OnTouched);
    MANAGED_METHOD(Detach);
    MANAGED_METHOD(CountBrokenPart);
    MANAGED_METHOD(SlideFadeVolume);
    MANAGED_METHOD(PlayImpactSound);
    MANAGED_METHOD(PlayBreakSound);
    MANAGED_METHOD(StartSlideSound);
    MANAGED_METHOD(UpdateSlideSound);
}

namespace Game
{
PartBase::PartBase() = default;
PartBase::~PartBase() = default;

using managed::Ref;
using ZelvoEngine::Collider;
using ZelvoEngine::Collision;
using ZelvoEngine::ContactPoint;
using ZelvoEngine::GameObject;
using ZelvoEngine::Quaternion;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

// Static, so the quarter-second pause between impact effects holds for all parts together, not for
// each part.
float PartBase::lastImpactEffectTime = 0;
// No object is on layer -1, so until Initialize has looked up the names these layers match
// nothing.
int32_t PartBase::groundLayer = -1;
int32_t PartBase::proxyLayer = -1;
int32_t PartBase::specialSurfaceLayer = -1;

namespace
{
int32_t LayerOf(const char* name) { return ZelvoEngine::LayerMask::NameToLayer(managed::String::FromUtf8(name)); }

// The tag also catches ground that lies on another layer. OnCollisionStay goes by the layer alone,
// so such ground sets onGround but does not refresh the contact time there.
bool IsGroundObject(const Ref<GameObject>& object)
{
    return object && (object->get_layer() == PartBase::groundLayer ||
                      object->CompareTag(managed::String::FromUtf8(kGroundTag)));
}
}  // namespace

// ---- virtual operations ----

Vector3 PartBase::GetPosition() { return get_transform()->get_position(); }
int32_t PartBase::GetJointStrength() { return jointStrength; }
void PartBase::OnContraptionStart() {}
void PartBase::OnGroupsChanged() {}
bool PartBase::CanActivate() { return false; }
bool PartBase::IsToggleable() { return false; }
bool PartBase::IsOn() { return false; }
void PartBase::SetOn(bool) {}
bool PartBase::HasPower() { return power > 0; }
int32_t PartBase::GetButtonIndex() { return 0; }

// Side A leads unless its code is 7, which is open to no side; then side B is turned instead. With
// A = 7, B = 1 and direction 3 the answer is rotation 2.
int32_t PartBase::GetRotationToward(int32_t direction)
{
    return RotationForMask(sideMaskA == 7 ? sideMaskB : sideMaskA, direction);
}

// The index is a place in the angle table, not a count of quarter turns: 4 means 45 degrees. Out
// of range it is stored as given, but the part is shown at angle 0.
void PartBase::SetRotation(int32_t index)
{
    rotation = index;
    get_transform()->set_localRotation(Quaternion::AngleAxis(GetRotationAngle(index), Vector3::get_forward()));
}

// The part's depth is dropped but the point's is not, so pass a point with z = 0. A point exactly
// touchRadius away still counts as near.
bool PartBase::IsNear(Vector3 point)
{
    const Vector3 position = get_transform()->get_position();
    const Vector3 flat(position.x, position.y, 0);
    return (flat - point).get_magnitude() <= touchRadius;
}

void PartBase::Toggle() {}
void PartBase::OnActivated(bool, Vector3) {}

void PartBase::OnCollisionEnter(Ref<Collision> collision)
{
    if (!collision)
        return;
    Ref<GameObject> other = collision->get_gameObject();
    Ref<Collider> otherCollider = collision->get_collider();
    Ref<PartBase> otherPart = otherCollider ? otherCollider->GetComponent<PartBase>() : nullptr;
    const bool ground = IsGroundObject(other);
    // Only a part joined to the core marks the machine as touching ground; onGround below is set
    // for loose parts too.
    if (ground && contraption && contraption->IsConnectedToCore(Ref<PartBase>(this), partCollider))
    {
        lastGroundContactTime = ZelvoEngine::Time::get_time();
        contraption->groundContactFlag = true;
    }
    if (ground)
        onGround = true;
    // Contacts inside one group end here: they change no slide state or material, make no sound
    // and cannot break the part.
    if (otherPart && otherPart->groupIndex == groupIndex)
        return;
    onSlideSurface = other && other->CompareTag(managed::String::FromUtf8(kSlideTag));
    // Taking over the surface's material gives both sides of the contact the same friction.
    // UpdatePart puts ownMaterial back once the last contact with the special layer is more than
    // 0.15 s old.
    if (onSlideSurface && partCollider && otherCollider)
        partCollider->set_sharedMaterial(otherCollider->get_sharedMaterial());
    // The sound goes first because the effect step may break the part off, which plays a sound of
    // its own.
    PlayImpactSound(Ref<PartBase>(this), collision);
    HandleImpactEffect(collision);
}

// Sent again for as long as the contact lasts, which keeps the two times fresh. The slide sound
// fades by the first, and the second holds off the return to ownMaterial.
void PartBase::OnCollisionStay(Ref<Collision> collision)
{
    Ref<GameObject> other = collision ? collision->get_gameObject() : nullptr;
    if (!other)
        return;
    const int32_t layer = other->get_layer();
    if (layer == groundLayer)
    {
        lastGroundContactTime = ZelvoEngine::Time::get_time();
        if (contraption)
            contraption->RecordGroundContact(Ref<PartBase>(this));
    }
    else if (layer == specialSurfaceLayer)
    {
        lastSpecialContactTime = ZelvoEngine::Time::get_time();
    }
}

void PartBase::OnCollisionExit(Ref<Collision> collision)
{
    onSlideSurface = false;
    if (collision && IsGroundObject(collision->get_gameObject()))
        onGround = false;
}

void PartBase::UpdatePart()
{
    // MoveToPartLayer moves direct children to the part layer, and proxies can be among them; this
    // brings them back to their own layer. proxies is null until FitColliders has built the list.
    if (proxies)
        for (int32_t i = 0; i < proxies->get_Count(); ++i)
            if (Ref<Transform> proxy = proxies->get_Item(i))
                proxy->get_gameObject()->set_layer(proxyLayer);
    if (ZelvoEngine::Time::get_time() - lastSpecialContactTime > 0.15f && partCollider && ownMaterial)
        partCollider->set_sharedMaterial(ownMaterial);
    OnPartUpdate();
}

void PartBase::OnCreatedForPlacement() {}
bool PartBase::CanHoldPart() { return false; }
bool PartBase::CanBeHeld() { return false; }
bool PartBase::IsStructural() { return false; }
int32_t PartBase::GetConnectionType() { return connectionType; }
bool PartBase::IsPlacementValid() { return true; }

// An existing rigid body is reused, so calling this again only writes the same settings anew. If
// none can be added, the part also stays on its present layer.
void PartBase::SetupRigidbody()
{
    Ref<GameObject> object = get_gameObject();
    body = object->GetComponent<ZelvoEngine::Rigidbody>();
    if (!body)
        body = object->AddComponent<ZelvoEngine::Rigidbody>();
    if (!body)
        return;
    body->set_constraints(static_cast<ZelvoEngine::RigidbodyConstraints>(56));
    body->set_mass(mass);
    body->set_drag(0.2f);
    body->set_angularDrag(0.05f);
    body->set_useGravity(true);
    body->set_interpolation(static_cast<ZelvoEngine::RigidbodyInterpolation>(1));
    MoveToPartLayer();
}

Ref<ZelvoEngine::Joint> PartBase::CreateJointTo(Ref<PartBase>) { return nullptr; }

void PartBase::CheckOrientation()
{
    // Code 0 is open to every side and 7 to none, so neither has a direction to align. Other parts
    // are realigned only if their turned side finds nothing to connect to; the neighbour hook runs
    // either way.
    if (sideMaskA != 0 && sideMaskA != 7 && contraption &&
        !contraption->HasConnectableSide(Ref<PartBase>(this), GetRotatedSideA()))
        contraption->AutoAlign(Ref<PartBase>(this));
    OnNeighbourChanged();
}

void PartBase::OnNeighbourChanged() {}
// Apart from kind 45, fitting is skipped while holder is set, so the holder has to be cleared
// before this call for it to have an effect.
void PartBase::OnReleasedFromHolder() { FitColliders(false); }

// The exact fit gives a frame its true box in place of the sphere it uses while joined to other
// frames. It comes before Detach, so the part leaves with its final contact shape.
void PartBase::BreakOff()
{
    FitColliders(true);
    Detach(true);
}

void PartBase::OnPartUpdate() {}

// ---- messages and start-up ----

void PartBase::Awake() { Initialize(); }

// UpdatePart is virtual and a subclass may replace it without calling the base, as MotorWheelPart
// does. The slide sound is updated here so that such a part keeps it.
void PartBase::Update()
{
    UpdatePart();
    UpdateSlideSound();
}

// The break force is not used. The clean-up runs as a coroutine, so it can spread over later
// frames.
void PartBase::OnJointBreak(float)
{
    if (contraption)
        StartCoroutine_Auto(contraption->CleanUpBrokenJoints());
}

void PartBase::Initialize()
{
    placementValid = true;
    partCollider = get_collider();
    groundLayer = LayerOf(kGroundLayerName);
    proxyLayer = LayerOf(kProxyLayerName);
    specialSurfaceLayer = LayerOf(kSpecialSurfaceLayerName);
    proxyMaterial = managed::As<ZelvoEngine::PhysicMaterial>(ZelvoEngine::Resources::Load(
        managed::String::FromUtf8(kProxyMaterialPath), managed::TypeObjectOf<ZelvoEngine::PhysicMaterial>()));
    // Kept before any slide surface can swap the material, since this is what UpdatePart restores.
    // A part without a collider has nothing to keep, and both places check for that.
    if (partCollider)
        ownMaterial = partCollider->get_sharedMaterial();
}

void PartBase::MoveToPartLayer()
{
    const int32_t partLayer = LayerOf(kPartLayerName);
    const int32_t altLayer = LayerOf(kAltPartLayerName);
    Ref<GameObject> object = get_gameObject();
    const int32_t layer = object->get_layer();
    // A part on any other layer was put there for its own purpose and is left alone, children
    // included. Deeper descendants are not moved in either case.
    if (layer != partLayer && layer != altLayer)
        return;
    object->set_layer(partLayer);
    Ref<Transform> transform = get_transform();
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
        transform->GetChild(i)->get_gameObject()->set_layer(partLayer);
}

// ---- contact proxies ----

bool PartBase::CoversCell(int32_t x, int32_t y, int32_t cx, int32_t cy) const
{
    // Offsets are taken from the part's cell (x, y) to the asked cell (cx, cy), in 64 bits so that
    // far-apart cells cannot overflow. Both ends of the footprint count: a part at x = 4 with
    // limits 0 and 1 covers columns 4 and 5.
    const int64_t dx = static_cast<int64_t>(cx) - x;
    const int64_t dy = static_cast<int64_t>(cy) - y;
    return dx >= footprintMinX && dx <= footprintMaxX && dy >= footprintMinY && dy <= footprintMaxY;
}

managed::Ref<ZelvoEngine::GameObject> PartBase::GetVisualObject() { return visual ? visual : get_gameObject(); }

bool PartBase::SkipsColliderFitting()
{
    // The order decides: kind 45 is fitted even while held, then a director that reports the
    // special layer unused stops all others. With no director, only being held matters.
    if (kind == 45)
        return false;
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (director && !director->get_SpecialLayerInUse())
        return true;
    return static_cast<bool>(holder);
}

// The first call that is not skipped builds the proxies; each such call then gives them new
// colliders. Entry i of proxies belongs to entry i of sourceColliders throughout, so the two lists
// must change together.
void PartBase::FitColliders(bool exact)
{
    using ZelvoEngine::BoxCollider;
    using ZelvoEngine::CapsuleCollider;
    using ZelvoEngine::SphereCollider;
    if (SkipsColliderFitting())
        return;
    if (!proxies)
    {
        sourceColliders = managed::New<managed::List<Ref<Collider>>>();
        // Gathered before the first proxy exists, so a proxy's own collider never becomes a
        // source.
        get_gameObject()->GetComponentsInChildren<Collider>(true, sourceColliders);
        proxies = managed::New<managed::List<Ref<Transform>>>();
        const int32_t ignoredA = LayerOf(kIgnoredLayerNameA);
        const int32_t ignoredB = LayerOf(kIgnoredLayerNameB);
        for (int32_t i = 0; i < sourceColliders->get_Count();)
        {
            Ref<Collider> source = sourceColliders->get_Item(i);
            const int32_t layer = source->get_gameObject()->get_layer();
            managed::Class* klass = source->GetClass();
            // Proxies copy spheres, boxes and capsules; other shapes get none.
            const bool copyable = IsFrameKind() || klass == managed::ClassOf<SphereCollider>() ||
                                  klass == managed::ClassOf<BoxCollider>() || klass == managed::ClassOf<CapsuleCollider>();
            if (layer == ignoredA || layer == ignoredB || !copyable)
            {
                // Removal moves the next collider into place i, so i must not advance. A box, a
                // mesh and a sphere on a part that is no frame leave the box as 0 and the sphere
                // as 1, matching the proxy names and list places.
                sourceColliders->RemoveAt(i);
                continue;
            }
            Ref<GameObject> proxy = GameObject::Create(
                managed::String::FromUtf8((std::string(kProxyNamePrefix) + std::to_string(i)).c_str()));
            Ref<Transform> proxyTransform = proxy->get_transform();
            // The parent comes first because the next two values are relative to it. Zero offset
            // and no rotation then lay the proxy exactly over its source.
            proxyTransform->set_parent(source->get_transform());
            proxyTransform->set_localPosition(Vector3::get_zero());
            proxyTransform->set_localRotation(Quaternion::get_identity());
            proxy->set_layer(proxyLayer);
            proxies->Add(proxyTransform);
            ++i;
        }
    }
    // Counted anew at each call, because frames may have been joined or lost since the last fit.
    int32_t frameNeighbours = 0;
    if (contraption && IsFrameKind())
    {
        Ref<Contraption::PartList> joined = contraption->GetJoinedParts(Ref<PartBase>(this));
        for (int32_t i = 0; i < joined->get_Count(); ++i)
            if (joined->get_Item(i)->IsFrameKind())
                ++frameNeighbours;
    }
    // Every proxy's collider is replaced; the engine destroys the old ones at the end of the frame.
    for (int32_t i = 0; i < proxies->get_Count(); ++i)
        if (Ref<Transform> proxy = proxies->get_Item(i))
            if (Ref<Collider> old = proxy->get_gameObject()->GetComponent<Collider>())
                ZelvoEngine::Object::Destroy(old.Get());
    // A proxy or source destroyed in the meantime is passed over, and its place is kept so that
    // the later pairs still match.
    for (int32_t i = 0; i < proxies->get_Count() && i < sourceColliders->get_Count(); ++i)
    {
        Ref<Transform> proxy = proxies->get_Item(i);
        Ref<Collider> source = sourceColliders->get_Item(i);
        if (!proxy || !source)
            continue;
        Ref<GameObject> object = proxy->get_gameObject();
        managed::Class* klass = source->GetClass();
        Ref<Collider> made;
        // A frame joined to another frame gets a sphere whatever its own shape, unless an exact
        // fit is asked for. Without that, the branches below copy the source's shape, and a frame
        // of some other shape ends up with no proxy collider.
        if (klass == managed::ClassOf<SphereCollider>() || (frameNeighbours > 0 && IsFrameKind() && !exact))
        {
            Ref<SphereCollider> sphere = object->AddComponent<SphereCollider>();
            Ref<SphereCollider> sourceSphere = managed::As<SphereCollider>(source);
            if (sphere)
            {
                // A source that is no sphere has no radius to copy, so it gets 0.5 around its own
                // origin.
                sphere->set_radius(sourceSphere ? sourceSphere->get_radius() : 0.5f);
                sphere->set_center(sourceSphere ? sourceSphere->get_center() : Vector3::get_zero());
            }
            made = sphere;
        }
        else if (klass == managed::ClassOf<BoxCollider>())
        {
            Ref<BoxCollider> box = object->AddComponent<BoxCollider>();
            Ref<BoxCollider> sourceBox = managed::As<BoxCollider>(source);
            if (box)
            {
                box->set_size(sourceBox->get_size());
                box->set_center(sourceBox->get_center());
            }
            made = box;
        }
        else if (klass == managed::ClassOf<CapsuleCollider>())
        {
            Ref<CapsuleCollider> capsule = object->AddComponent<CapsuleCollider>();
            Ref<CapsuleCollider> sourceCapsule = managed::As<CapsuleCollider>(source);
            if (capsule)
            {
                capsule->set_center(sourceCapsule->get_center());
                capsule->set_radius(sourceCapsule->get_radius());
                capsule->set_height(sourceCapsule->get_height());
                capsule->set_direction(sourceCapsule->get_direction());
            }
            made = capsule;
        }
        // Proxies share one material, whatever the source collider has, so a slide surface's swap
        // on partCollider does not reach them.
        if (made)
            made->set_sharedMaterial(proxyMaterial);
    }
}

// ---- accessors ----

Ref<Contraption> PartBase::get_contraption() const { return contraption; }
void PartBase::set_contraption(Ref<Contraption> value) { contraption = std::move(value); }

// Sets both ends of the link when a part is given. Null clears only this end; the holder field of
// the part held until now is not touched.
void PartBase::SetHeldPart(Ref<PartBase> part)
{
    heldPart = part;
    if (part)
        part->holder = Ref<PartBase>(this);
}

// Replaces the whole local rotation, as SetRotation does, so the later of the two calls decides
// the pose. The flipped and rotation fields each keep their own value.
void PartBase::SetFlipped(bool value)
{
    flipped = value;
    get_transform()->set_localRotation(value ? Quaternion::AngleAxis(180, Vector3::get_up()) : Quaternion::get_identity());
}

// ---- directions and side masks ----

int32_t PartBase::BaseKind(int32_t kind)
{
    // Kinds 2 and 3 answer as 1, and 11 and 12 as 9, so one test for 1 or 9 covers them too. Other
    // kinds answer as themselves.
    if (kind == 2 || kind == 3)
        return 1;
    if (kind == 11 || kind == 12)
        return 9;
    return kind;
}

int32_t PartBase::OppositeSide(int32_t side)
{
    // Sides run right, up, left, down from 0 to 3, so the opposite is two places on: up (1) gives
    // down (3).
    static constexpr int32_t kOpposite[] = {2, 3, 0, 1};
    return side >= 0 && side <= 3 ? kOpposite[side] : 0;
}

int32_t PartBase::RotateSideCode(int32_t code, int32_t rotation, bool flipped)
{
    // Codes 1 to 4 name a single side, one more than its index; 5 is the right and left pair, 6
    // the up and down pair. Open to all (0) and open to none (7) look the same after every turn,
    // so they pass through.
    if (code == 0 || code == 7)
        return code;
    if (code == 5 || code == 6)
    {
        // A quarter or three-quarter turn lays one pair over the other, while a half turn maps a
        // pair onto itself.
        if (rotation == 1 || rotation == 3)
            code = code == 5 ? 6 : 5;
    }
    else if (code >= 1 && code <= 4)
    {
        // Rotations 4-7 act like 0-3; the sum is never negative for stored rotations 0-7, and a
        // rotation outside the table is folded the same way.
        const int32_t turns = ((rotation % 4) + 4) % 4;
        // The shift by one makes the cycle start at 0 for the remainder: code 4 turned once is (4
        // + 1 - 1) % 4 + 1 = 1, from down to right.
        code = (code + turns - 1) % 4 + 1;
    }
    // A flip turns the part about the vertical axis, so right and left change places after the
    // turn, while up, down and both pairs stay as they are.
    if (flipped)
    {
        if (code == 1)
            code = 3;
        else if (code == 3)
            code = 1;
    }
    return code;
}

bool PartBase::IsMaskOpen(int32_t m, int32_t side)
{
    // A single-side code is one above the side it opens, so code 3 opens side 2. Code 0 accepts
    // whatever side is passed; 7 and unknown codes accept none.
    switch (m)
    {
    case 0: return true;
    case 1: case 2: case 3: case 4: return side == m - 1;
    case 5: return side == 0 || side == 2;
    case 6: return side == 1 || side == 3;
    default: return false;
    }
}

// The direction is a code like the mask, not a side index from 0 to 3. Where either is open to all
// or to none, no turn is needed.
int32_t PartBase::RotationForMask(int32_t mask, int32_t direction)
{
    if (mask == 0 || mask == 7 || direction == 0 || direction == 7)
        return 0;
    if (mask == 5 || mask == 6)
    {
        // A pair needs one quarter turn or none. The offset into the table differs by mask: mask 5
        // turns for directions 2, 4 and 6, and mask 6 for 1, 3 and 5. Directions outside the table
        // give 0.
        static constexpr int32_t kPairTurns[] = {1, 0, 1, 0, 1};
        const int32_t t = mask == 6 ? direction - 1 : direction - 2;
        return t >= 0 && t <= 4 ? kPairTurns[t] : 0;
    }
    // Undoes RotateSideCode for a single side: mask 2 toward direction 1 gives (1 - 2 + 4) % 4 =
    // 3, and code 2 turned three times is 1 again.
    if (mask >= 1 && mask <= 4)
        return ((direction - mask + 4) % 4 + 4) % 4;
    return 0;
}

float PartBase::GetRotationAngle(int32_t index)
{
    // Places 0 to 3 are the quarter turns and 4 to 7 the same angles plus 45, so adding or taking
    // 4 moves by an eighth turn.
    static constexpr float kAngles[] = {0, 90, 180, 270, 45, 135, 225, 315};
    return index >= 0 && index <= 7 ? kAngles[index] : 0;
}

Vector3 PartBase::DirectionVector(int32_t direction)
{
    switch (direction)
    {
    case 0: return Vector3(1, 0, 0);
    case 2: return Vector3(-1, 0, 0);
    case 3: return Vector3(0, -1, 0);
    // Up serves both for direction 1 and for values out of range.
    default: return Vector3(0, 1, 0);
    }
}

void PartBase::RotateStep()
{
    if (rotation > 7)
        return;
    // Each step turns clockwise. Quarter steps go 0, 3, 2, 1 and back to 0. Fine steps go 0, 7, 3,
    // 6, 2, 5, 1, 4 and back to 0, which is 0, 315, 270, 225 degrees and so on. A stored rotation
    // outside 0 to 7 is left as it is.
    static constexpr int32_t kNinety[] = {3, 0, 1, 2};
    static constexpr int32_t kFortyFive[] = {7, 4, 5, 6};
    int32_t next = 0;
    if (rotation >= 4)
        next = rotation - 4;
    else if (rotation >= 0)
        next = fineRotation ? kFortyFive[rotation] : kNinety[rotation];
    else
        return;
    SetRotation(next);
}

// ---- activation ----

void PartBase::Activate()
{
    // Parts react only in game state 6; with no director in the scene there is no state to check,
    // and they always react.
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (director && director->get_GameState() != 6)
        return;
    Toggle();
    // Comes after Toggle, so an override sees the new state. False and a zero point mean that no
    // touch caused it; OnTouched passes true and the touched point.
    OnActivated(false, Vector3::get_zero());
}

void PartBase::OnTouched(Vector3 point)
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (director && director->get_GameState() != 6)
        return;
    Toggle();
    OnActivated(true, point);
}

// ---- impacts and breaking off ----

void PartBase::HandleImpactEffect(const Ref<Collision>& collision)
{
    const float now = ZelvoEngine::Time::get_time();
    // The pause also covers the break test below, which runs only for an impact that shows the
    // effect. The body is needed there for its velocity.
    if (!(now - lastImpactEffectTime > 0.25f) || !body)
        return;
    Ref<managed::Array<ContactPoint>> contacts = collision->get_contacts();
    if (!contacts)
        return;
    const managed::Ref<managed::String> effectTag = managed::String::FromUtf8(kImpactEffectTag);
    for (int32_t i = 0; i < contacts->GetLength(); ++i)
    {
        const ContactPoint& contact = contacts->Data()[i];
        Ref<Collider> own = contact.get_thisCollider();
        // Only contacts on this part's own colliders with the effect tag count. The first one
        // found settles the matter, and the rest are not looked at.
        if (!own || !own->CompareTag(effectTag))
            continue;
        lastImpactEffectTime = now;
        SpawnImpactEffect();
        const Vector3 velocity = body->GetPointVelocity(contact.get_point());
        const float speed = Vector3::Dot(velocity, contact.get_normal());
        // Only the speed along the contact normal counts, so a fast scrape along a surface does
        // not break the part. A breakSpeed of 0 or less makes it unbreakable, and broken keeps
        // this from happening twice.
        if (breakSpeed > 0 && speed > breakSpeed && !broken)
        {
            BreakOff();
            broken = true;
        }
        return;
    }
}

void PartBase::SpawnImpactEffect()
{
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    Ref<EffectSpawner> spawner = SceneRefs::GetEffectSpawner();
    if (!data || !data->impactEffect || !spawner)
        return;
    // One unit toward -z, so that the effect is placed in front of the part rather than inside it.
    const Vector3 at = get_transform()->get_position() - Vector3::get_forward();
    spawner->SpawnEffect(data->impactEffect, false, at.x, at.y, at.z);
}

void PartBase::Detach(bool withEffects)
{
    if (!body)
        body = get_rigidbody();
    // The count and the joint clean-up happen for a silent detachment too; only sound and debris
    // depend on withEffects.
    CountBrokenPart();
    if (contraption)
        StartCoroutine_Auto(contraption->CleanUpBrokenJoints());
    if (!withEffects)
        return;
    PlayBreakSound(Ref<PartBase>(this));
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    Ref<EffectSpawner> spawner = SceneRefs::GetEffectSpawner();
    if (!data || !spawner)
        return;
    const Vector3 velocity = body ? body->get_velocity() : Vector3::get_zero();
    const Vector3 away = velocity.get_normalized();
    // Two units back along the motion and ten toward -z: a part at (5, 1, 0) moving toward +x
    // shows its debris at (3, 1, -10).
    const Vector3 at = get_transform()->get_position() - away * 2 + Vector3(0, 0, -10);
    const bool plain = kind == 5 || kind == kCoreKind;
    spawner->ShowOneShot(plain ? data->debrisEffectA : data->debrisEffectB, at,
                         Quaternion::AngleAxis(ZelvoEngine::Random::Range(-30.0f, 30.0f), Vector3::get_forward()));
}

void PartBase::PlayImpactSound(Ref<PartBase> part, Ref<Collision> collision)
{
    if (!part || !collision)
        return;
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    if (!sounds)
        return;
    Ref<SoundLibrary::SoundList> light;
    Ref<SoundLibrary::SoundList> heavy;
    float factor = 1;
    if (managed::As<RollingSoundPart>(part))
    {
        // Rolling parts have a single list for light and heavy hits, and the factor of 1.5 makes
        // their impacts count as harder.
        light = heavy = sounds->rollingPartImpacts;
        factor = 1.5f;
    }
    else if (part->soundMaterial == 1)
    {
        light = sounds->lightImpacts1;
        heavy = sounds->heavyImpacts1;
    }
    else if (part->soundMaterial == 2)
    {
        light = sounds->lightImpacts2;
        heavy = sounds->heavyImpacts2;
    }
    Ref<managed::Array<Ref<ZelvoEngine::AudioSource>>> lightChoices = SoundLibrary::Choices(light);
    Ref<managed::Array<Ref<ZelvoEngine::AudioSource>>> heavyChoices = SoundLibrary::Choices(heavy);
    // Both lists must have choices, even though only one of them is played.
    if (!lightChoices || !heavyChoices)
        return;
    Vector3 point;
    float volume = 1;
    const int32_t choice = ChooseImpactSound(collision->get_relativeVelocity(), collision->get_contacts(), factor, point, volume);
    Ref<SoundPlayer> player = choice != 0 ? SoundPlayer::get_Instance() : nullptr;
    if (!player)
        return;
    if (choice == 2)
    {
        player->PlayRandomAtPosition(heavyChoices, point.x, point.y, point.z);
        return;
    }
    // Only a light hit gets the worked-out volume; a heavy one plays at the volume its source
    // already has.
    if (Ref<ZelvoEngine::AudioSource> source = player->PlayRandomAtPosition(lightChoices, point.x, point.y, point.z))
        source->set_volume(volume);
}

void PartBase::PlayBreakSound(Ref<PartBase> part)
{
    Ref<SoundLibrary> sounds = part ? GameDataRegistry::GetSounds() : nullptr;
    if (!sounds)
        return;
    // Stays null for a soundMaterial other than 1 or 2, and such a part breaks silently.
    Ref<managed::Array<Ref<ZelvoEngine::AudioSource>>> choices;
    if (part->soundMaterial == 1)
        choices = SoundLibrary::Choices(sounds->breaks1);
    else if (part->soundMaterial == 2)
        choices = SoundLibrary::Choices(sounds->breaks2);
    Ref<SoundPlayer> player = choices ? SoundPlayer::get_Instance() : nullptr;
    if (!player)
        return;
    const Vector3 at = part->get_transform()->get_position();
    player->PlayRandomAtPosition(choices, at.x, at.y, at.z);
}

void PartBase::StartSlideSound()
{
    if (slideLoop)
        slideLoop->Stop();
    // Cleared before the early return, so if nothing can be started UpdateSlideSound finds no loop
    // and tries again in the next frame of sliding.
    slideLoop = nullptr;
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    Ref<managed::Array<Ref<ZelvoEngine::AudioSource>>> choices = sounds ? SoundLibrary::Choices(sounds->slideLoops) : nullptr;
    Ref<SoundPlayer> player = choices ? SoundPlayer::get_Instance() : nullptr;
    if (!player)
        return;
    slideLoop = player->PlayRandomAttached(choices, get_transform());
    if (slideLoop)
        slideLoop->set_volume(0);
}

void PartBase::UpdateSlideSound()
{
    if (!body)
        return;
    const float speed = body->get_velocity().get_magnitude();
    if (onSlideSurface && speed > 1)
    {
        if (!slideLoop)
            StartSlideSound();
        // The volume grows with speed up to 10: a speed of 4 gives 0.1, and 10 or more gives 0.25.
        if (slideLoop)
            slideLoop->set_volume(ZelvoEngine::Mathf::Clamp(speed, 1.0f, 10.0f) / 10 * 0.25f);
        return;
    }
    // The loop is faded, not stopped, so it can be turned up again when sliding resumes.
    if (slideLoop)
        slideLoop->set_volume(SlideFadeVolume(ZelvoEngine::Time::get_time() - lastGroundContactTime));
}

void PartBase::CountBrokenPart()
{
    if (!AchievementReporter::get_Instance())
        return;
    Ref<LevelContext> context = LevelContext::get_Instance();
    // Without an open save store there is nowhere to keep the count.
    if (!context || !context->IsLevelScene() || !ProgressStore::Store)
        return;
    Ref<managed::String> key = managed::String::FromUtf8(kBrokenPartCounterKey);
    const int32_t count = ProgressStore::GetInt(key, 0, ProgressStore::LocalStore, nullptr) + 1;
    // Saved before the thresholds are checked, so the stored count already includes this part when
    // an achievement is reported.
    ProgressStore::SetIntCounter(key, count, ProgressStore::LocalStore);
    managed::New<CountThresholdCheck>(count)->Report(
        {kBrokenPartAchievementA, kBrokenPartAchievementB, kBrokenPartAchievementC});
}

// Answers 0 for no sound, 1 for a light hit and 2 for a heavy one. The point and volume are set
// first, so they hold usable values on every return.
int32_t PartBase::ChooseImpactSound(Vector3 relativeVelocity, const Ref<managed::Array<ContactPoint>>& contacts,
                                    float factor, Vector3& point, float& volume)
{
    volume = 1;
    point = Vector3::get_zero();
    if (relativeVelocity.get_magnitude() < 2.5f || !contacts)
        return 0;
    float kept = 0;
    for (int32_t i = 0; i < contacts->GetLength(); ++i)
    {
        const ContactPoint& contact = contacts->Data()[i];
        const float d = Vector3::Dot(relativeVelocity, contact.get_normal());
        // kept already includes the factor: at 1.5 a contact of 4 keeps 6, and a later one has to
        // exceed 6 to replace it. Contacts moving apart along the normal give no positive value
        // and are passed over.
        if (d > kept)
        {
            kept = factor * d;
            point = contact.get_point();
        }
    }
    if (kept > 8)
        return 2;
    if (kept > 2.5f)
    {
        // Runs from about 0.06 just above the 2.5 threshold through 0.5 at 6 to 0.75 at 8, beyond
        // which the hit is heavy.
        volume = (kept - 2) * 0.125f;
        return 1;
    }
    return 0;
}

float PartBase::SlideFadeVolume(float t)
{
    // Fades in a straight line from 0.25 at the last ground contact to 0 after 0.3 s; halfway, at
    // 0.15 s, it is 0.125. The clamp keeps later times from going negative.
    return t < 0.4f ? ZelvoEngine::Mathf::Clamp01(1 - t / 0.3f) * 0.25f : 0;
}
}  // namespace Game
