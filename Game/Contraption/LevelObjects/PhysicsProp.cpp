/*
 * Takes a prop through building and running, led by the game state event. Awake gathers components
 * and subscribes; Start records the pose, kinematic flag and hinge settings that later resets
 * read, so the snapshot has to come before the first reset. During a run, collisions and triggers
 * feed Break, which parks the prop far below the level instead of destroying it, so the same
 * object can be put back. A return to building runs a coroutine in two steps: body and pose first,
 * joints and particles a frame later. For runs on the special layer, FitProxyColliders keeps
 * copies of the prop's colliders on another layer.
 */
#include "Game/Contraption/LevelObjects/PhysicsProp.h"

#include <cmath>
#include <string>

#include "Game/Contraption/LevelObjects/HingeSnapshot.h"
#include "Game/Contraption/LevelObjects/NoiseCritter.h"
#include "Game/Contraption/RollingSoundPart.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameState.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Core/ParticleSystem.h"
#include "ScriptApi/Rendering/Resources.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Physics/CapsuleCollider.h"
#include "ScriptApi/Physics/Collision.h"
#include "ScriptApi/Physics/FixedJoint.h"
#include "ScriptApi/Physics/HingeJoint.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Physics/SphereCollider.h"

// Fields marked NotSerialized are run-time state; the others are the level's settings.
// useProxyColliders is such a setting although it stands among the run-time fields, so keep it
// serialized when reordering the list.
MANAGED_REGISTER(Game::PhysicsProp, Game::kGameImage, "", "PhysicsProp")
{
    MANAGED_FIELD(breakForce);
    MANAGED_FIELD(breakOnRollingPartContact);
    MANAGED_FIELD(breakOnCritterContact);
    MANAGED_FIELD(breakNeighbours);
    MANAGED_FIELD(breakParticles);
    MANAGED_FIELD(fixedToWorld);
    MANAGED_FIELD(freezeWhileBuilding);
    MANAGED_FIELD(impactSoundSet);
    MANAGED_FIELD(playBreakSound);
    MANAGED_FIELD(savedKinematic).Private().NotSerialized();
    MANAGED_FIELD(savedLocalPosition).Private().NotSerialized();
    MANAGED_FIELD(savedLocalRotation).Private().NotSerialized();
    MANAGED_FIELD(lastImpactSoundTime).Private().NotSerialized();
    MANAGED_FIELD(worldJoint).Private().NotSerialized();
    MANAGED_FIELD(hingeSnapshot).Private().NotSerialized();
    MANAGED_FIELD(hinge).Private().NotSerialized();
    MANAGED_FIELD(body).Private().NotSerialized();
    MANAGED_FIELD(cachedTransform).Private().NotSerialized();
    MANAGED_FIELD(proxySources).Private().NotSerialized();
    MANAGED_FIELD(proxyTransforms).Private().NotSerialized();
    MANAGED_FIELD(proxyLayer).Private().NotSerialized();
    MANAGED_FIELD(proxyMaterial).Private().NotSerialized();
    MANAGED_FIELD(broken).Private().NotSerialized();
    MANAGED_FIELD(useProxyColliders);
    MANAGED_FIELD(lastGameState).Private().NotSerialized();
    MANAGED_FIELD(started).Private().NotSerialized();
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(OnCollisionEnter);
    MANAGED_METHOD(OnTriggerEnter);
    MANAGED_METHOD(OnGameStateChanged);
    MANAGED_METHOD(TakeSnapshot);
    MANAGED_METHOD(StartReset);
    MANAGED_METHOD(Reset);
    MANAGED_METHOD(ResetBody);
    MANAGED_METHOD(RestorePose);
    MANAGED_METHOD(RestoreJoints);
    MANAGED_METHOD(ReattachParticles);
    MANAGED_METHOD(FitProxyColliders);
    MANAGED_METHOD(Break);
    MANAGED_METHOD(PlayBreakSound);
    MANAGED_METHOD(PlayImpactSound);
    MANAGED_METHOD(ResetRoutine).Private();
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Collider;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;
using StateHub = TypedEventHub<GameStateChange>;
using AudioChoices = managed::Array<Ref<ZelvoEngine::AudioSource>>;

namespace
{
// Gives -1 when no layer has that name.
int32_t PropLayerOf(const char* name) { return ZelvoEngine::LayerMask::NameToLayer(managed::String::FromUtf8(name)); }

// Where Break parks a prop. The object stays alive there and keeps its state listener, so a later
// Reset can bring it back.
const Vector3 kBrokenPropPosition(0, -1000, 0);
}  // namespace

void PhysicsProp::Awake()
{
    body = GetComponent<ZelvoEngine::Rigidbody>();
    cachedTransform = get_transform();
    hinge = GetComponent<ZelvoEngine::HingeJoint>();
    worldJoint = GetComponent<ZelvoEngine::FixedJoint>();
    proxyMaterial = managed::As<ZelvoEngine::PhysicMaterial>(ZelvoEngine::Resources::Load(
        managed::String::FromUtf8(kProxyMaterialPath), managed::TypeObjectOf<ZelvoEngine::PhysicMaterial>()));
    proxyLayer = PropLayerOf(kProxyLayer);
    CheckSettings();
    // OnDestroy builds the same object and method pair to take this listener out again; change
    // both together.
    StateHub::AddListener(StateHub::Handler::FromMethod(Ref<PhysicsProp>(this), &PhysicsProp::OnGameStateChanged));
}

// The break force comes from level data and is also given to the world joint: NaN would reach the physics.
void PhysicsProp::CheckSettings()
{
    if (std::isnan(breakForce))
    {
        ZelvoEngine::Debug::LogError(
            managed::String::FromUtf8(get_name()->ToUtf8() + ": prop break force is not a number; it never breaks"));
        // The comparison in PassesBreakGate is already false for NaN. The replacement matters for
        // the world joint, which gets this value in RestoreJoints.
        breakForce = std::numeric_limits<float>::infinity();
    }
    if (!body)
        ZelvoEngine::Debug::LogError(managed::String::FromUtf8(get_name()->ToUtf8() + ": prop has no rigidbody"));
}

// The started flag limits the set-up to one run. A second one would record whatever pose and
// kinematic flag the prop has by then as its home state.
void PhysicsProp::Start()
{
    if (started)
        return;
    started = true;
    if (fixedToWorld)
    {
        // With an unknown layer name the prop keeps the layer it has.
        const int32_t layer = PropLayerOf(kFixedPropLayerName);
        if (layer >= 0)
            get_gameObject()->set_layer(layer);
    }
    // Has to precede the two steps below: ResetBody and RestorePose read the saved values, and the
    // freeze would otherwise be recorded as the prop's own kinematic flag.
    TakeSnapshot();
    StartReset();
    // Set after StartReset, because ResetBody puts savedKinematic back and would undo the freeze.
    if (body)
        body->set_isKinematic(freezeWhileBuilding);
}

void PhysicsProp::OnDestroy()
{
    StateHub::RemoveListener(StateHub::Handler::FromMethod(Ref<PhysicsProp>(this), &PhysicsProp::OnGameStateChanged));
}

// Acts on pairs of old and new state, so pausing and resuming changes nothing. For Building,
// Running, PausedRunning, Running, Building, the first step calls ResetBody once, the two pause
// steps do nothing, and the last step calls Reset once.
void PhysicsProp::OnGameStateChanged(GameStateChange change)
{
    const int32_t state = change.newState;
    if (state == GameState::Building || state == GameState::AddingCollectedParts)
    {
        if (lastGameState == GameState::Running || lastGameState == GameState::PausedRunning)
            Reset();
    }
    else if (state == GameState::Running && lastGameState == GameState::Building)
    {
        // Ends the building freeze by giving the body its recorded kinematic flag; a prop recorded
        // as kinematic stays so during the run.
        ResetBody();
        Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
        if (director && director->get_SpecialLayerInUse())
            FitProxyColliders();
    }
    // Updated last, since the tests above need the state being left.
    lastGameState = state;
}

// Records the pose relative to the parent, so a reset puts the prop back in the same place under a
// parent that has moved.
void PhysicsProp::TakeSnapshot()
{
    Ref<Transform> transform = get_transform();
    savedLocalPosition = transform->get_localPosition();
    savedLocalRotation = transform->get_localRotation();
    if (!body)
        body = GetComponent<ZelvoEngine::Rigidbody>();
    if (body)
        savedKinematic = body->get_isKinematic();
    // The hinge's settings are copied because a hinge that breaks is removed as a component, and
    // RestoreJoints then needs them to build a new one.
    if (hinge)
    {
        if (!hingeSnapshot)
            hingeSnapshot = managed::New<HingeSnapshot>();
        hingeSnapshot->Record(hinge);
    }
}

// Coroutines need an active object. On an inactive one nothing is started, and pose, joints and
// particles stay as they are.
void PhysicsProp::StartReset()
{
    if (get_gameObject()->get_activeInHierarchy())
        StartCoroutine(ResetRoutine());
}

void PhysicsProp::Reset()
{
    StartReset();
    // Same order as in Start: the freeze has to follow the kinematic flag that ResetBody restores.
    if (body)
        body->set_isKinematic(freezeWhileBuilding);
}

managed::IEnumerator PhysicsProp::ResetRoutine()
{
    ResetBody();
    RestorePose();
    // Waits a frame between moving the prop and joining it, so the joints are made with the prop
    // already at its home pose.
    co_yield Ref<managed::Object>();
    RestoreJoints();
    ReattachParticles();
}

// Shared by the full reset and the start of a run. It restores the recorded kinematic flag, not
// the building freeze; callers that want the freeze apply it afterwards.
void PhysicsProp::ResetBody()
{
    if (body)
    {
        body->Sleep();
        body->set_isKinematic(savedKinematic);
        // Waking is left out for a kinematic body, which forces do not move.
        if (!savedKinematic)
            body->WakeUp();
    }
    // Lets a loose prop break again in the next run.
    broken = false;
}

void PhysicsProp::RestorePose()
{
    if (!cachedTransform)
        cachedTransform = get_transform();
    // The body is kinematic while the transform is set, so the physics does not act on the jump.
    // The flag found on entry is then put back, whichever value the caller chose.
    const bool kinematic = body && body->get_isKinematic();
    if (body)
        body->set_isKinematic(true);
    cachedTransform->set_localPosition(savedLocalPosition);
    cachedTransform->set_localRotation(savedLocalRotation);
    if (body)
        body->set_isKinematic(kinematic);
}

// Needs RestorePose to have run: a fixed joint with no connected body holds the prop to the world
// at the pose it has when the joint is made.
void PhysicsProp::RestoreJoints()
{
    if (fixedToWorld && !worldJoint)
    {
        worldJoint = get_gameObject()->AddComponent<ZelvoEngine::FixedJoint>();
        // Given to a newly made joint only; one that survived the run keeps its own limit.
        if (worldJoint)
            worldJoint->set_breakForce(breakForce);
    }
    if (!hinge && hingeSnapshot)
        hinge = get_gameObject()->AddComponent<ZelvoEngine::HingeJoint>();
    // Also applied to a hinge that survived, so both cases end with the recorded settings.
    if (hinge && hingeSnapshot)
        hingeSnapshot->ApplyTo(hinge);
}

// Undoes the unparenting done in Break. The effect returns to the prop's origin, and stopping it
// ends an emission still going from the last run.
void PhysicsProp::ReattachParticles()
{
    if (!breakParticles)
        return;
    Ref<Transform> particles = breakParticles->get_transform();
    particles->set_parent(get_transform());
    particles->set_localPosition(Vector3::get_zero());
    breakParticles->Stop();
}

// Projects the relative velocity on each contact normal, so a glancing hit counts for little:
// velocity (3, 4, 0) against normal (0, 1, 0) gives 4, not the full 5. With no contacts, or when
// no projection is above 0, the result is 0 and the point is the origin.
float PhysicsProp::ImpactSpeed(const Ref<ZelvoEngine::Collision>& collision, Vector3& point)
{
    float best = 0;
    point = Vector3::get_zero();
    Ref<managed::Array<ZelvoEngine::ContactPoint>> contacts = collision ? collision->get_contacts() : nullptr;
    if (!contacts)
        return best;
    const Vector3 velocity = collision->get_relativeVelocity();
    for (int32_t i = 0; i < contacts->GetLength(); ++i)
    {
        const ZelvoEngine::ContactPoint& contact = (*contacts)[i];
        const float speed = Vector3::Dot(velocity, contact.get_normal());
        if (speed > best)
        {
            best = speed;
            point = contact.get_point();
        }
    }
    return best;
}

void PhysicsProp::OnCollisionEnter(Ref<ZelvoEngine::Collision> collision)
{
    Vector3 point;
    const float speed = ImpactSpeed(collision, point);
    // A prop set to break on a rolling part or a critter ignores impact speed altogether; its
    // contacts come through OnTriggerEnter.
    if (!breakOnRollingPartContact && !breakOnCritterContact)
        Break(speed);
    if (fixedToWorld)
        return;
    // Spaces out sounds that were really played, since PlayImpactSound sets the time only then.
    // After a sound at 10.0 s, a hit at 10.2 s is silent and one at 10.3 s may sound.
    if (ZelvoEngine::Time::get_time() - lastImpactSoundTime > kImpactSoundInterval)
        PlayImpactSound(collision);
}

void PhysicsProp::OnTriggerEnter(Ref<Collider> other)
{
    if (!other)
        return;
    Ref<RollingSoundPart> rolling = other->GetComponent<RollingSoundPart>();
    Ref<NoiseCritter> critter = other->GetComponent<NoiseCritter>();
    // The force of 1 still has to pass the gate, so touching breaks a loose prop only if its
    // breakForce is below 1.
    if (breakOnRollingPartContact && rolling)
        Break(1);
    if (breakOnCritterContact && critter)
        Break(1);
}

bool PhysicsProp::PassesBreakGate(float force) const
{
    // A fixed prop breaks only once its world joint is gone, and then on any call.
    if (broken || fixedToWorld)
        return fixedToWorld && !worldJoint;
    // Strictly greater: with a breakForce of 5, a hit of 5 holds and 5.1 breaks. The default of
    // infinity holds against any force.
    return force > breakForce;
}

// The order matters: the particles, the sound and the neighbour search all use the prop's present
// position, so the move to the parking place comes last.
void PhysicsProp::Break(float force)
{
    if (!PassesBreakGate(force))
        return;
    // Set before the neighbours are told, because the search can find this prop too and a
    // neighbour may pass the break back. For a loose prop the flag turns those calls away.
    broken = true;
    if (breakParticles)
    {
        breakParticles->get_transform()->set_parent(Ref<Transform>());
        breakParticles->Play();
    }
    PlayBreakSound();
    // Keeps the prop from falling on from the parking place until a reset restores the flag.
    if (body)
        body->set_isKinematic(true);
    if (breakNeighbours)
        BreakNeighbours(force);
    get_transform()->set_position(kBrokenPropPosition);
}

// Hands on the same force, and each neighbour tests it against its own limit: a force of 12 breaks
// one with a breakForce of 10 and leaves one with 15. Neighbours with breakNeighbours set carry
// the break further. Colliders without a PhysicsProp on their own object are passed over.
void PhysicsProp::BreakNeighbours(float force)
{
    Ref<managed::Array<Ref<Collider>>> found =
        ZelvoEngine::Physics::OverlapSphere(get_transform()->get_position(), kNeighbourRadius);
    for (int32_t i = 0; found && i < found->GetLength(); ++i)
        if (Ref<Collider> collider = (*found)[i])
            if (Ref<PhysicsProp> neighbour = collider->GetComponent<PhysicsProp>())
                neighbour->Break(force);
}

void PhysicsProp::PlayBreakSound()
{
    Ref<SoundLibrary> sounds = playBreakSound ? GameDataRegistry::GetSounds() : nullptr;
    if (!sounds)
        return;
    // Set 2 has its own break sounds and any other number, 0 included, uses the first group.
    // Impact sounds differ: they need set 1 or 2 and are silent otherwise.
    Ref<AudioChoices> choices = SoundLibrary::Choices(impactSoundSet == 2 ? sounds->breaks2 : sounds->breaks1);
    Ref<SoundPlayer> player = choices ? SoundPlayer::get_Instance() : nullptr;
    if (!player)
        return;
    const Vector3 at = get_transform()->get_position();
    player->PlayRandomAtPosition(choices, at.x, at.y, at.z);
}

// Picks by normal speed: above 8 a heavy sound, above 2.5 and up to 8 a light one, otherwise none.
// The sound is placed at the strongest contact, so it is heard at the hit even if Break has just
// moved the prop away.
void PhysicsProp::PlayImpactSound(Ref<ZelvoEngine::Collision> collision)
{
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    if (!sounds || (impactSoundSet != 1 && impactSoundSet != 2))
        return;
    Ref<AudioChoices> light = SoundLibrary::Choices(impactSoundSet == 1 ? sounds->lightImpacts1 : sounds->lightImpacts2);
    Ref<AudioChoices> heavy = SoundLibrary::Choices(impactSoundSet == 1 ? sounds->heavyImpacts1 : sounds->heavyImpacts2);
    Ref<SoundPlayer> player = SoundPlayer::get_Instance();
    if (!light || !heavy || !player)
        return;
    Vector3 point;
    const float speed = ImpactSpeed(collision, point);
    if (speed > kHeavyImpactSpeed)
    {
        player->PlayRandomAtPosition(heavy, point.x, point.y, point.z);
        lastImpactSoundTime = ZelvoEngine::Time::get_time();
    }
    else if (speed > kLightImpactSpeed)
    {
        Ref<ZelvoEngine::AudioSource> source = player->PlayRandomAtPosition(light, point.x, point.y, point.z);
        lastImpactSoundTime = ZelvoEngine::Time::get_time();
        // Light sounds grow with speed: 4 gives 0.25, 6 gives 0.5 and 8, the fastest light hit,
        // gives 0.75.
        if (source)
            source->set_volume((speed - 2) * 0.125f);
    }
}

// The first call collects the source colliders and creates the proxy objects; each call then
// replaces the proxies' colliders and copies the shapes afresh, so a source resized between runs
// is followed.
void PhysicsProp::FitProxyColliders()
{
    using ZelvoEngine::BoxCollider;
    using ZelvoEngine::CapsuleCollider;
    using ZelvoEngine::SphereCollider;
    if (!useProxyColliders)
        return;
    if (!proxyTransforms)
    {
        proxySources = managed::New<managed::List<Ref<Collider>>>();
        // Collected before any proxy exists, so a proxy is not taken for a source. Inactive
        // children are included.
        get_gameObject()->GetComponentsInChildren<Collider>(true, proxySources);
        proxyTransforms = managed::New<managed::List<Ref<Transform>>>();
        const int32_t excludedA = PropLayerOf(kIgnoredProxyLayerA);
        const int32_t excludedB = PropLayerOf(kIgnoredProxyLayerB);
        for (int32_t i = 0; i < proxySources->get_Count();)
        {
            Ref<Collider> source = proxySources->get_Item(i);
            const int32_t layer = source->get_gameObject()->get_layer();
            if (layer == excludedA || layer == excludedB || source->get_isTrigger())
            {
                // Removed rather than skipped, because the last loop pairs the two lists by index.
                // The index stays put, as the next source has moved into this slot.
                proxySources->RemoveAt(i);
                continue;
            }
            Ref<GameObject> proxy =
                GameObject::Create(managed::String::FromUtf8((std::string(kProxyNamePrefix) + std::to_string(i)).c_str()));
            Ref<Transform> proxyTransform = proxy->get_transform();
            // As a child with an identity local pose and unit scale, the proxy moves and scales
            // with its source.
            proxyTransform->set_parent(source->get_transform());
            proxyTransform->set_localScale(Vector3::get_one());
            proxyTransform->set_localPosition(Vector3::get_zero());
            proxyTransform->set_localRotation(ZelvoEngine::Quaternion::get_identity());
            proxy->set_layer(proxyLayer);
            if (managed::As<Collider>(proxy->AddComponent(source->GetClass()->GetSystemType())))
                proxyTransforms->Add(proxyTransform);
            ++i;
        }
    }
    bool destroyed = false;
    for (int32_t i = 0; i < proxyTransforms->get_Count(); ++i)
        if (Ref<Transform> proxy = proxyTransforms->get_Item(i))
            if (Ref<Collider> old = proxy->get_gameObject()->GetComponent<Collider>())
            {
                // Destroy takes effect later in the frame, so GetComponent below can still return
                // the old collider. The destroyed flag makes the loop add a new one instead of
                // writing to one about to vanish.
                ZelvoEngine::Object::Destroy(old.Get());
                destroyed = true;
            }
    for (int32_t i = 0; i < proxyTransforms->get_Count() && i < proxySources->get_Count(); ++i)
    {
        Ref<Transform> proxy = proxyTransforms->get_Item(i);
        Ref<Collider> source = proxySources->get_Item(i);
        if (!proxy || !source)
            continue;
        Ref<GameObject> object = proxy->get_gameObject();
        managed::Class* klass = source->GetClass();
        Ref<Collider> made;
        // Compares the exact class; each branch copies the values that define its shape.
        if (klass == managed::ClassOf<SphereCollider>())
        {
            Ref<SphereCollider> sphere = object->GetComponent<SphereCollider>();
            if (!sphere || destroyed)
                sphere = object->AddComponent<SphereCollider>();
            Ref<SphereCollider> from = managed::As<SphereCollider>(source);
            if (sphere)
            {
                sphere->set_radius(from ? from->get_radius() : 0.5f);
                sphere->set_center(from ? from->get_center() : Vector3::get_zero());
            }
            made = sphere;
        }
        else if (klass == managed::ClassOf<BoxCollider>())
        {
            Ref<BoxCollider> box = object->GetComponent<BoxCollider>();
            if (!box || destroyed)
                box = object->AddComponent<BoxCollider>();
            Ref<BoxCollider> from = managed::As<BoxCollider>(source);
            if (box && from)
            {
                box->set_size(from->get_size());
                box->set_center(from->get_center());
            }
            made = box;
        }
        else if (klass == managed::ClassOf<CapsuleCollider>())
        {
            Ref<CapsuleCollider> capsule = object->GetComponent<CapsuleCollider>();
            if (!capsule || destroyed)
                capsule = object->AddComponent<CapsuleCollider>();
            Ref<CapsuleCollider> from = managed::As<CapsuleCollider>(source);
            if (capsule && from)
            {
                capsule->set_center(from->get_center());
                capsule->set_radius(from->get_radius());
                capsule->set_height(from->get_height());
                capsule->set_direction(from->get_direction());
            }
            made = capsule;
        }
        // Still null for a class other than the three above.
        if (made)
            made->set_sharedMaterial(proxyMaterial);
    }
}
}  // namespace Game
