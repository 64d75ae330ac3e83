/*
 * Loads one asset, waits until it is playable, then runs a player that shows in a view or feeds
 * frames to a texture. LoadVideo starts the key loading, PrepareAsset builds the item and player,
 * and ItemStatusChanged and UpdateReadiness raise m_PlayerReady, without which Play refuses. For a
 * texture, PrepareReader opens a separate reader, and CurFrameTexture, called repeatedly, pulls
 * samples from it to keep up with the player's clock. Callbacks could outlive their load or this
 * object, so they are guarded by m_Load and m_Alive or removed in ForgetPlayer and UnloadPlayer.
 */
#include "Classes/Zelvo/VideoPlayer.h"

#include <cmath>

#include "Classes/ShellState.h"
#include "Platform/Media/Player.h"
#include "Platform/Media/PlayerItem.h"
#include "Platform/Media/PlayerLayer.h"
#include "Platform/Media/URLAsset.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/Video/AssetReader.h"
#include "Platform/Video/AudioSession.h"
#include "Runtime/Core/Log.h"

namespace videoplayer_detail
{
media::PlayerLayer* PlayerLayerOf(uikit::View& view)
{
    return dynamic_cast<media::PlayerLayer*>(&view.GetLayer());
}

// The media layer counts seconds; frame times are exact in microseconds.
video::MediaTime TimeOfSeconds(double seconds)
{
    // NaN and infinity are caught first, as llround has no defined result for them; 1.5 becomes
    // 1500000 over 1000000.
    return std::isfinite(seconds) ? video::MakeTime(std::llround(seconds * 1e6), 1000000) : video::MediaTime{};
}

bool IsFileURL(const std::string& url)
{
    // Five characters are needed before url[4] may be read. Setting bit 0x20 turns ASCII capitals
    // into small letters, so FILE: passes, while files: fails on its fifth character.
    if (url.size() < 5 || url[4] != ':')
        return false;
    for (size_t i = 0; i < 4; ++i)
        if ((url[i] | 0x20) != "file"[i])
            return false;
    return true;
}
}  // namespace videoplayer_detail

using namespace videoplayer_detail;

// ---- VideoPlayerView ----

VideoPlayerView::~VideoPlayerView()
{
    SetPlayer(nullptr);
}

uikit::LayerFactory VideoPlayerView::GetLayerFactory() const
{
    return &media::PlayerLayer::Make;
}

void VideoPlayerView::SetPlayer(std::shared_ptr<media::Player> player)
{
    m_Player = std::move(player);
    if (media::PlayerLayer* layer = PlayerLayerOf(*this))
        layer->SetPlayer(m_Player.get());
}

// ---- VideoPlayer ----

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer()
{
    UnloadPlayer();
}

bool VideoPlayer::CanPlayToTexture(const std::string& url)
{
    return IsFileURL(url);
}

// True means that loading has begun, not that the video will play: later failures are printed and
// leave ReadyToPlay false, with no call to the delegate.
bool VideoPlayer::LoadVideo(const std::string& url)
{
    // No asset can be made for a URL that nothing plays: neither a scripted timeline nor a local
    // movie file.
    auto asset = std::make_shared<media::URLAsset>(url);
    if (!asset->GetTimeline())
        return false;
    // A new load is ready only once its own item and asset are: the delegate hears it once.
    m_PlayerReady = m_AssetReady = m_ItemReady = false;
    // Numbers this load so that a later one outdates it: if load 1 is still waiting when load 2
    // starts, its callback compares 1 with 2 and does nothing. The weak pointer is tested first
    // because m_Load itself is gone once this object is destroyed.
    const int load = ++m_Load;
    std::weak_ptr<int> alive = m_Alive;
    asset->LoadValuesAsynchronously({"tracks", "playable"}, [this, alive, load, asset] {
        if (!alive.expired() && load == m_Load)
            PrepareAsset(asset);
    });
    return true;
}

// The former player is replaced after the new asset has passed its checks. A failed key or an
// unplayable asset returns before ForgetPlayer, so the old objects stay, though no longer marked
// ready.
void VideoPlayer::PrepareAsset(const std::shared_ptr<media::URLAsset>& asset)
{
    for (const char* key : {"tracks", "playable"})
    {
        std::string error;
        if (asset->StatusOfValue(key, error) == media::kKeyStatusFailed)
        {
            ReportError(error, "prepareAsset");
            return;
        }
    }
    if (!asset->IsPlayable())
    {
        ReportErrorWithString("Item cannot be played", "prepareAsset");
        return;
    }
    ForgetPlayer();
    m_Asset = asset;
    m_PlayerItem = std::make_shared<media::PlayerItem>(asset);
    ObserveItem();
    // The player takes its item at once: the current-item half of readiness is met.
    m_Player = std::make_shared<media::Player>(m_PlayerItem);
    ObservePlayer();
    // The item may have become ready before this flag was set, when the observer's call could not
    // yet complete readiness, so the status is looked at once more by hand.
    m_ItemReady = true;
    ItemStatusChanged();
}

