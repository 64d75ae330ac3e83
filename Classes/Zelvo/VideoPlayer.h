#pragma once
// Plays one video asset either into a view (VideoPlayerView) or into a texture: for the texture
// the asset is read a second time, and the frame that belongs to the player's current time is
// handed out as a GL texture through the video sampling. Readiness and the end of playback go to
// the delegate; errors are printed as "[category]Error: text". Nothing in the program makes a
// video player; it is the shell's playback component. Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/View.h"
#include "Platform/Video/CMVideoSampling.h"
#include "Platform/Video/MediaTime.h"
#include "Platform/Video/SampleBuffer.h"

namespace media
{
class Player;
class PlayerItem;
class URLAsset;
}  // namespace media

namespace video
{
class AssetReader;
class AssetReaderTrackOutput;
}  // namespace video

class VideoPlayerDelegate
{
public:
    virtual void OnPlayerReady() = 0;
    virtual void OnPlayerDidFinishPlayingVideo() = 0;

protected:
    ~VideoPlayerDelegate() = default;
};

// A view whose layer shows a player; it holds the player it shows and lets go of it when it goes.
class VideoPlayerView : public uikit::View
{
public:
    using uikit::View::View;
    ~VideoPlayerView() override;
    uikit::LayerFactory GetLayerFactory() const override;
    const std::shared_ptr<media::Player>& GetPlayer() const { return m_Player; }
    void SetPlayer(std::shared_ptr<media::Player> player);

private:
    std::shared_ptr<media::Player> m_Player;
};

class VideoPlayer
{
public:
    VideoPlayer();
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    // Not owned.
    VideoPlayerDelegate* delegate = nullptr;

    // Only a file URL can play into a texture.
    static bool CanPlayToTexture(const std::string& url);
    // False when no asset can be made for the URL (nothing scripted for it, no local movie file
    // there); otherwise its keys load and true is answered.
    bool LoadVideo(const std::string& url);
    bool ReadyToPlay() const { return m_PlayerReady; }
    uikit::Size VideoSize() const { return m_VideoSize; }
    video::MediaTime Duration() const { return m_Duration; }
    // 0 while the duration is not valid.
    float DurationSeconds() const;
    bool PlayToView(VideoPlayerView* view);
    bool PlayToTexture();
    bool IsPlaying() const;
    // While ready: pause a moving player, play a still one.
    void Pause();
    void Resume();
    void Rewind();
    // Whole seconds (the fraction is cut off).
    void SeekTo(float seconds);
    void SeekToTimestamp(video::MediaTime time);
    // The current frame's texture, 0 without one.
    uint64_t CurFrameTexture();
    // False while not ready.
    bool SetAudioVolume(float volume);
    void UnloadPlayer();

    void ReportError(const std::string& description, const char* category);
    void ReportErrorWithString(const char* text, const char* category);

private:
    bool Play(VideoPlayerView* view);
    void PrepareAsset(const std::shared_ptr<media::URLAsset>& asset);
    void ObserveItem();
    void ObservePlayer();
    void ItemStatusChanged();
    void ForgetPlayer();
    void UpdateReadiness();
    void PrepareReader();
    void ReleaseReader();
    void AudioRouteChanged();

    std::shared_ptr<media::PlayerItem> m_PlayerItem;
    std::shared_ptr<media::Player> m_Player;
    std::shared_ptr<media::URLAsset> m_Asset;
    std::unique_ptr<video::AssetReader> m_Reader;
    std::shared_ptr<video::AssetReaderTrackOutput> m_VideoOut;
    video::SampleBufferRef m_SampleBuffer;
    video::CMVideoSampling m_VideoSampling;
    video::MediaTime m_Duration = video::ZeroTime();
    video::MediaTime m_CurTime = video::ZeroTime();
    video::MediaTime m_CurFrameTimestamp = video::ZeroTime();
    video::MediaTime m_LastFrameTimestamp = video::ZeroTime();
    uikit::Size m_VideoSize;
    bool m_PlayerReady = false;
    bool m_AssetReady = false;
    bool m_ItemReady = false;
    bool m_AudioRouteChanged = false;
    bool m_ObservingRoute = false;
    // Only the latest load's keys prepare the asset.
    int m_Load = 0;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};
