#include "Game/Utility/SoundPlayer.h"

#include "Game/Framework/TypedEventHub.h"
#include "Game/Utility/LoopSoundGroup.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Game/Utility/UiEventHub.h"
#include "Game/Utility/VolumeFader.h"
#include "ScriptApi/Animation/AudioListener.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Math/Random.h"

namespace
{
using Game::SoundPlayer;
using ZelvoEngine::AudioSource;
using StartLoopWithParent = void (SoundPlayer::*)(managed::Ref<AudioSource>, managed::Ref<ZelvoEngine::Transform>);
using StartLoopByReference = void (SoundPlayer::*)(managed::Ref<AudioSource>&);
}  // namespace

MANAGED_REGISTER(Game::SoundPlayer, Game::kGameImage, "", "SoundPlayer")
{
    MANAGED_FIELD(muted);
    MANAGED_FIELD(lastPlayTimes).Private();
    MANAGED_FIELD(loopSources).Private();
    MANAGED_FIELD(attachedOneShots).Private();
    MANAGED_FIELD(oneShots).Private();
    MANAGED_FIELD(loopGroups).Private();
    MANAGED_FIELD(loopGroupCursor).Private();
    MANAGED_FIELD(persistentSources).Private();
    MANAGED_FIELD(frameCounter).Private();
    MANAGED_FIELD(paused).Private();
    MANAGED_FIELD(updateDisabled).Private();
    MANAGED_STATIC_FIELD(MuteChanged);
    MANAGED_METHOD(add_MuteChanged);
    MANAGED_METHOD(remove_MuteChanged);
    MANAGED_METHOD(PlayOneShot);
    MANAGED_METHOD(PlayOneShotImpl);
    MANAGED_METHOD(PlayAtPosition);
    MANAGED_METHOD(PlayAttached);
    MANAGED_METHOD(PlayRandomAtPosition);
    MANAGED_METHOD(PlayRandomAttached);
    MANAGED_METHOD(PlayClip);
    MANAGED_METHOD(PlayLoop);
    MANAGED_METHOD_OVERLOAD(StartLoop, StartLoopWithParent);
    MANAGED_METHOD_OVERLOAD(StartLoop, StartLoopByReference);
    MANAGED_METHOD(StopLoop);
    MANAGED_METHOD(StopLoopAndForget);
    MANAGED_METHOD(AddLoopEmitter);
    MANAGED_METHOD(RemoveLoopEmitter);
    MANAGED_METHOD(get_IsMuted);
    MANAGED_METHOD(get_IsPaused);
    MANAGED_METHOD(get_LoopSources);
    MANAGED_METHOD(get_AttachedOneShots);
    MANAGED_METHOD(get_OneShots);
    MANAGED_METHOD(set_UpdateDisabled);
    MANAGED_METHOD(ToggleMute);
    MANAGED_METHOD(OnKey);
    MANAGED_METHOD(OnPauseChanged);
    MANAGED_METHOD(StopAllOneShots);
    MANAGED_METHOD(CreatePersistentSource);
    MANAGED_METHOD(DestroyPersistentSource);
    MANAGED_METHOD(SetMuteAll);
    MANAGED_METHOD(SetPausedAll);
    MANAGED_METHOD(StopAndMuteAll);
    MANAGED_METHOD(PassesRepeatGuard);
    MANAGED_METHOD(IsShortSoundClone);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(HandlePauseChanged);
    MANAGED_METHOD(HandleSceneStarted);
    MANAGED_METHOD(RemoveWhenFinished);
    MANAGED_METHOD(StopAfter);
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
// The loop cycle of Update's clean-up: one list a visit, each list every eleven frames.
constexpr int32_t kCleanupCycle = 11;

// Dead clones (destroyed by the engine, say with their scene) do not count against the caps.
int32_t CountLive(const Ref<SoundPlayer::SourceList>& sources)
{
    int32_t live = 0;
    for (int32_t i = 0; i < sources->get_Count(); ++i)
        live += sources->get_Item(i) ? 1 : 0;
    return live;
}

void RemoveFirstDead(const Ref<SoundPlayer::SourceList>& sources)
{
    for (int32_t i = 0; i < sources->get_Count(); ++i)
        if (!sources->get_Item(i))
        {
            sources->RemoveAt(i);
            return;
        }
}

Ref<VolumeFader> FaderOf(const Ref<AudioSource>& source) { return source->GetComponent<VolumeFader>(); }

Ref<String> NameOf(const Ref<ZelvoEngine::Object>& object) { return object->get_name(); }
}  // namespace

Ref<SoundPlayer::MuteChangedHandler> SoundPlayer::MuteChanged;

