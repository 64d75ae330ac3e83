#pragma once
// MusicManager: the game's background music, one track at a time, kept across scene loads. A track
// is an audio source prefab from the sound library (or the episode's own, through the level
// context); the playing one is a persistent clone made by the sound player. Track changes are
// scheduled with a delay (only the latest schedule survives), the current track fades out, and the
// game states and UI command codes choose the tracks. While the device's own music player plays, the
// track goes on silently; losing the focus pauses all audio. A stopped track's playback time is
// kept, so a later request to resume it starts where it stopped.
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/SoundLibrary.h"
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class MusicRequest final : public managed::Object
{
    MANAGED_CLASS(MusicRequest, managed::Object)
public:
    MusicRequest() = default;
    MusicRequest(float startTime, managed::Ref<ZelvoEngine::AudioSource> source, int32_t resume)
        : StartTime(startTime), Source(std::move(source)), Resume(resume)
    {
    }

    float StartTime = 0;
    managed::Ref<ZelvoEngine::AudioSource> Source;
    // 1: restore the saved playback time.
    int32_t Resume = 0;
};

class MusicManager final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(MusicManager, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kVolumeKey = "MusicVolume";
    static constexpr int32_t kMuteKey = 109;
    static constexpr int32_t kOtherMusicKey = 112;

    managed::Ref<SoundLibrary> Library;
    managed::Ref<managed::List<managed::Ref<MusicRequest>>> Pending;
    managed::Ref<ZelvoEngine::GameObject> CurrentInstance;
    managed::Ref<ZelvoEngine::GameObject> CurrentSource;
    int32_t CurrentSourceId = 0;
    managed::Ref<managed::Dictionary<int32_t, float>> SavedPositions;
    float VolumeFactor = 1.0f;
    bool Fading = false;
    float FadeSpeed = 0;

    // The device's music player's last known state.
    static bool OtherMusicPlaying;

    void Construct();
    void Awake();
    void Update();
    void ScheduleTrack(managed::Ref<ZelvoEngine::AudioSource> source, int32_t resume, float delay);
    void StartRequest(managed::Ref<MusicRequest> request);
    void StopCurrent();
    void FadeOut(float seconds);
    void SetMuted(bool muted);
    void OnGameStateChanged(int64_t value);
    void OnUiEvent(int32_t code);
    void RefreshOtherMusic();
    static bool QueryOtherMusicPlaying();
    void OnApplicationPause(bool paused);
    void OnApplicationFocus(bool hasFocus);

    // Handlers on the typed event hubs.
    void HandleGameStateChange(GameStateChange change) { OnGameStateChanged(change.Packed()); }
    void HandleUiEvent(UiEvent event) { OnUiEvent(event.code); }

    // The audio source of library track n (1 to 5), or null.
    managed::Ref<ZelvoEngine::AudioSource> LibraryTrack(int32_t n);
    // The episode's level (B) or menu (A) track, else library track 4 or 3.
    managed::Ref<ZelvoEngine::AudioSource> LevelTrack();
    managed::Ref<ZelvoEngine::AudioSource> MenuTrack();

private:
    managed::Ref<ZelvoEngine::AudioSource> CurrentClone();
    void ApplyVolume();
};
}  // namespace Game
