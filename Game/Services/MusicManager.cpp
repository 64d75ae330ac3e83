/*
 * Turns game state changes and UI codes into at most one waiting music request, which Update
 * starts when its time comes. Update also runs the fade, and a finished fade stops the track.
 * CurrentInstance, CurrentSource and CurrentSourceId describe the playing clone and the prefab it
 * came from; StartRequest sets them together and StopCurrent clears them together. VolumeFactor
 * scales the prefab's own volume, so muting leaves the track running.
 */
#include "Game/Services/MusicManager.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Game/Utility/SoundPlayer.h"
#include "Platform/MediaPlayer/SystemMusicPlayer.h"
#include "ScriptApi/Animation/AudioListener.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/IMGUI/Input.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Rendering/Resources.h"

MANAGED_REGISTER(Game::MusicRequest, Game::kGameImage, "", "MusicRequest")
{
    builder.Sealed();
    MANAGED_FIELD(StartTime);
    MANAGED_FIELD(Source);
    MANAGED_FIELD(Resume);
}

MANAGED_REGISTER(Game::MusicManager, Game::kGameImage, "", "MusicManager")
{
    builder.Sealed();
    MANAGED_FIELD(Library);
    MANAGED_FIELD(Pending);
    MANAGED_FIELD(CurrentInstance);
    MANAGED_FIELD(CurrentSource);
    MANAGED_FIELD(CurrentSourceId);
    MANAGED_FIELD(SavedPositions);
    MANAGED_FIELD(VolumeFactor);
    MANAGED_FIELD(Fading);
    MANAGED_FIELD(FadeSpeed);
    MANAGED_STATIC_FIELD(OtherMusicPlaying);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(ScheduleTrack);
    MANAGED_METHOD(StartRequest);
    MANAGED_METHOD(StopCurrent);
    MANAGED_METHOD(FadeOut);
    MANAGED_METHOD(SetMuted);
    MANAGED_METHOD(OnGameStateChanged);
    MANAGED_METHOD(OnUiEvent);
    MANAGED_METHOD(RefreshOtherMusic);
    MANAGED_METHOD(QueryOtherMusicPlaying);
    MANAGED_METHOD(OnApplicationPause);
    MANAGED_METHOD(OnApplicationFocus);
    MANAGED_METHOD(HandleGameStateChange);
    MANAGED_METHOD(HandleUiEvent);
    MANAGED_METHOD(LibraryTrack);
    MANAGED_METHOD(LevelTrack);
    MANAGED_METHOD(MenuTrack);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::AudioSource;
using ZelvoEngine::GameObject;

bool MusicManager::OtherMusicPlaying = false;

namespace
{
// Each delay is 0.2 seconds longer than its fade, so the old track normally reaches silence and is
// stopped before the next one starts.
constexpr float kStateFadeSeconds = 0.4f;
constexpr float kStateDelaySeconds = 0.6f;
constexpr float kUiFadeSeconds = 0.5f;
constexpr float kUiDelaySeconds = 0.7f;

Ref<AudioSource> SourceOf(const Ref<GameObject>& prefab) { return prefab ? prefab->get_audio() : nullptr; }
}  // namespace

// Both collections must exist before the first schedule or stop, as neither checks for null.
void MusicManager::Construct()
{
    Pending = managed::New<managed::List<Ref<MusicRequest>>>();
    SavedPositions = managed::New<managed::Dictionary<int32_t, float>>();
}

void MusicManager::Awake()
{
    ZelvoEngine::Object::DontDestroyOnLoad(this);
    Ref<MusicManager> self(this);
    TypedEventHub<UiEvent>::AddListener(TypedEventHub<UiEvent>::Handler::FromMethod(self, &MusicManager::HandleUiEvent));
    TypedEventHub<GameStateChange>::AddListener(
        TypedEventHub<GameStateChange>::Handler::FromMethod(self, &MusicManager::HandleGameStateChange));
    // Full volume when the save data holds no value.
    VolumeFactor = SaveFileStoreHost::GetFloat(managed::String::FromUtf8(kVolumeKey), 1.0f);
}

Ref<AudioSource> MusicManager::CurrentClone() { return CurrentInstance ? CurrentInstance->get_audio() : nullptr; }

void MusicManager::ApplyVolume()
{
    Ref<AudioSource> clone = CurrentClone();
    Ref<AudioSource> source = SourceOf(CurrentSource);
    // Computed from the prefab's volume, not the clone's, so repeated muting loses nothing: a
    // prefab at 0.5 gives 0 when muted and 0.5 again afterwards. It also undoes a partial fade.
    if (clone && source)
        clone->set_volume(source->get_volume() * VolumeFactor);
}

// Replaces whatever was waiting. Even with no delay the track starts in a later Update pass, not
// inside this call.
void MusicManager::ScheduleTrack(Ref<AudioSource> source, int32_t resume, float delay)
{
    Pending->Clear();
    Pending->Add(managed::New<MusicRequest>(ZelvoEngine::Time::get_time() + delay, source, resume));
}

void MusicManager::Update()
{
    const float now = ZelvoEngine::Time::get_time();
    for (int32_t i = 0; i < Pending->get_Count(); ++i)
    {
        Ref<MusicRequest> request = Pending->get_Item(i);
        if (request->StartTime <= now)
        {
            // Removed before it is started, so it cannot run twice; the break leaves the loop
            // because the list has just shifted.
            Pending->RemoveAt(i);
            StartRequest(request);
            break;
        }
    }
    // Runs after the request check: a request that has just started cleared Fading, so its track
    // is not faded by the old fade.
    if (Fading && CurrentInstance)
    {
        Ref<AudioSource> clone = CurrentClone();
        float volume = clone->get_volume() - ZelvoEngine::Time::get_deltaTime() * FadeSpeed;
        volume = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
        clone->set_volume(volume);
        // The clamp above yields exactly 0, which makes this comparison reliable. Stopping here
        // also saves the playback time.
        if (volume == 0)
        {
            Fading = false;
            StopCurrent();
        }
    }
    if (!ZelvoEngine::Application::get_isEditor())
        return;
    if (ZelvoEngine::Input::GetKeyUpInt(kMuteKey))
    {
        // Any factor other than 1 goes to 1, so a saved volume of 0.5 becomes full volume on the
        // first press.
        VolumeFactor = VolumeFactor == 1.0f ? 0.0f : 1.0f;
        ApplyVolume();
    }
    if (ZelvoEngine::Input::GetKeyUpInt(kOtherMusicKey))
    {
        // Pretends the device's player has changed state; the next RefreshOtherMusic replaces this
        // with the real one.
        OtherMusicPlaying = !OtherMusicPlaying;
        SetMuted(OtherMusicPlaying);
    }
}

// Starts the requested track, or keeps it going when it is already the current one. Tracks are
// compared by prefab object, not by clone. A request without a source only cancels a running fade.
void MusicManager::StartRequest(Ref<MusicRequest> request)
{
    Fading = false;
    if (!request || !request->Source)
        return;
    Ref<GameObject> requested = request->Source->get_gameObject();
    // Stopping first saves the old track's position and empties CurrentInstance, which leads into
    // the creation branch below.
    if (CurrentInstance && CurrentSource != requested)
        StopCurrent();
    if (!CurrentInstance)
    {
        Ref<SoundPlayer> player = SoundPlayer::get_Instance();
        if (!player)
            return;
        CurrentInstance = player->CreatePersistentSource(request->Source);
        CurrentSource = requested;
        // The prefab's id, not the clone's: each start makes a new clone, and the saved position
        // has to be found again under the same key.
        CurrentSourceId = requested->GetInstanceID();
        Ref<AudioSource> clone = CurrentClone();
        float saved = 0;
        if (request->Resume == 1 && SavedPositions->TryGetValue(CurrentSourceId, saved))
            clone->set_time(saved);
        clone->set_volume(request->Source->get_volume() * VolumeFactor);
        clone->Play();
        return;
    }
    // Same track again: its volume is restored in case a fade had begun, and playback goes on from
    // where it is, whatever Resume says.
    ApplyVolume();
    if (Ref<AudioSource> clone = CurrentClone(); clone && !clone->get_isPlaying())
        clone->Play();
}

// Saves the position, destroys the clone and clears the current track. The position has to be read
// while the clone and its id are still there.
void MusicManager::StopCurrent()
{
    if (!CurrentInstance)
        return;
    // Kept until the track plays again, so a resume request finds where it stopped.
    if (Ref<AudioSource> clone = CurrentClone())
        SavedPositions->set_Item(CurrentSourceId, clone->get_time());
    if (Ref<SoundPlayer> player = SoundPlayer::get_Instance())
        player->DestroyPersistentSource(CurrentInstance);
    else
        ZelvoEngine::Object::DestroyImmediate(CurrentInstance.Get());
    Fading = false;
    CurrentSourceId = 0;
    CurrentInstance = nullptr;
    CurrentSource = nullptr;
    ZelvoEngine::Resources::UnloadUnusedAssets();
}

void MusicManager::FadeOut(float seconds)
{
    if (!CurrentInstance)
        return;
    Fading = true;
    // Volume per second: a clone at 0.8 fading over 0.4 seconds loses 2 per second. The time must
    // be above 0. A muted clone gets speed 0 and is stopped at the next Update.
    FadeSpeed = CurrentClone()->get_volume() / seconds;
}

void MusicManager::SetMuted(bool muted)
{
    VolumeFactor = muted ? 0.0f : 1.0f;
    ApplyVolume();
}

Ref<AudioSource> MusicManager::LibraryTrack(int32_t n)
{
    if (!Library)
        return nullptr;
    switch (n)
    {
    case 1: return SourceOf(Library->GetMusicTrack1());
    case 2: return SourceOf(Library->GetMusicTrack2());
    case 3: return SourceOf(Library->GetMusicTrack3());
    case 4: return SourceOf(Library->GetMusicTrack4());
    case 5: return SourceOf(Library->GetMusicTrack5());
    default: return nullptr;
    }
}

namespace
{
bool InEpisode(const Ref<LevelContext>& context)
{
    // The null checks must come before the index checks. With 3 episodes, indexes 0 to 2 pass.
    return context && context->gameData && context->gameData->get_Episodes() &&
           context->get_EpisodeIndex() >= 0 && context->get_EpisodeIndex() < context->gameData->get_Episodes()->get_Count();
}
}  // namespace

Ref<AudioSource> MusicManager::LevelTrack()
{
    Ref<LevelContext> context = LevelContext::get_Instance();
    if (InEpisode(context) && context->HasEpisodeTrackB())
        return SourceOf(context->GetTrackB());
    return LibraryTrack(4);
}

Ref<AudioSource> MusicManager::MenuTrack()
{
    Ref<LevelContext> context = LevelContext::get_Instance();
    if (InEpisode(context) && context->HasEpisodeTrackA())
        return SourceOf(context->GetTrackA());
    return LibraryTrack(3);
}

// The high 32 bits hold the previous state and the low 32 bits the next: 0x0000000400000002 is a
// change from 4 to 2, which fades the current track over 0.4 seconds and schedules the level track
// after 0.6. The previous state chooses the track; the next one matters only when it is 4.
void MusicManager::OnGameStateChanged(int64_t value)
{
    const int32_t next = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
    const int32_t previous = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value) >> 32));
    // Stops at once, without a fade. A FadeOut in the switch below then finds no instance and does
    // nothing.
    if (next == 4 && previous != 4)
        StopCurrent();
    switch (previous)
    {
    case 1: ScheduleTrack(LibraryTrack(1), 0, 0); break;
    case 2:
    case 3:
    case 8: ScheduleTrack(LibraryTrack(2), 0, 0); break;
    case 4:
        FadeOut(kStateFadeSeconds);
        ScheduleTrack(LevelTrack(), 0, kStateDelaySeconds);
        break;
    case 5:
    case 7: FadeOut(kStateFadeSeconds); break;
    case 10:
        FadeOut(kStateFadeSeconds);
        ScheduleTrack(LibraryTrack(5), 0, kStateDelaySeconds);
        break;
    default: break;
    }
}