void SoundPlayer::add_MuteChanged(Ref<MuteChangedHandler> handler) { MuteChanged = MuteChangedHandler::Combine(MuteChanged, handler); }
void SoundPlayer::remove_MuteChanged(Ref<MuteChangedHandler> handler) { MuteChanged = MuteChangedHandler::Remove(MuteChanged, handler); }

void SoundPlayer::Construct()
{
    MonoBehaviour::Construct();
    lastPlayTimes = managed::New<managed::Dictionary<int32_t, float>>();
    loopSources = managed::New<SourceList>();
    attachedOneShots = managed::New<SourceList>();
    oneShots = managed::New<SourceList>();
    loopGroups = managed::New<managed::Dictionary<Ref<AudioSource>, Ref<LoopSoundGroup>>>();
    persistentSources = managed::New<SourceList>();
}

// ---- short sounds ----

Ref<AudioSource> SoundPlayer::PlayOneShot(Ref<AudioSource> prefab) { return PlayOneShotImpl(std::move(prefab)); }

Ref<AudioSource> SoundPlayer::CloneShortSound(const Ref<AudioSource>& prefab)
{
    Ref<AudioSource> clone = managed::Cast<AudioSource>(ZelvoEngine::Object::Instantiate(prefab.Get()));
    clone->get_gameObject()->set_name(String::FromUtf8(kShortSoundPrefix) + NameOf(prefab));
    return clone;
}

Ref<AudioSource> SoundPlayer::PlayOneShotImpl(Ref<AudioSource> prefab)
{
    if (!get_gameObject()->get_activeInHierarchy() || muted || CountLive(oneShots) >= kMaxShortSounds)
        return nullptr;
    Ref<AudioSource> clone = CloneShortSound(prefab);
    clone->get_transform()->set_parent(get_transform());
    clone->Play();
    oneShots->Add(clone);
    StartCoroutine(RemoveWhenFinished(clone, oneShots));
    return clone;
}

Ref<AudioSource> SoundPlayer::PlayPositioned(const Ref<AudioSource>& prefab, Vector3 position,
                                             const Ref<Transform>& parent)
{
    if (!get_gameObject()->get_activeInHierarchy() || CountLive(attachedOneShots) >= kMaxShortSounds)
        return nullptr;
    Ref<AudioSource> clone = CloneShortSound(prefab);
    clone->set_mute(muted);
    Ref<Transform> transform = clone->get_transform();
    if (parent)
    {
        transform->set_parent(parent);
        transform->set_localPosition(Vector3::get_zero());
    }
    else
    {
        transform->set_position(position);
        transform->set_parent(get_transform());
    }
    clone->Play();
    attachedOneShots->Add(clone);
    StartCoroutine(RemoveWhenFinished(clone, attachedOneShots));
    return clone;
}

Ref<AudioSource> SoundPlayer::PlayAtPosition(Ref<AudioSource> prefab, float x, float y, float z)
{
    return PlayPositioned(prefab, Vector3(x, y, z), nullptr);
}

Ref<AudioSource> SoundPlayer::PlayAttached(Ref<AudioSource> prefab, Ref<Transform> parent)
{
    // A gone parent fails like any other use of it.
    return PlayPositioned(prefab, Vector3::get_zero(), Ref<Transform>(managed::RequireAlive(parent)));
}

Ref<AudioSource> SoundPlayer::PlayRandomAtPosition(Ref<managed::Array<Ref<AudioSource>>> prefabs, float x, float y,
                                                   float z)
{
    if (!PassesRepeatGuard((*prefabs)[0]->get_clip()))
        return nullptr;
    return PlayAtPosition((*prefabs)[ZelvoEngine::Random::Range(0, prefabs->GetLength())], x, y, z);
}

Ref<AudioSource> SoundPlayer::PlayRandomAttached(Ref<managed::Array<Ref<AudioSource>>> prefabs, Ref<Transform> parent)
{
    if (!PassesRepeatGuard((*prefabs)[0]->get_clip()))
        return nullptr;
    return PlayAttached((*prefabs)[ZelvoEngine::Random::Range(0, prefabs->GetLength())], parent);
}

void SoundPlayer::PlayClip(Ref<ZelvoEngine::AudioClip> clip)
{
    if (!muted && PassesRepeatGuard(clip))
        AudioSource::PlayClipAtPosition(clip, Vector3::get_zero());
}

bool SoundPlayer::PassesRepeatGuard(Ref<ZelvoEngine::AudioClip> clip)
{
    const int32_t id = clip->GetInstanceID();
    const float now = ZelvoEngine::Time::get_realtimeSinceStartup();
    float last = 0;
    if (lastPlayTimes->TryGetValue(id, last) && last >= now - kRepeatGuardSeconds)
        return false;
    lastPlayTimes->set_Item(id, now);
    return true;
}

