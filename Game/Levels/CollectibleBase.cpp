#include "Game/Levels/CollectibleBase.h"

#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Levels/ProgressKeys.h"
#include "Game/Levels/ProgressStore.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::CollectibleBase, Game::kGameImage, "", "CollectibleBase")
{
    MANAGED_FIELD(collectEffect);
    MANAGED_FIELD(id).Private().NotSerialized();
    MANAGED_FIELD(isHidden).Private().NotSerialized();
    MANAGED_FIELD(isCollected).Private().NotSerialized();
    MANAGED_FIELD(Picked).Private().NotSerialized();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnTriggerEnter);
    MANAGED_METHOD(Collect);
    MANAGED_METHOD(SetHidden);
    MANAGED_METHOD(IsHidden);
    MANAGED_METHOD(get_Id);
    MANAGED_METHOD(add_Picked);
    MANAGED_METHOD(remove_Picked);
    MANAGED_METHOD(GetId).Virtual();
    MANAGED_METHOD(OnCollected).Virtual();
    MANAGED_METHOD(CountsAsPickup).Virtual();
    MANAGED_METHOD(CurrentLevelName);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::Transform;

Ref<String> CollectibleBase::CurrentLevelName()
{
    Ref<LevelContext> context = LevelContext::get_Instance();
    return context ? context->GetLevelNameOrLoaded() : nullptr;
}

int32_t CollectibleBase::ReadFoundState(const Ref<String>& level, const Ref<String>& id)
{
    try
    {
        return ProgressStore::GetCollectibleState(level, id);
    }
    catch (const managed::ManagedException&)
    {
        ZelvoEngine::Debug::LogError(String::FromUtf8("the saved found-state of " + id->ToUtf8() + " in " + level->ToUtf8() +
                                                      " is damaged; it counts as never found"));
        ProgressStore::Store->DeleteKey(level + ProgressKeys::KeyText(ProgressKeys::kCollectibleSeparator) + id);
        return 0;
    }
}

void CollectibleBase::Start()
{
    id = GetId();
    Ref<String> level = CurrentLevelName();
    if (isHidden || !level || !ProgressStore::Store || !id || id->get_Length() == 0)
        return;
    if (ReadFoundState(level, id) > 0)
        if (Ref<Transform> mark = get_transform()->Find(String::FromUtf8(kUnfoundMarkName)))
            mark->get_gameObject()->SetActive(false);
}

void CollectibleBase::OnTriggerEnter(Ref<ZelvoEngine::Collider> other)
{
    if (isHidden || isCollected || !other)
        return;
    for (Ref<Transform> at = other->get_transform(); at; at = at->get_parent())
        if (Ref<PartBase> part = at->GetComponent<PartBase>())
        {
            if (part->contraption)
                Collect();
            return;
        }
}

void CollectibleBase::Collect()
{
    if (isHidden || isCollected)
        return;
    isCollected = true;
    Ref<Transform> transform = get_transform();
    if (collectEffect)
        ZelvoEngine::Object::Instantiate(collectEffect.Get(), transform->get_position(), transform->get_rotation());
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    Ref<SoundPlayer> player = SoundPlayer::get_Instance();
    if (sounds && player && sounds->collectSounds && sounds->collectSounds->get_Count() > 0)
    {
        const ZelvoEngine::Vector3 at = transform->get_position();
        player->PlayRandomAtPosition(SoundLibrary::Choices(sounds->collectSounds), at.x, at.y, at.z);
    }
    SetHidden(true);
    if (CountsAsPickup())
        if (Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector())
            ++director->pickupsCollected;
    OnCollected();
    if (Ref<PickedEvent> handlers = Picked)
        handlers->Invoke(Ref<CollectibleBase>(this));
}

void CollectibleBase::SetShown(const Ref<Transform>& at, bool shown)
{
    if (Ref<ZelvoEngine::Renderer> renderer = at->GetComponent<ZelvoEngine::Renderer>())
        renderer->set_enabled(shown);
    if (Ref<ZelvoEngine::Collider> collider = at->GetComponent<ZelvoEngine::Collider>())
        collider->set_enabled(shown);
    for (int32_t i = 0; i < at->get_childCount(); ++i)
        SetShown(at->GetChild(i), shown);
}

void CollectibleBase::SetHidden(bool hidden)
{
    isHidden = hidden;
    SetShown(get_transform(), !hidden);
}

Ref<String> CollectibleBase::GetId() { return get_gameObject()->get_name(); }
void CollectibleBase::OnCollected() {}
bool CollectibleBase::CountsAsPickup() { return true; }
}  // namespace Game
