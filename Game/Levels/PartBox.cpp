/*
 * Lets the player's contraption collect a box by touching it. Trigger contacts and direct TakePart
 * calls pass the same tests before Collect runs, which plays the effect and sound, hides the box,
 * sends the level event and ends in a hook for subclasses. Part unlock boxes and reward boxes also
 * read a saved found state, at Start and again when a restart comes while they are hidden.
 */
#include "Game/Levels/PartBox.h"

#include <string>

#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/LevelObjects/PhysicsProp.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/CollectibleBase.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/RewardBox.h"
#include "Game/Levels/PartUnlockBox.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/BoxCollider.h"

MANAGED_REGISTER(Game::PartBox, Game::kGameImage, "", "PartBox")
{
    MANAGED_FIELD(collectEffect);
    MANAGED_FIELD(isCollected).Private().NotSerialized();
    MANAGED_FIELD(startPosition).Private().NotSerialized();
    MANAGED_FIELD(hasStarted).Private().NotSerialized();
    MANAGED_FIELD(isHidden).Private().NotSerialized();
    MANAGED_FIELD(hasPhysicsProp).Private().NotSerialized();
    MANAGED_FIELD(isPersistent).Private().NotSerialized();
    MANAGED_FIELD(wasFoundBefore).Private().NotSerialized();
    MANAGED_FIELD(boxKey).Private().NotSerialized();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(OnTriggerEnter);
    MANAGED_METHOD(TakePart);
    MANAGED_METHOD(SetCollected).Virtual();
    MANAGED_METHOD(Collect).Virtual();
    MANAGED_METHOD(OnCollected).Virtual();
    MANAGED_METHOD(OnUiEvent).Virtual();
    MANAGED_METHOD(GetBoxKey).Virtual();
    MANAGED_METHOD(ResetToStart);
    MANAGED_METHOD(IsHidden);
    MANAGED_METHOD(StartPosition);
    MANAGED_METHOD(FindPartInParents);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Transform;
using UiHub = TypedEventHub<UiEvent>;

void PartBox::Start()
{
    // Recorded together with hasStarted, so ResetToStart never moves the box to a position that
    // was not yet read.
    startPosition = get_transform()->get_position();
    hasStarted = true;
    hasPhysicsProp = static_cast<bool>(GetComponent<PhysicsProp>());
    isPersistent = IsInstanceOf(PartUnlockBox::StaticClass()) || IsInstanceOf(RewardBox::StaticClass());
    if (isPersistent)
    {
        // The key has to be set before the load, which skips the store when the key is null or
        // empty.
        boxKey = GetBoxKey();
        LoadSavedState();
    }
    UiHub::AddListener(UiHub::Handler::FromMethod(Ref<PartBox>(this), &PartBox::OnUiEvent));
}

// This builds a new handler, so removal depends on handlers matching by target and method rather
// than by identity.
void PartBox::OnDestroy() { UiHub::RemoveListener(UiHub::Handler::FromMethod(Ref<PartBox>(this), &PartBox::OnUiEvent)); }

Ref<PartBase> PartBox::FindPartInParents(Ref<ZelvoEngine::Collider> collider)
{
    if (!collider)
        return nullptr;
    // The search begins at the collider's own object and climbs, so the nearest part wins when
    // parts are nested.
    for (Ref<Transform> at = collider->get_transform(); at; at = at->get_parent())
        if (Ref<PartBase> part = at->GetComponent<PartBase>())
            return part;
    return nullptr;
}

// A part counts in one of three ways: its kind always collects, it is connected to the core, or it
// shares a groupIndex with some part closer to the core than kCoreReach. For example, a loose part
// of group 2 still counts while another group 2 part sits near the core.
bool PartBox::CountsAsContact(Ref<PartBase> part, Ref<ZelvoEngine::Collider> collider)
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    Ref<Contraption> contraption = director ? director->get_Contraption() : nullptr;
    if (!part || !contraption)
        return false;
    // Refreshed before the connection test below, so that the answer does not rest on links from
    // before a break.
    contraption->UpdateConnectivity();
    Ref<PartBase> core = contraption->FindCorePart();
    // Tested ahead of the core check, so an always-collecting part counts even when the
    // contraption has no core.
    if (part->kind == kAlwaysCollectingKind || contraption->IsConnectedToCore(part, collider))
        return true;
    if (!core)
        return false;
    const ZelvoEngine::Vector3 coreAt = core->get_transform()->get_position();
    Ref<Contraption::PartList> parts = contraption->get_PartList();
    for (int32_t i = 0; parts && i < parts->get_Count(); ++i)
    {
        Ref<PartBase> other = parts->get_Item(i);
        // The touching part is not excluded from the list, so its own closeness to the core is
        // enough.
        if (other && other->groupIndex == part->groupIndex &&
            (other->get_transform()->get_position() - coreAt).get_magnitude() < kCoreReach)
            return true;
    }
    return false;
}

void PartBox::OnTriggerEnter(Ref<ZelvoEngine::Collider> other)
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (isHidden || !director || director->get_GameState() == kNoCollectState)
        return;
    if (CountsAsContact(FindPartInParents(other), other))
        Collect();
}