managed::IEnumerator SoundPlayer::RemoveWhenFinished(Ref<AudioSource> clone, Ref<SourceList> list)
{
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(clone->get_clip()->get_length());
    if (clone)
    {
        list->Remove(clone);
        ZelvoEngine::Object::Destroy(clone->get_gameObject().Get());
    }
}

managed::IEnumerator SoundPlayer::StopAfter(Ref<AudioSource> source, float seconds)
{
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(seconds);
    if (source)
        source->Stop();
}

// ---- looping sounds ----

Ref<GameObject> SoundPlayer::PlayLoop(Ref<AudioSource> prefab, Ref<Transform> parent)
{
    if (!prefab)
        ZelvoEngine::Debug::Break();
    Ref<String> loopName = String::FromUtf8(kLoopPrefix) + NameOf(prefab->get_clip());
    Ref<Transform> existing = parent->Find(loopName);
    Ref<AudioSource> source = existing ? existing->GetComponent<AudioSource>()
                                       : managed::Cast<AudioSource>(ZelvoEngine::Object::Instantiate(prefab.Get()));
    source->get_gameObject()->set_name(loopName);
    StartLoop(source, parent);
    return source->get_gameObject();
}

void SoundPlayer::StartLoop(Ref<AudioSource> source, Ref<Transform> parent)
{
    source->set_loop(true);
    if (parent)
    {
        Ref<Transform> transform = source->get_transform();
        transform->set_parent(parent);
        transform->set_localPosition(Vector3::get_zero());
    }
    if (source->get_enabled())
    {
        if (Ref<VolumeFader> fader = FaderOf(source))
            fader->FadeIn();
        source->Play();
    }
    source->set_mute(muted);
    loopSources->Add(source);
}

void SoundPlayer::StartLoop(Ref<AudioSource>& source)
{
    if (!source)
        ZelvoEngine::Debug::Break();
    StartLoop(source, nullptr);
}

void SoundPlayer::StopLoop(Ref<AudioSource> source)
{
    if (!source || !source->get_isPlaying())
        return;
    loopSources->Remove(source);
    Ref<VolumeFader> fader = FaderOf(source);
    if (fader && get_gameObject()->get_activeInHierarchy())
    {
        StartCoroutine(StopAfter(source, fader->FadeOut()));
        return;
    }
    source->Stop();
}

void SoundPlayer::StopLoopAndForget(Ref<GameObject>& loop)
{
    if (!loop)
        return;
    Ref<AudioSource> source = loop->GetComponent<AudioSource>();
    if (!source)
        return;
    source->Stop();
    loopSources->Remove(source);
    loop = nullptr;
}

Ref<GameObject> SoundPlayer::AddLoopEmitter(Ref<AudioSource> prefab, Ref<Transform> emitter)
{
    Ref<LoopSoundGroup> group;
    if (!loopGroups->TryGetValue(prefab, group))
    {
        group = managed::New<LoopSoundGroup>(prefab);
        loopGroups->Add(prefab, group);
        ResetLoopGroupCursor();
    }
    return group->AddEmitter(emitter);
}

void SoundPlayer::RemoveLoopEmitter(Ref<AudioSource> prefab, Ref<GameObject> clone)
{
    Ref<LoopSoundGroup> group;
    if (loopGroups->TryGetValue(prefab, group))
        group->RemoveEmitter(clone);
}

void SoundPlayer::ResetLoopGroupCursor() { loopGroupCursor = loopGroups->get_Values(); }

// ---- mute, pause and long-lived sources ----

void SoundPlayer::ToggleMute()
{
    muted = !muted;
    ZelvoEngine::AudioListener::set_volume(muted ? 0.0f : 1.0f);
    SetMuteAll(loopSources, muted);
    SetMuteAll(attachedOneShots, muted);
    SetMuteAll(persistentSources, muted);
    SaveFileStoreHost::SetBool(String::FromUtf8(kMuteSettingKey), muted);
    if (Ref<MuteChangedHandler> handlers = MuteChanged)
        handlers->Invoke(muted);
}

void SoundPlayer::OnKey(int32_t key)
{
    if (key == kMuteKeyCode)
        ToggleMute();
}

void SoundPlayer::OnPauseChanged(bool value)
{
    paused = value;
    SetPausedAll(loopSources, value);
    SetPausedAll(persistentSources, value);
    SetPausedAll(attachedOneShots, value);
    StopAndMuteAll(oneShots, value);
}

void SoundPlayer::StopAllOneShots()
{
    StopAndMuteAll(oneShots, true);
    StopAndMuteAll(attachedOneShots, true);
}