void VideoPlayer::ForgetPlayer()
{
    ReleaseReader();
    if (m_PlayerItem != nullptr)
        m_PlayerItem->SetStatusObserver(nullptr);
    uikit::NotificationCenter::Default().RemoveObserver(this, media::kPlayerItemDidPlayToEndTimeNotification);
    // A VideoPlayerView may still share the player, so dropping the reference here need not stop
    // it; the pause does.
    if (m_Player != nullptr)
        m_Player->Pause();
    m_Player.reset();
    m_PlayerItem.reset();
    m_Asset.reset();
}

void VideoPlayer::ObserveItem()
{
    std::weak_ptr<int> alive = m_Alive;
    m_PlayerItem->SetStatusObserver([this, alive] {
        if (!alive.expired())
            ItemStatusChanged();
    });
    // Tied to this item, so the end of another item is not reported. The handler has no alive
    // check and relies on ForgetPlayer to remove it.
    uikit::NotificationCenter::Default().AddObserver(
        this, media::kPlayerItemDidPlayToEndTimeNotification,
        [this](const uikit::Notification&) {
            if (delegate != nullptr)
                delegate->OnPlayerDidFinishPlayingVideo();
        },
        m_PlayerItem.get());
}

void VideoPlayer::ObservePlayer()
{
    // The route observer outlasts a single item: ForgetPlayer leaves it in place and UnloadPlayer
    // removes it. The flag stops a second load from registering it twice.
    if (m_ObservingRoute || !GetShellState().systemVersionAtLeast60)
        return;
    video::AudioSession::Shared().SetActive(true);
    uikit::NotificationCenter::Default().AddObserver(this, video::kAudioSessionRouteChangeNotification,
                                                     [this](const uikit::Notification&) { AudioRouteChanged(); });
    m_ObservingRoute = true;
}

void VideoPlayer::ItemStatusChanged()
{
    if (m_PlayerItem == nullptr)
        return;
    if (m_PlayerItem->GetStatus() == media::kItemStatusFailed)
    {
        ReportError(m_PlayerItem->GetError(), "prepareAsset");
    }
    else if (m_PlayerItem->GetStatus() == media::kItemStatusReadyToPlay)
    {
        const std::vector<media::AssetTrack> tracks = m_Asset->GetTracks(media::kMediaTypeVideo);
        // The track's size serves until CurFrameTexture replaces it with that of a sampled frame;
        // without a video track the previous size stays.
        if (!tracks.empty())
            m_VideoSize = uikit::Size{double(tracks[0].naturalWidth), double(tracks[0].naturalHeight)};
        m_Duration = TimeOfSeconds(m_PlayerItem->GetDuration());
        m_AssetReady = true;
    }
    UpdateReadiness();
}

void VideoPlayer::UpdateReadiness()
{
    if (m_PlayerReady || !m_ItemReady || !m_AssetReady)
        return;
    // Set before the delegate is told, so that it can start playback from within OnPlayerReady; it
    // also keeps later status changes from telling it again.
    m_PlayerReady = true;
    if (delegate != nullptr)
        delegate->OnPlayerReady();
}

float VideoPlayer::DurationSeconds() const
{
    return m_Duration.IsValid() ? float(m_Duration.Seconds()) : 0.0f;
}

bool VideoPlayer::PlayToView(VideoPlayerView* view)
{
    return Play(view);
}

bool VideoPlayer::PlayToTexture()
{
    return Play(nullptr);
}

// A null view selects the texture. True says that the player was started: a failure in
// PrepareReader is printed and does not alter the answer.
bool VideoPlayer::Play(VideoPlayerView* view)
{
    if (!m_PlayerReady)
        return false;
    if (view != nullptr)
        view->SetPlayer(m_Player);
    else
        PrepareReader();
    // The new reader begins at zero, so the timestamps must too: a leftover 5 s would keep
    // CurFrameTexture from reading until the player reached 5 s.
    m_CurFrameTimestamp = m_LastFrameTimestamp = video::ZeroTime();
    m_Player->Play();
    return true;
}

bool VideoPlayer::IsPlaying() const
{
    return m_PlayerReady && m_Player != nullptr && m_Player->GetRate() != 0.0;
}

void VideoPlayer::Pause()
{
    if (m_PlayerReady && m_Player->GetRate() != 0.0)
        m_Player->Pause();
}

void VideoPlayer::Resume()
{
    if (m_PlayerReady && m_Player->GetRate() == 0.0)
        m_Player->Play();
}

void VideoPlayer::Rewind()
{
    SeekToTimestamp(video::ZeroTime());
}

void VideoPlayer::SeekTo(float seconds)
{
    SeekToTimestamp(video::MakeTimeWithSeconds(seconds, 1));
}

void VideoPlayer::SeekToTimestamp(video::MediaTime time)
{
    if (m_Player == nullptr)
        return;
    m_Player->SeekToTime(time.Seconds());
    m_CurFrameTimestamp = m_LastFrameTimestamp = time;
}

void VideoPlayer::ReleaseReader()
{
    if (m_Reader != nullptr)
        m_Reader->CancelReading();
    m_Reader.reset();
    m_VideoOut.reset();
}

