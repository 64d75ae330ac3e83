/*
 * Switches a star between its locked and unlocked looks and stages the reveal of an item inside
 * the unlocked one. ShowItem places the copies and starts two timers; Update counts them down,
 * then plays sound and animation and, separately, the particles. The looks are switched through
 * renderers and colliders, not by deactivating objects. While the reveal animation plays, Update
 * notes its time, so OnEnable can pick it up again after the object has been disabled.
 */
#include "Game/Menus/StarRevealEffect.h"

#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Services/AltMaterialSet.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Animation/AnimationClip.h"
#include "ScriptApi/Animation/AnimationState.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/ParticleSystem.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::StarRevealEffect, Game::kGameImage, "", "StarRevealEffect")
{
    MANAGED_FIELD(gameData);
    MANAGED_FIELD(backdropPrefab);
    MANAGED_FIELD(lockedLook).Private();
    MANAGED_FIELD(unlockedLook).Private();
    MANAGED_FIELD(itemHolder).Private();
    MANAGED_FIELD(flashObject).Private();
    MANAGED_FIELD(particleObject).Private();
    MANAGED_FIELD(soundTimerActive).Private();
    MANAGED_FIELD(soundTimer).Private();
    MANAGED_FIELD(particleTimerActive).Private();
    MANAGED_FIELD(particleTimer).Private();
    MANAGED_FIELD(runningAnimation).Private();
    MANAGED_FIELD(animationTime).Private();
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(Reset);
    MANAGED_METHOD(HasLockedObject);
    MANAGED_METHOD(ShowLocked);
    MANAGED_METHOD(ShowUnlocked);
    MANAGED_METHOD(ShowItem);
    MANAGED_METHOD(SetVisible);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
Ref<GameObject> RevealChild(const Ref<Transform>& parent, const char* path)
{
    Ref<Transform> child = parent ? parent->Find(String::FromUtf8(path)) : nullptr;
    return child ? child->get_gameObject() : nullptr;
}

// Finds the state of the animation's default clip by that clip's name; null when no clip is set.
// The animation itself must not be null.
Ref<ZelvoEngine::AnimationState> RevealClipState(const Ref<ZelvoEngine::Animation>& animation)
{
    Ref<ZelvoEngine::AnimationClip> clip = animation->get_clip();
    return clip ? animation->get_Item(clip->get_name()) : nullptr;
}

// Parents a copy under the holder with its look swapped and its place and size set.
void StageRevealCopy(const Ref<GameObject>& copy, const Ref<GameObject>& holder, const Ref<AltMaterialSet>& looks, Vector3 at, float scale)
{
    // Parented first, because the position and scale set below are meant relative to the holder.
    copy->get_transform()->set_parent(holder->get_transform());
    if (looks)
        looks->Apply(copy, String::FromUtf8(StarRevealEffect::kLitPrefix));
    copy->get_transform()->set_localPosition(at);
    copy->get_transform()->set_localScale(Vector3(scale, scale, scale));
}
}  // namespace

void StarRevealEffect::Awake()
{
    // Must run before ShowLocked or ShowUnlocked is called: until both looks are found, those
    // calls have nothing to switch.
    lockedLook = RevealChild(get_transform(), kLockedName);
    unlockedLook = RevealChild(get_transform(), kUnlockedName);
    SetVisible(lockedLook, false);
    SetVisible(unlockedLook, false);
}

void StarRevealEffect::OnEnable()
{
    // Nothing to resume on the first enable, or once the animation has run to its end.
    if (!runningAnimation)
        return;
    runningAnimation->Play();
    // The time is set after Play, so the clip goes on from where Update last saw it instead of
    // from the start.
    if (Ref<ZelvoEngine::AnimationState> state = RevealClipState(runningAnimation))
        state->set_time(animationTime);
}

void StarRevealEffect::Reset()
{
    SetVisible(unlockedLook, false);
    SetVisible(lockedLook, false);
}

void StarRevealEffect::ShowLocked()
{
    SetVisible(unlockedLook, false);
    SetVisible(lockedLook, true);
}

void StarRevealEffect::ShowUnlocked()
{
    SetVisible(lockedLook, false);
    SetVisible(unlockedLook, true);
}

