/*
 * Grants parts of one kind when the box is collected and presents them to the player. Awake
 * prepares an invisible preview; OnCollected pays the reward, calls Unlock on a first find and
 * then raises the two events. Unlock saves the find, reveals the preview and may set
 * noticePending, which OnUiEvent uses up at the next Restart to open the notice.
 */
#include "Game/Levels/PartUnlockBox.h"

#include <string>

#include "Game/Contraption/PartBase.h"
#include "Game/Contraption/PartKind.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/RewardBox.h"
#include "ScriptApi/Animation/AnimationClip.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::PartUnlockBox, Game::kGameImage, "", "PartUnlockBox")
{
    MANAGED_FIELD(partKind);
    MANAGED_FIELD(partAmount);
    MANAGED_FIELD(noticeContent);
    MANAGED_FIELD(revealClip);
    MANAGED_FIELD(previewTransform).Private().NotSerialized();
    MANAGED_FIELD(previewRoot).Private().NotSerialized();
    MANAGED_FIELD(noticePending).Private().NotSerialized();
    MANAGED_FIELD(Collected).Private().NotSerialized();
    MANAGED_STATIC_FIELD(AnyCollected);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnCollected).Virtual();
    MANAGED_METHOD(OnUiEvent).Virtual();
    MANAGED_METHOD(GetBoxKey).Virtual();
    MANAGED_METHOD(add_Collected);
    MANAGED_METHOD(remove_Collected);
    MANAGED_METHOD(add_AnyCollected);
    MANAGED_METHOD(remove_AnyCollected);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;

Ref<PartUnlockBox::BoxEvent> PartUnlockBox::AnyCollected;

void PartUnlockBox::Awake() { BuildPreview(); }

// Clones the look of each registered prefab whose kind equals partKind. With several matches they
// share one root, and previewTransform refers to the last clone. With no match both preview fields
// stay null, which Unlock checks for.
void PartUnlockBox::BuildPreview()
{
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    Ref<GameDataRegistry::Prefabs> prefabs = data ? data->partPrefabs : nullptr;
    for (int32_t i = 0; prefabs && i < prefabs->get_Count(); ++i)
    {
        Ref<GameObject> prefab = prefabs->get_Item(i);
        Ref<PartBase> part = prefab ? prefab->GetComponent<PartBase>() : nullptr;
        if (!part || part->kind != partKind)
            continue;
        // Created only once a match exists; kind 7 gives the name PartPreview_7.
        if (!previewRoot)
            previewRoot = GameObject::Create(String::FromUtf8(kPreviewRootFormat + std::to_string(partKind)));
        // The visual alone is preferred; the whole prefab is cloned only when the part has none.
        Ref<GameObject> look = part->visual ? part->visual : prefab;
        Ref<GameObject> clone = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(look.Get()));
        if (!clone)
            continue;
        clone->set_layer(get_gameObject()->get_layer());
        clone->set_name(String::FromUtf8(kPreviewName));
        previewTransform = clone->get_transform();
        previewTransform->set_parent(previewRoot->get_transform());
        // The clone sits exactly on the root, so Unlock only has to move the root to place it.
        previewTransform->set_localPosition(ZelvoEngine::Vector3(0, 0, 0));
        previewTransform->set_localRotation(ZelvoEngine::Quaternion::get_identity());
        // Invisible until Unlock enables this same renderer.
        if (Ref<ZelvoEngine::Renderer> renderer = clone->GetComponent<ZelvoEngine::Renderer>())
            renderer->set_enabled(false);
        if (revealClip)
        {
            Ref<ZelvoEngine::Animation> animation = clone->AddComponent<ZelvoEngine::Animation>();
            // The clip must not run while the preview is hidden. It is added under its own name
            // because Unlock plays it by that name.
            animation->set_playAutomatically(false);
            animation->AddClip(revealClip.Get(), revealClip->get_name());
        }
    }
}

Ref<String> PartUnlockBox::GetBoxKey() { return RewardBox::KeyFromHierarchy(*this); }

// The key is built from the part kind and not from the box, so all boxes of one kind share a
// single shown flag.
Ref<String> PartUnlockBox::NoticeKey() const
{
    return String::FromUtf8(kNoticeKeyPrefix + PartKindName(partKind)->ToUtf8());
}

void PartUnlockBox::OnCollected()
{
    RewardBox::PayReward(*this);
    Ref<LevelContext> context = LevelContext::get_Instance();
    // Parts are granted only on a first find, with a level, a store and a non-empty key to record
    // it under. The events below are raised even when this is skipped.
    if (!wasFoundBefore && context && ProgressStore::Store && boxKey && boxKey->get_Length() > 0)
        Unlock(context->GetLevelNameOrLoaded());
    // The local reference keeps the delegate alive if a handler unsubscribes during the call.
    if (Ref<BoxEvent> any = AnyCollected)
        any->Invoke();
    if (Ref<BoxCollectedEvent> handlers = Collected)
        handlers->Invoke(Ref<PartBox>(this));
}

void PartUnlockBox::Unlock(const Ref<String>& level)
{
    ProgressStore::MarkPartBoxOpened(level, boxKey);
    // A negative amount from damaged level data would take parts away.
    ProgressStore::AddLevelParts(level, PartKindName(partKind), partAmount > 0 ? partAmount : 0, true);
    if (previewRoot && previewTransform)
    {
        Ref<Transform> transform = get_transform();
        // Two units behind the box along its forward axis: a box at the origin facing (0, 0, 1)
        // shows the preview at (0, 0, -2).
        previewRoot->get_transform()->set_position(transform->get_position() - transform->get_forward() * 2.0f);
        if (Ref<ZelvoEngine::Renderer> renderer = previewTransform->GetComponent<ZelvoEngine::Renderer>())
            renderer->set_enabled(true);
        Ref<ZelvoEngine::Animation> animation = previewTransform->GetComponent<ZelvoEngine::Animation>();
        if (animation && revealClip)
            animation->Play(revealClip->get_name());
    }
    // The shown flag is only read here and written when the notice opens, so leaving before
    // Restart does not use up the notice for this kind.
    if (noticeContent)
        noticePending = !ProgressStore::GetBool(NoticeKey(), false, ProgressStore::LocalStore, nullptr);
}

void PartUnlockBox::OnUiEvent(UiEvent event)
{
    // The base handles every event first, including those the notice ignores.
    PartBox::OnUiEvent(event);
    if (!noticePending || event.code != UiEvent::Restart)
        return;
    // Set before OpenPrompt is sent, so the content is in place when the prompt is asked for.
    if (Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector())
        director->goalInfoTarget = noticeContent;
    // Cleared so that a later Restart does not open the notice again.
    noticePending = false;
    ProgressStore::SetBool(NoticeKey(), true, ProgressStore::LocalStore);
    TypedEventHub<UiEvent>::Send(UiEvent(UiEvent::OpenPrompt));
}
}  // namespace Game
