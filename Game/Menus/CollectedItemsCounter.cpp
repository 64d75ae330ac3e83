/*
 * Listens for pick-ups and shows the director's running total with a shadow text, a bump and a
 * burst of particles. The event handler only sets flags; Update reads the total and does the
 * drawing. Listening lasts from Awake to OnDestroy, whether or not the counter is visible.
 */
#include "Game/Menus/CollectedItemsCounter.h"

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/ProgressStore.h"
#include "Platform/Managed/Text/Numbers.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/ParticleSystem.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::CollectedItemsCounter, Game::kGameImage, "", "CollectedItemsCounter")
{
    MANAGED_FIELD(countText);
    MANAGED_FIELD(countShadow);
    MANAGED_FIELD(textDirty);
    MANAGED_FIELD(playBump);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(OnItemCollected);
    MANAGED_METHOD(Update);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::Transform;

namespace
{
Ref<Transform> CounterChild(const Ref<Transform>& root, const char* name) { return root->Find(String::FromUtf8(name)); }

Ref<ZelvoEngine::TextMesh> CounterText(const Ref<Transform>& root, const char* name)
{
    // A missing child gives null, and Update then skips that text.
    Ref<Transform> child = CounterChild(root, name);
    return child ? child->GetComponent<ZelvoEngine::TextMesh>() : nullptr;
}
}  // namespace

void CollectedItemsCounter::Awake()
{
    countText = CounterText(get_transform(), kCountName);
    countShadow = CounterText(get_transform(), kCountShadowName);
    TypedEventHub<CollectiblePicked>::AddListener(
        TypedEventHub<CollectiblePicked>::Handler::FromMethod(Ref<CollectedItemsCounter>(this), &CollectedItemsCounter::OnItemCollected));
}

void CollectedItemsCounter::Start()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    const bool sandbox = director && director->sandboxMode;
    // Both conditions must hold: a sandbox level and the stored setting, which counts as off if it
    // was never saved. Switching the object off also stops its Update, so flags set meanwhile wait
    // until it is active again.
    get_gameObject()->SetActive(sandbox && ProgressStore::GetBool(String::FromUtf8(kShownKey), false, ProgressStore::LocalStore, nullptr));
}

void CollectedItemsCounter::OnDestroy()
{
    // The handler is built anew from the same object and method as in Awake, which is what
    // identifies the one to remove.
    TypedEventHub<CollectiblePicked>::RemoveListener(
        TypedEventHub<CollectiblePicked>::Handler::FromMethod(Ref<CollectedItemsCounter>(this), &CollectedItemsCounter::OnItemCollected));
}

void CollectedItemsCounter::OnItemCollected(CollectiblePicked)
{
    // Nothing is counted here, so three pick-ups in one frame still lead to one redraw with the
    // right total.
    textDirty = true;
    playBump = true;
}

void CollectedItemsCounter::Update()
{
    // The flag starts out true, so the first update draws the current count without a bump. With
    // no director the text is 0.
    if (textDirty)
    {
        textDirty = false;
        Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
        const Ref<String> shown = managed::Int32::ToString(director ? director->itemsCollected : 0);
        if (countText)
            countText->set_text(shown);
        if (countShadow)
            countShadow->set_text(shown);
    }
    if (playBump)
    {
        playBump = false;
        // The two effects are looked up separately at each bump; if one child or its component is
        // missing, the other still plays.
        Ref<Transform> bump = CounterChild(get_transform(), kBumpName);
        if (Ref<ZelvoEngine::Animation> animation = bump ? bump->GetComponent<ZelvoEngine::Animation>() : nullptr)
            animation->Play();
        Ref<Transform> burst = CounterChild(get_transform(), kBurstName);
        if (Ref<ZelvoEngine::ParticleSystem> particles = burst ? burst->GetComponent<ZelvoEngine::ParticleSystem>() : nullptr)
            particles->Play();
    }
}
}  // namespace Game