void MusicManager::OnUiEvent(int32_t code)
{
    switch (code)
    {
    case 1:
    {
        Ref<AudioSource> track = LevelTrack();
        float delay = 0;
        // A track of the same name is not faded. With no delay, StartRequest then lets it play on
        // if it is also the same prefab.
        if (CurrentSource && track && !managed::StringEquals(CurrentSource->get_name(), track->get_gameObject()->get_name()))
        {
            FadeOut(kUiFadeSeconds);
            delay = kUiDelaySeconds;
        }
        ScheduleTrack(track, 1, delay);
        break;
    }
    case 6: ScheduleTrack(MenuTrack(), 0, 0); break;
    case 8: FadeOut(kUiFadeSeconds); break;
    default: break;
    }
    // Runs for unhandled codes too, so each UI event also checks the device's player.
    RefreshOtherMusic();
}

bool MusicManager::QueryOtherMusicPlaying() { return mediaplayer::IsSystemMusicPlaying(); }

void MusicManager::RefreshOtherMusic()
{
    const bool now = QueryOtherMusicPlaying();
    const bool changed = now != OtherMusicPlaying;
    OtherMusicPlaying = now;
    // Acting only on a change leaves VolumeFactor alone while the device's player stays as it was.
    if (changed)
        SetMuted(now);
}

void MusicManager::OnApplicationPause(bool paused)
{
    if (!paused)
        RefreshOtherMusic();
}

void MusicManager::OnApplicationFocus(bool hasFocus)
{
    // Pauses the listener rather than the track, so Pending and the current clone stay as they
    // are.
    ZelvoEngine::AudioListener::set_pause(!hasFocus);
    if (hasFocus)
        RefreshOtherMusic();
}
}  // namespace Game
