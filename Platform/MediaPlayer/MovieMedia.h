#pragma once
// The real media behind a movie player's URL: a local movie file, read at once, or a movie at an
// http or https address, downloaded first (only where the program allows it: tests script the
// media of their addresses instead). It plays through the media layer's player on the main run
// loop's clock, and its picture shows in a view whose layer is that player's. Main thread.

#include <functional>
#include <memory>
#include <string>

#include "Platform/MediaPlayer/MovieDownload.h"
#include "Platform/UIKit/View.h"

namespace media
{
class Player;
class PlayerItem;
class URLAsset;
}  // namespace media

namespace mediaplayer
{
// Off until the program turns it on.
void SetNetworkMoviesEnabled(bool enabled);
bool AreNetworkMoviesEnabled();

// Shows the media player's picture.
class MoviePictureView : public uikit::View
{
public:
    uikit::LayerFactory GetLayerFactory() const override;
};

class MovieMedia
{
public:
    struct Events
    {
        // Loaded and ready: its length in seconds.
        std::function<void(double seconds)> ready;
        std::function<void()> ended;
        // Loading or playing failed; unreachable when the address could not be reached.
        std::function<void(bool unreachable, const std::string& error)> failed;
    };

    // Null when the URL names no local movie file and no address this player may fetch.
    static std::unique_ptr<MovieMedia> Open(const std::string& url, Events events, MoviePictureView& picture);
    ~MovieMedia();
    MovieMedia(const MovieMedia&) = delete;
    MovieMedia& operator=(const MovieMedia&) = delete;

    // Before the media is ready these wait for it.
    void Play();
    void Pause();
    double GetCurrentTime() const;
    void SeekTo(double seconds);

private:
    MovieMedia(const std::string& url, Events events, MoviePictureView& picture);
    void Start(std::shared_ptr<media::URLAsset> asset);
    void StatusChanged();

    std::string m_URL;
    Events m_Events;
    MoviePictureView& m_Picture;
    std::unique_ptr<MovieDownload> m_Download;
    std::shared_ptr<media::URLAsset> m_Asset;
    std::shared_ptr<media::PlayerItem> m_Item;
    std::unique_ptr<media::Player> m_Player;
    bool m_WantsToPlay = false;
    double m_StartTime = 0.0;
};
}  // namespace mediaplayer
