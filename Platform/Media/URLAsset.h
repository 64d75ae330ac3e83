#pragma once
// The media behind a URL: the timeline scripted for it, else, for a local
// file, the movie the project's reader takes from it (its frames too) and
// the timeline that movie gives, else what a stream opener makes of the URL
// (StreamedMovie.h: the movie and its timeline once its header has arrived).
// Its values ("tracks", "playable") load asynchronously; the completion runs
// on the main run loop once the timeline's load time has passed (at once
// without a run loop), or once a stream's header has arrived or its transfer
// failed, unless the asset has gone by then.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Media/MovieFile.h"
#include "Platform/Media/StreamedMovie.h"
#include "Platform/Media/Timeline.h"

namespace media
{
enum KeyStatus
{
    kKeyStatusUnknown = 0,
    kKeyStatusLoading = 1,
    kKeyStatusLoaded = 2,
    kKeyStatusFailed = 3,
};

enum MediaType
{
    kMediaTypeVideo = 1,
    kMediaTypeAudio = 2,
};

struct AssetTrack
{
    // The video track has ID 1, the audio tracks 2 and up.
    int trackID = 0;
    MediaType mediaType = kMediaTypeVideo;
    int naturalWidth = 0;
    int naturalHeight = 0;
};

// The bytes of a URL as they arrive, and the transfer that brings them (let go with the asset).
struct StreamedBytes
{
    std::shared_ptr<ArrivingSource> source;
    std::shared_ptr<void> transfer;
};
// Null bytes for a URL that cannot be streamed.
typedef std::function<StreamedBytes(const std::string& url)> StreamOpener;

class URLAsset
{
public:
    explicit URLAsset(const std::string& url);
    // The movie read already (a download); a scripted timeline for the URL still wins.
    URLAsset(const std::string& url, std::shared_ptr<const MovieFile> movie);
    // A URL neither scripted nor a local file is streamed through the opener.
    URLAsset(const std::string& url, const StreamOpener& open);
    ~URLAsset();
    URLAsset(const URLAsset&) = delete;
    URLAsset& operator=(const URLAsset&) = delete;

    const std::string& GetURL() const { return m_URL; }
    void LoadValuesAsynchronously(const std::vector<std::string>& keys, std::function<void()> completion);
    // The error's text is set for a failed value.
    KeyStatus StatusOfValue(const std::string& key, std::string& error) const;
    // The timeline it plays; none when it cannot be played.
    const std::optional<Timeline>& GetTimeline() const { return m_Timeline; }
    bool IsPlayable() const { return m_Timeline.has_value() && m_Timeline->playable; }
    // The timeline's tracks of the type; none without a timeline.
    std::vector<AssetTrack> GetTracks(MediaType type) const;
    // The movie read from the file; null for a scripted timeline or no file.
    const std::shared_ptr<const MovieFile>& GetMovie() const { return m_Movie; }
    // The movie's video frames, when it has any that can be decoded.
    bool HasVideoFrames() const;
    // Null unless the URL streams.
    StreamedMovie* GetStream() const { return m_Stream.get(); }

private:
    void StreamChanged();

    std::string m_URL;
    std::optional<Timeline> m_Timeline;
    std::shared_ptr<const MovieFile> m_Movie;
    std::unique_ptr<StreamedMovie> m_Stream;
    bool m_Requested = false;
    bool m_Loaded = false;
    // The completion that waits for a stream's header.
    std::function<void()> m_AwaitingHeader;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};
}  // namespace media