Ref<GameObject> SoundPlayer::CreatePersistentSource(Ref<AudioSource> source)
{
    Ref<GameObject> clone = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(source->get_gameObject().Get()));
    Ref<AudioSource> cloneSource = clone->get_audio();
    cloneSource->set_mute(muted);
    ZelvoEngine::Object::DontDestroyOnLoad(clone.Get());
    persistentSources->Add(cloneSource);
    return clone;
}

void SoundPlayer::DestroyPersistentSource(Ref<GameObject> holder)
{
    Ref<AudioSource> source = holder->get_audio();
    if (source->get_isPlaying())
        source->Stop();
    persistentSources->Remove(source);
    ZelvoEngine::Object::DestroyImmediate(holder.Get());
}

bool SoundPlayer::IsShortSoundClone(Ref<AudioSource> source)
{
    return source && (oneShots->Contains(source) || attachedOneShots->Contains(source));
}

void SoundPlayer::SetMuteAll(Ref<SourceList> sources, bool mute)
{
    for (int32_t i = 0; i < sources->get_Count(); ++i)
        if (Ref<AudioSource> source = sources->get_Item(i))
            source->set_mute(mute);
}

void SoundPlayer::SetPausedAll(Ref<SourceList> sources, bool pause)
{
    for (int32_t i = 0; i < sources->get_Count(); ++i)
    {
        Ref<AudioSource> source = sources->get_Item(i);
        if (!source)
            continue;
        if (pause)
        {
            if (source->get_isPlaying())
                source->Pause();
        }
        else if (!source->get_isPlaying() && source->get_gameObject()->get_activeInHierarchy() && source->get_enabled())
        {
            source->Play();
        }
    }
}

void SoundPlayer::StopAndMuteAll(Ref<SourceList> sources, bool stop)
{
    if (!stop)
        return;
    for (int32_t i = 0; i < sources->get_Count(); ++i)
        if (Ref<AudioSource> source = sources->get_Item(i))
        {
            source->set_mute(true);
            source->Stop();
        }
}

// ---- messages ----

void SoundPlayer::LoadMuteSetting()
{
    muted = SaveFileStoreHost::GetBool(String::FromUtf8(kMuteSettingKey), false);
    ZelvoEngine::AudioListener::set_volume(muted ? 0.0f : 1.0f);
}

void SoundPlayer::Awake()
{
    SetPersistentInstance();
    ResetLoopGroupCursor();
    LoadMuteSetting();
    Ref<SoundPlayer> self(this);
    TypedEventHub<PauseChanged>::AddListener(
        TypedEventHub<PauseChanged>::Handler::FromMethod(self, &SoundPlayer::HandlePauseChanged));
    TypedEventHub<SceneKindEvent>::AddListener(
        TypedEventHub<SceneKindEvent>::Handler::FromMethod(self, &SoundPlayer::HandleSceneStarted));
}

void SoundPlayer::OnDestroy()
{
    Ref<SoundPlayer> self(this);
    TypedEventHub<PauseChanged>::RemoveListener(
        TypedEventHub<PauseChanged>::Handler::FromMethod(self, &SoundPlayer::HandlePauseChanged));
    TypedEventHub<SceneKindEvent>::RemoveListener(
        TypedEventHub<SceneKindEvent>::Handler::FromMethod(self, &SoundPlayer::HandleSceneStarted));
}

void SoundPlayer::OnEnable()
{
    UiEventHub::AddInputListener(UiEventHub::KeyHandler::FromMethod(Ref<SoundPlayer>(this), &SoundPlayer::OnKey));
}

void SoundPlayer::OnDisable()
{
    UiEventHub::RemoveInputListener(UiEventHub::KeyHandler::FromMethod(Ref<SoundPlayer>(this), &SoundPlayer::OnKey));
}

void SoundPlayer::HandlePauseChanged(PauseChanged change) { OnPauseChanged(change.paused); }

void SoundPlayer::HandleSceneStarted(SceneKindEvent) { StopAllOneShots(); }

void SoundPlayer::Update()
{
    if (updateDisabled)
        return;
    frameCounter = frameCounter + 1 >= kCleanupCycle ? 0 : frameCounter + 1;
    if (frameCounter == 1)
        RemoveFirstDead(loopSources);
    else if (frameCounter == 2)
        RemoveFirstDead(attachedOneShots);
    else if (frameCounter == 3)
        RemoveFirstDead(oneShots);
    for (int32_t i = 0; i < loopGroupCursor->get_Count(); ++i)
        loopGroupCursor->get_Item(i)->UpdateGroup();
}
}  // namespace Game
