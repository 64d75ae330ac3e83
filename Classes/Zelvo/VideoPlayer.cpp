#include "Classes/Zelvo/VideoPlayer.h"

#include "Classes/ShellState.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/Video/AssetReader.h"
#include "Platform/Video/AudioSession.h"
#include "Platform/Video/Player.h"
#include "Platform/Video/PlayerItem.h"
#include "Platform/Video/PlayerLayer.h"
#include "Platform/Video/URLAsset.h"
#include "Platform/Video/VideoNotifications.h"
#include "Runtime/Core/Log.h"

namespace videoplayer_detail
{
video::PlayerLayer* PlayerLayerOf(uikit::View& view)
{
    return dynamic_cast<video::PlayerLayer*>(&view.GetLayer());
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
    return &video::PlayerLayer::Make;
}

std::shared_ptr<video::Player> VideoPlayerView::GetPlayer()
{
    video::PlayerLayer* layer = PlayerLayerOf(*this);
    return layer != nullptr ? layer->GetPlayer() : nullptr;
}

void VideoPlayerView::SetPlayer(std::shared_ptr<video::Player> player)
{
    if (video::PlayerLayer* layer = PlayerLayerOf(*this))
        layer->SetPlayer(std::move(player));
}

// ---- VideoPlayer ----

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer()
{
    UnloadPlayer();
}

bool VideoPlayer::CanPlayToTexture(const std::string& url)
{
    return video::IsFileURL(url);
}

bool VideoPlayer::LoadVideo(const std::string& url)
{
    std::shared_ptr<video::URLAsset> asset = video::URLAsset::Make(url);
    if (asset == nullptr)
        return false;
    // A new load is ready only once its own item and asset are: the delegate hears it once.
    m_PlayerReady = m_AssetReady = m_ItemReady = false;
    const int load = ++m_Load;
    std::weak_ptr<int> alive = m_Alive;
    asset->LoadValuesAsynchronously({"tracks", "playable"}, [this, alive, load, asset] {
        if (!alive.expired() && load == m_Load)
            PrepareAsset(asset);
    });
    return true;
}

void VideoPlayer::PrepareAsset(const std::shared_ptr<video::URLAsset>& asset)
{
    for (const char* key : {"tracks", "playable"})
    {
        video::MediaError error;
        if (asset->GetStatusOfValue(key, &error) == video::URLAsset::kKeyStatusFailed)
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
    if (m_PlayerItem != nullptr)
    {
        m_PlayerItem->SetStatusObserver(nullptr, false);
        uikit::NotificationCenter::Default().RemoveObserver(this, video::kPlayerItemDidPlayToEndTimeNotification);
        m_PlayerItem.reset();
    }
    m_Asset = asset;
    m_PlayerItem = video::PlayerItem::Make(asset);
    ObserveItem();
    if (m_Player == nullptr)
    {
        m_Player = video::Player::Make(m_PlayerItem);
        ObservePlayer();
    }
    if (m_Player->GetCurrentItem() != m_PlayerItem)
        m_Player->ReplaceCurrentItem(m_PlayerItem);
    else
        m_Player->SeekToTime(video::ZeroTime());
}

void VideoPlayer::ObserveItem()
{
    std::weak_ptr<int> alive = m_Alive;
    m_PlayerItem->SetStatusObserver(
        [this, alive] {
            if (!alive.expired())
                ItemStatusChanged();
        },
        true);
    uikit::NotificationCenter::Default().AddObserver(
        this, video::kPlayerItemDidPlayToEndTimeNotification,
        [this](const uikit::Notification&) {
            if (delegate != nullptr)
                delegate->OnPlayerDidFinishPlayingVideo();
        },
        m_PlayerItem.get());
}

void VideoPlayer::ObservePlayer()
{
    m_Player->SetCurrentItemObserver([this] { CurrentItemChanged(); }, true);
    m_Player->SetAllowsExternalPlayback(false);
    if (!GetShellState().systemVersionAtLeast60)
        return;
    video::AudioSession::Shared().SetActive(true);
    uikit::NotificationCenter::Default().AddObserver(this, video::kAudioSessionRouteChangeNotification,
                                                     [this](const uikit::Notification&) { AudioRouteChanged(); });
    m_ObservingRoute = true;
}

void VideoPlayer::CurrentItemChanged()
{
    if (m_Player == nullptr || m_Player->GetCurrentItem() == nullptr)
        return;
    m_ItemReady = true;
    UpdateReadiness();
}

void VideoPlayer::ItemStatusChanged()
{
    if (m_PlayerItem == nullptr)
        return;
    if (m_PlayerItem->GetStatus() == video::PlayerItem::kStatusFailed)
    {
        ReportError(m_PlayerItem->GetError(), "prepareAsset");
    }
    else if (m_PlayerItem->GetStatus() == video::PlayerItem::kStatusReadyToPlay)
    {
        const std::vector<video::AssetTrack> tracks = m_Asset->GetTracks(video::kMediaTypeVideo);
        if (!tracks.empty())
            m_VideoSize = uikit::Size{double(tracks[0].naturalWidth), double(tracks[0].naturalHeight)};
        m_Duration = m_PlayerItem->GetDuration();
        m_AssetReady = true;
    }
    UpdateReadiness();
}

void VideoPlayer::UpdateReadiness()
{
    if (m_PlayerReady || !m_ItemReady || !m_AssetReady)
        return;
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

bool VideoPlayer::Play(VideoPlayerView* view)
{
    if (!m_PlayerReady)
        return false;
    if (view != nullptr)
        view->SetPlayer(m_Player);
    else
        PrepareReader();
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
    m_Player->SeekToTime(time);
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
    if (!m_Asset->IsFileURL())
    {
        ReportErrorWithString("non-file url. no video to texture.", "prepareReader");
        return;
    }
    video::MediaError error;
    m_Reader = video::AssetReader::Make(m_Asset, &error);
    if (m_Reader == nullptr)
        ReportError(error, "prepareReader");
    else
        m_Reader->SetTimeRange(video::ZeroTime(), m_Duration);
    const std::vector<video::AssetTrack> tracks = m_Asset->GetTracks(video::kMediaTypeVideo);
    if (tracks.empty())
        return;
    m_VideoOut = std::make_shared<video::AssetReaderTrackOutput>(tracks[0]);
    m_VideoOut->SetAlwaysCopiesSampleData(false);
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
        ReportError(m_Reader->GetError(), "prepareReader");
    }
}

uint64_t VideoPlayer::CurFrameTexture()
{
    if (m_Reader == nullptr)
        return 0;
    uint64_t result = video::VideoSamplingCurrentTexture(&m_VideoSampling);
    const video::MediaTime now = m_Player != nullptr ? m_Player->GetCurrentTime() : video::ZeroTime();
    // A route change pauses the platform's player; a texture's player carries on.
    if (m_AudioRouteChanged && m_Player != nullptr && m_Player->GetRate() == 0.0)
        m_Player->SetRate(1.0);
    if (now == m_CurTime || m_Reader->GetStatus() != video::AssetReader::kStatusReading)
        return result;
    m_CurTime = now;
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
    video::AudioMix mix;
    for (const video::AssetTrack& track : m_Asset->GetTracks(video::kMediaTypeAudio))
        mix.inputParameters.push_back(video::AudioMixInputParameters{track.trackID, volume, video::ZeroTime()});
    m_PlayerItem->SetAudioMix(mix);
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
    ReleaseReader();
    uikit::NotificationCenter& center = uikit::NotificationCenter::Default();
    if (m_ObservingRoute)
        center.RemoveObserver(this, video::kAudioSessionRouteChangeNotification);
    m_ObservingRoute = false;
    if (m_PlayerItem != nullptr)
        m_PlayerItem->SetStatusObserver(nullptr, false);
    if (m_Player != nullptr)
    {
        m_Player->SetCurrentItemObserver(nullptr, false);
        m_Player->Pause();
        m_Player.reset();
    }
    center.RemoveObserver(this, video::kPlayerItemDidPlayToEndTimeNotification);
    m_PlayerItem.reset();
    m_Asset.reset();
    m_VideoSize = uikit::Size();
    m_Duration = m_CurTime = m_CurFrameTimestamp = m_LastFrameTimestamp = video::ZeroTime();
    m_PlayerReady = m_AssetReady = m_ItemReady = false;
    // A load still waiting for its keys is dropped too.
    ++m_Load;
}

void VideoPlayer::ReportError(const video::MediaError& error, const char* category)
{
    ConsolePrintf("[%s]Error: %s\n", category, error.description.c_str());
    if (!error.failureReason.empty())
        ConsolePrintf("%s\n", error.failureReason.c_str());
}

void VideoPlayer::ReportErrorWithString(const char* text, const char* category)
{
    ConsolePrintf("[%s]Error: %s\n", category, text);
}