// Switches renderer and collider on the target and on everything below it. The objects themselves
// stay active, so components such as the animation and particle system remain usable. A null
// target is ignored, which covers a look that was not found.
void StarRevealEffect::SetVisible(Ref<GameObject> target, bool visible)
{
    if (!target)
        return;
    if (Ref<ZelvoEngine::Renderer> renderer = target->GetComponent<ZelvoEngine::Renderer>())
        renderer->set_enabled(visible);
    if (Ref<ZelvoEngine::Collider> collider = target->GetComponent<ZelvoEngine::Collider>())
        collider->set_enabled(visible);
    const Ref<Transform> transform = target->get_transform();
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
        SetVisible(transform->GetChild(i)->get_gameObject(), visible);
}

// Looks the three parts up beneath the unlocked look. Each becomes null if its path is not there,
// and the later steps test for that.
void StarRevealEffect::FindStage()
{
    const Ref<Transform> unlocked = unlockedLook ? unlockedLook->get_transform() : nullptr;
    itemHolder = RevealChild(unlocked, kItemHolderPath);
    flashObject = RevealChild(unlocked, kFlashPath);
    particleObject = RevealChild(unlocked, kParticlePath);
}

// Because the copies are placed under the unlocked look, later calls to Reset, ShowLocked or
// ShowUnlocked switch them along with it.
void StarRevealEffect::ShowItem(int32_t kind)
{
    FindStage();
    const Ref<AltMaterialSet> looks = AltMaterialSet::Load();
    // Without a holder or a backdrop prefab the loop does not run at all.
    for (int32_t i = 0; itemHolder && backdropPrefab && i < 3; ++i)
    {
        // The backdrop must be a game object.
        Ref<GameObject> backdrop = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(backdropPrefab.Get()));
        StageRevealCopy(backdrop, itemHolder, looks, Vector3(0, 0, 0.1f), kBackdropScale);
    }
    // The editor-set registry takes precedence; the scene's own is the fallback.
    Ref<GameDataRegistry> data = gameData ? gameData : SceneRefs::GetGameData();
    Ref<GameObject> prefab = data ? data->GetPartPrefab(kind) : nullptr;
    Ref<PartBase> part = prefab ? prefab->GetComponent<PartBase>() : nullptr;
    if (itemHolder && part && part->visual)
    {
        // A visual that is not a game object gives null here and is left out, while the backdrops
        // and timers go on.
        Ref<GameObject> item = managed::As<GameObject>(ZelvoEngine::Object::Instantiate(part->visual.Get()));
        if (item)
            StageRevealCopy(item, itemHolder, looks, Vector3(0, 0, 0), kItemScale);
    }
    // The timers start even when no item could be made, so the flash is still hidden and the
    // particles still play.
    soundTimerActive = true;
    soundTimer = kSoundDelay;
    particleTimerActive = true;
    particleTimer = kParticleDelay;
}

void StarRevealEffect::Update()
{
    const float dt = ZelvoEngine::Time::get_deltaTime();
    // The time is taken off only while the timer is active. With 0.5 s left and frames of 0.2 s,
    // the remainder goes 0.3, 0.1, -0.1 and the third frame fires; clearing the flag makes it fire
    // once.
    if (soundTimerActive && (soundTimer -= dt) <= 0)
    {
        soundTimerActive = false;
        if (itemHolder)
        {
            Ref<GameDataRegistry> data = gameData ? gameData : SceneRefs::GetGameData();
            Ref<SoundPlayer> player = SoundPlayer::get_Instance();
            if (data && data->soundLibrary && player)
                player->PlayOneShot(data->soundLibrary->partUnlocked);
            if (Ref<ZelvoEngine::Animation> animation = itemHolder->GetComponent<ZelvoEngine::Animation>())
            {
                animation->Play();
                // Remembered so that the block at the end of this method tracks it, beginning in
                // this same frame.
                runningAnimation = animation;
            }
        }
        // The flash ends as the reveal begins, whether or not a holder was found.
        if (Ref<ZelvoEngine::Renderer> renderer = flashObject ? flashObject->GetComponent<ZelvoEngine::Renderer>() : nullptr)
            renderer->set_enabled(false);
    }
    if (particleTimerActive && (particleTimer -= dt) <= 0)
    {
        particleTimerActive = false;
        if (Ref<ZelvoEngine::ParticleSystem> particles =
                particleObject ? particleObject->GetComponent<ZelvoEngine::ParticleSystem>() : nullptr)
            particles->Play();
    }
    // Saved every frame because OnEnable needs the last time reached. Once the clip stops, the
    // reference is dropped, so a later enable does not play it again.
    if (runningAnimation)
    {
        if (!runningAnimation->get_isPlaying())
            runningAnimation = nullptr;
        else if (Ref<ZelvoEngine::AnimationState> state = RevealClipState(runningAnimation))
            animationTime = state->get_time();
    }
}
}  // namespace Game