// For callers that already hold the part: no parent search is made, and the connection test gets a
// null collider.
void PartBox::TakePart(Ref<PartBase> part)
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (isHidden || !director || director->get_GameState() == kNoCollectState)
        return;
    if (CountsAsContact(part, nullptr))
        Collect();
}

// Effect and sound are independent: a missing prefab, library, player or sound skips only its own
// piece.
void PartBox::PlayCollectPresentation(bool announcing)
{
    Ref<Transform> transform = get_transform();
    if (collectEffect)
        ZelvoEngine::Object::Instantiate(collectEffect.Get(), transform->get_position(), transform->get_rotation());
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    Ref<SoundPlayer> player = SoundPlayer::get_Instance();
    Ref<ZelvoEngine::AudioSource> sound = sounds ? (announcing ? sounds->announcingBox : sounds->partBox) : nullptr;
    if (player && sound)
        player->PlayOneShot(sound);
}

void PartBox::Collect()
{
    // Several colliders of a contraption can enter the trigger, and this keeps the effect, the
    // event and the hook to one run until the box is shown again.
    if (isCollected)
        return;
    PlayCollectPresentation(false);
    // Set ahead of the virtual SetCollected, so a Collect call made from inside an override
    // returns at once.
    isCollected = true;
    SetCollected(true);
    TypedEventHub<LevelObjectTriggered>::Send(LevelObjectTriggered());
    OnCollected();
}

void PartBox::OnCollected() {}

Ref<managed::String> PartBox::GetBoxKey() { return managed::String::Empty(); }

// Walks all descendants but leaves the parent's own object active. Showing activates every child,
// whatever its state was before hiding.
void PartBox::SetChildrenShown(const Ref<Transform>& parent, bool shown)
{
    for (int32_t i = 0; i < parent->get_childCount(); ++i)
    {
        Ref<Transform> child = parent->GetChild(i);
        if (Ref<ZelvoEngine::Renderer> renderer = child->GetComponent<ZelvoEngine::Renderer>())
            renderer->set_enabled(shown);
        child->get_gameObject()->SetActive(shown);
        SetChildrenShown(child, shown);
    }
}

// True hides the box and marks it collected; false brings it back and makes it collectable again.
// Both flags move together here.
void PartBox::SetCollected(bool hidden)
{
    if (Ref<ZelvoEngine::Renderer> renderer = GetComponent<ZelvoEngine::Renderer>())
        renderer->set_enabled(!hidden);
    SetChildrenShown(get_transform(), !hidden);
    isHidden = hidden;
    isCollected = hidden;
    // The box's own animations pause with it.
    Ref<managed::Array<Ref<ZelvoEngine::Animation>>> animations = GetComponents<ZelvoEngine::Animation>();
    for (int32_t i = 0; animations && i < animations->GetLength(); ++i)
        (*animations)[i]->set_enabled(!hidden);
    Ref<managed::Array<Ref<ZelvoEngine::BoxCollider>>> colliders = GetComponents<ZelvoEngine::BoxCollider>();
    for (int32_t i = 0; colliders && i < colliders->GetLength(); ++i)
        (*colliders)[i]->set_enabled(!hidden);
    if (Ref<ZelvoEngine::Rigidbody> body = GetComponent<ZelvoEngine::Rigidbody>())
    {
        // Hidden gives kinematic. Shown with a PhysicsProp gives false || false, so the body moves
        // freely; shown without one it stays kinematic.
        body->set_isKinematic(hidden || !hasPhysicsProp);
        body->set_detectCollisions(!hidden);
    }
}

void PartBox::OnUiEvent(UiEvent event)
{
    if (!isPersistent)
        return;
    Ref<ZelvoEngine::Rigidbody> body = GetComponent<ZelvoEngine::Rigidbody>();
    // A hidden box returns on restart only if the store says it was found; otherwise
    // LoadSavedState leaves it hidden.
    if (isHidden && event.code == UiEvent::Restart)
    {
        LoadSavedState();
        if (body)
            body->set_isKinematic(true);
    }
    else if (!isHidden && hasPhysicsProp && event.code == UiEvent::Play && body)
        body->set_isKinematic(false);
}

void PartBox::ResetToStart()
{
    // A collected box keeps its place, and a box whose Start has not run has no position to return
    // to.
    if (hasStarted && !isCollected)
        get_transform()->set_position(startPosition);
}

void PartBox::LoadSavedState()
{
    Ref<LevelContext> context = LevelContext::get_Instance();
    // Any count above zero means found. When the key, context or store is missing, wasFoundBefore
    // keeps its earlier value.
    if (boxKey && boxKey->get_Length() > 0 && context && ProgressStore::Store)
        wasFoundBefore = CollectibleBase::ReadFoundState(context->GetLevelNameOrLoaded(), boxKey) > 0;
    if (!wasFoundBefore)
        return;
    // Shown first: showing the box activates every child, the mark among them.
    if (isHidden)
        SetCollected(false);
    if (Ref<Transform> mark = get_transform()->Find(managed::String::FromUtf8(kUnfoundMarkName)))
        mark->get_gameObject()->SetActive(false);
}
}  // namespace Game
