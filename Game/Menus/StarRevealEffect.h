#pragma once
// StarRevealEffect: the reveal element of the level-complete unlock pop-ups: a locked and an
// unlocked look, and the staging of a newly unlocked part (three backdrops and a copy of the part's
// look in a holder; a sound and the holder's animation 2.8 s later, a particle burst at 3.8 s). An
// animation cut off by disabling resumes where it was when the object is enabled again.
#include "Game/Framework/BaseBehaviour.h"
#include "ScriptApi/Core/GameObject.h"

namespace ZelvoEngine
{
class Animation;
}

namespace Game
{
class GameDataRegistry;

class StarRevealEffect : public BaseBehaviour
{
    MANAGED_CLASS(StarRevealEffect, BaseBehaviour)
public:
    static constexpr const char* kLockedName = "Locked";
    static constexpr const char* kUnlockedName = "Unlocked";
    static constexpr const char* kItemHolderPath = "Stage/Item";
    static constexpr const char* kFlashPath = "Stage/Flash";
    static constexpr const char* kParticlePath = "Stage/Burst";
    static constexpr const char* kLitPrefix = "Lit";
    static constexpr float kSoundDelay = 2.8f;
    static constexpr float kParticleDelay = 3.8f;
    static constexpr float kBackdropScale = 3.0f;
    static constexpr float kItemScale = 2.75f;

    managed::Ref<GameDataRegistry> gameData;
    managed::Ref<ZelvoEngine::Object> backdropPrefab;
    managed::Ref<ZelvoEngine::GameObject> lockedLook;
    managed::Ref<ZelvoEngine::GameObject> unlockedLook;
    managed::Ref<ZelvoEngine::GameObject> itemHolder;
    managed::Ref<ZelvoEngine::GameObject> flashObject;
    managed::Ref<ZelvoEngine::GameObject> particleObject;
    bool soundTimerActive = false;
    float soundTimer = 0;
    bool particleTimerActive = false;
    float particleTimer = 0;
    managed::Ref<ZelvoEngine::Animation> runningAnimation;
    float animationTime = 0;

    void Awake();
    void OnEnable();
    void Update();
    void Reset();
    bool HasLockedObject() { return static_cast<bool>(lockedLook); }
    void ShowLocked();
    void ShowUnlocked();
    void ShowItem(int32_t kind);
    // The renderer and collider of the target and of its whole subtree.
    static void SetVisible(managed::Ref<ZelvoEngine::GameObject> target, bool visible);

private:
    void FindStage();
};
}  // namespace Game
