#pragma once
// SoundPlayer: the game's one shared sound component. Short sounds are clones of sound prefabs (an
// AudioSource on a prefab object), at most 20 live ones of each kind at once, cleaned up when their
// clip ends; looping sounds are attached to the objects that make them, and emitters of one looping
// sound can share one audible source (LoopSoundGroup). One mute setting, kept in the settings store,
// applies to everything; the player pauses and resumes its sounds with the game, and stops the short
// sounds when a scene starts. A persistent singleton.
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/SingletonBehaviour.h"
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
class LoopSoundGroup;

class SoundPlayer : public SingletonBehaviour<SoundPlayer>
{
    MANAGED_CLASS(SoundPlayer, SingletonBehaviour<SoundPlayer>)
public:
    using SourceList = managed::List<managed::Ref<ZelvoEngine::AudioSource>>;
    using MuteChangedHandler = managed::Delegate<void(bool)>;

    // The most live short sounds of each kind.
    static constexpr int32_t kMaxShortSounds = 20;
    // A guarded call does not repeat a clip within this many seconds of real time.
    static constexpr float kRepeatGuardSeconds = 0.15f;
    static constexpr int32_t kMuteKeyCode = 115;
    static constexpr const char* kMuteSettingKey = "SoundMuted";
    static constexpr const char* kShortSoundPrefix = "OneShot_";
    static constexpr const char* kLoopPrefix = "Loop_";

    bool muted = false;
    managed::Ref<managed::Dictionary<int32_t, float>> lastPlayTimes;
    managed::Ref<SourceList> loopSources;
    managed::Ref<SourceList> attachedOneShots;
    managed::Ref<SourceList> oneShots;
    managed::Ref<managed::Dictionary<managed::Ref<ZelvoEngine::AudioSource>, managed::Ref<LoopSoundGroup>>> loopGroups;
    // The groups as UpdateGroup walks them; made again whenever a group is added.
    managed::Ref<managed::List<managed::Ref<LoopSoundGroup>>> loopGroupCursor;
    managed::Ref<SourceList> persistentSources;
    int32_t frameCounter = 0;
    bool paused = false;
    bool updateDisabled = false;

    static managed::Ref<MuteChangedHandler> MuteChanged;
    static void add_MuteChanged(managed::Ref<MuteChangedHandler> handler);
    static void remove_MuteChanged(managed::Ref<MuteChangedHandler> handler);

    void Construct();

    // Short sounds: the playing clone, or null when nothing played.
    managed::Ref<ZelvoEngine::AudioSource> PlayOneShot(managed::Ref<ZelvoEngine::AudioSource> prefab);
    managed::Ref<ZelvoEngine::AudioSource> PlayOneShotImpl(managed::Ref<ZelvoEngine::AudioSource> prefab);
    managed::Ref<ZelvoEngine::AudioSource> PlayAtPosition(managed::Ref<ZelvoEngine::AudioSource> prefab, float x, float y,
                                                          float z);
    managed::Ref<ZelvoEngine::AudioSource> PlayAttached(managed::Ref<ZelvoEngine::AudioSource> prefab,
                                                        managed::Ref<ZelvoEngine::Transform> parent);
    // One of the prefabs, when the repeat guard lets the first one's clip play; IndexOutOfRangeException
    // for an empty array.
    managed::Ref<ZelvoEngine::AudioSource> PlayRandomAtPosition(
        managed::Ref<managed::Array<managed::Ref<ZelvoEngine::AudioSource>>> prefabs, float x, float y, float z);
    managed::Ref<ZelvoEngine::AudioSource> PlayRandomAttached(
        managed::Ref<managed::Array<managed::Ref<ZelvoEngine::AudioSource>>> prefabs,
        managed::Ref<ZelvoEngine::Transform> parent);
    // Through the engine's play-at-position, at the origin; no clone is kept.
    void PlayClip(managed::Ref<ZelvoEngine::AudioClip> clip);

    // Looping sounds.
    managed::Ref<ZelvoEngine::GameObject> PlayLoop(managed::Ref<ZelvoEngine::AudioSource> prefab,
                                                   managed::Ref<ZelvoEngine::Transform> parent);
    void StartLoop(managed::Ref<ZelvoEngine::AudioSource> source, managed::Ref<ZelvoEngine::Transform> parent);
    void StartLoop(managed::Ref<ZelvoEngine::AudioSource>& source);
    void StopLoop(managed::Ref<ZelvoEngine::AudioSource> source);
    void StopLoopAndForget(managed::Ref<ZelvoEngine::GameObject>& loop);
    managed::Ref<ZelvoEngine::GameObject> AddLoopEmitter(managed::Ref<ZelvoEngine::AudioSource> prefab,
                                                         managed::Ref<ZelvoEngine::Transform> emitter);
    void RemoveLoopEmitter(managed::Ref<ZelvoEngine::AudioSource> prefab, managed::Ref<ZelvoEngine::GameObject> clone);

    // Mute, pause and long-lived sources.
    bool get_IsMuted() const { return muted; }
    bool get_IsPaused() const { return paused; }
    managed::Ref<SourceList> get_LoopSources() { return loopSources; }
    managed::Ref<SourceList> get_AttachedOneShots() { return attachedOneShots; }
    managed::Ref<SourceList> get_OneShots() { return oneShots; }
    void set_UpdateDisabled(bool value) { updateDisabled = value; }
    void ToggleMute();
    void OnKey(int32_t key);
    void OnPauseChanged(bool value);
    void StopAllOneShots();
    managed::Ref<ZelvoEngine::GameObject> CreatePersistentSource(managed::Ref<ZelvoEngine::AudioSource> source);
    void DestroyPersistentSource(managed::Ref<ZelvoEngine::GameObject> holder);
    static void SetMuteAll(managed::Ref<SourceList> sources, bool mute);
    static void SetPausedAll(managed::Ref<SourceList> sources, bool pause);
    static void StopAndMuteAll(managed::Ref<SourceList> sources, bool stop);
    bool PassesRepeatGuard(managed::Ref<ZelvoEngine::AudioClip> clip);
    // Whether the source is one of the short-sound clones this player made. A clone copies the whole
    // sound object, so a behaviour on it that plays sounds must not act again from the clone.
    bool IsShortSoundClone(managed::Ref<ZelvoEngine::AudioSource> source);

    void Awake();
    void OnEnable();
    void OnDisable();
    void OnDestroy();
    void Update();

    // The typed event hubs' handlers.
    void HandlePauseChanged(PauseChanged change);
    void HandleSceneStarted(SceneKindEvent started);

private:
    void LoadMuteSetting();
    managed::Ref<ZelvoEngine::AudioSource> CloneShortSound(const managed::Ref<ZelvoEngine::AudioSource>& prefab);
    managed::Ref<ZelvoEngine::AudioSource> PlayPositioned(const managed::Ref<ZelvoEngine::AudioSource>& prefab,
                                                          ZelvoEngine::Vector3 position,
                                                          const managed::Ref<ZelvoEngine::Transform>& parent);
    managed::IEnumerator RemoveWhenFinished(managed::Ref<ZelvoEngine::AudioSource> clone, managed::Ref<SourceList> list);
    managed::IEnumerator StopAfter(managed::Ref<ZelvoEngine::AudioSource> source, float seconds);
    void ResetLoopGroupCursor();
};
}  // namespace Game