void VideoPlayer::PrepareReader()
{
    if (!m_PlayerReady)
        return;
    ReleaseReader();
    if (!IsFileURL(m_Asset->GetURL()))
    {
        ReportErrorWithString("non-file url. no video to texture.", "prepareReader");
        return;
    }
    video::MediaError error;
    m_Reader = video::AssetReader::Make(m_Asset, &error);
    if (m_Reader == nullptr)
        ReportError(error.description, "prepareReader");
    else
        m_Reader->SetTimeRange(video::ZeroTime(), m_Duration);
    const std::vector<media::AssetTrack> tracks = m_Asset->GetTracks(media::kMediaTypeVideo);
    if (tracks.empty())
        return;
    m_VideoOut = std::make_shared<video::AssetReaderTrackOutput>(tracks[0]);
    m_VideoOut->SetAlwaysCopiesSampleData(false);
    // Make's failure is printed above without returning, so the reader can still be null and must
    // be tested before it is asked.
    if (m_Reader == nullptr || !m_Reader->CanAddOutput(m_VideoOut.get()))
    {
        ReportErrorWithString("canAddOutput returned false", "prepareReader");
        return;
    }
    m_Reader->AddOutput(m_VideoOut);
    if (m_Reader->StartReading())
    {
        video::VideoSamplingRelease(&m_VideoSampling);
        video::VideoSamplingInit(&m_VideoSampling);
    }
    else
    {
        ReportError(m_Reader->GetError().description, "prepareReader");
    }
}

uint64_t VideoPlayer::CurFrameTexture()
{
    if (m_Reader == nullptr)
        return 0;
    uint64_t result = video::VideoSamplingCurrentTexture(&m_VideoSampling);
    const video::MediaTime now = m_Player != nullptr ? TimeOfSeconds(m_Player->GetCurrentTime()) : video::ZeroTime();
    // A route change pauses the platform's player; a texture's player carries on.
    if (m_AudioRouteChanged && m_Player != nullptr && m_Player->GetRate() == 0.0)
        m_Player->Play();
    if (now == m_CurTime || m_Reader->GetStatus() != video::AssetReader::kStatusReading)
        return result;
    m_CurTime = now;
    // Reads on until a sample lies beyond the player's time. With samples at 0, 33 and 66 ms and
    // the player at 40 ms, all three are read and the one at 66 is kept. At 50 ms the loop does
    // not run, as 66 is still ahead; at 70 ms it reads again.
    while (m_Reader->GetStatus() == video::AssetReader::kStatusReading && m_CurFrameTimestamp <= m_CurTime)
    {
        m_SampleBuffer = m_VideoOut->CopyNextSampleBuffer();
        if (m_SampleBuffer == nullptr)
        {
            m_VideoSampling.cvImageBuffer.reset();
            return 0;
        }
        m_CurFrameTimestamp = m_SampleBuffer->presentationTime;
    }
    // Nothing newer was read, so the texture already made is answered and no sampling is repeated.
    if (m_LastFrameTimestamp >= m_CurFrameTimestamp)
        return result;
    m_LastFrameTimestamp = m_CurFrameTimestamp;
    size_t width = 0, height = 0;
    result = video::VideoSamplingSampleBuffer(&m_VideoSampling, m_SampleBuffer.get(), &width, &height);
    m_VideoSize = uikit::Size{double(width), double(height)};
    return result;
}

bool VideoPlayer::SetAudioVolume(float volume)
{
    if (!m_PlayerReady)
        return false;
    std::vector<media::AudioMixInputParameters> mix;
    // The volume is set per track, by track ID; an asset without audio gets an empty mix and still
    // answers true.
    for (const media::AssetTrack& track : m_Asset->GetTracks(media::kMediaTypeAudio))
        mix.push_back(media::AudioMixInputParameters{track.trackID, volume});
    m_PlayerItem->SetAudioMix(std::move(mix));
    return true;
}

void VideoPlayer::AudioRouteChanged()
{
    m_AudioRouteChanged = true;
}

void VideoPlayer::UnloadPlayer()
{
    m_SampleBuffer.reset();
    video::VideoSamplingRelease(&m_VideoSampling);
    if (m_ObservingRoute)
        uikit::NotificationCenter::Default().RemoveObserver(this, video::kAudioSessionRouteChangeNotification);
    m_ObservingRoute = false;
    ForgetPlayer();
    m_VideoSize = uikit::Size();
    m_Duration = m_CurTime = m_CurFrameTimestamp = m_LastFrameTimestamp = video::ZeroTime();
    // Has to go with the player: Pause, Resume and SetAudioVolume use its objects without a null
    // test once m_PlayerReady is set.
    m_PlayerReady = m_AssetReady = m_ItemReady = false;
    // A load still waiting for its keys is dropped too.
    ++m_Load;
}

void VideoPlayer::ReportError(const std::string& description, const char* category)
{
    ConsolePrintf("[%s]Error: %s\n", category, description.c_str());
}

void VideoPlayer::ReportErrorWithString(const char* text, const char* category)
{
    ConsolePrintf("[%s]Error: %s\n", category, text);
}
