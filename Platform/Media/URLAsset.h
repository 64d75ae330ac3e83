#pragma once
// The media behind a URL: the timeline scripted for it, else, for a local
// file, the movie the project's reader takes from it (its frames too) and
// the timeline that movie gives. Its values ("tracks", "playable") load
// asynchronously; the completion runs on the main run loop once the
// timeline's load time has passed (at once without a run loop), unless the
// asset has gone by then.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Media/MovieFile.h"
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

class URLAsset
{
public:
    explicit URLAsset(const std::string& url);
    // The movie read already (a download); a scripted timeline for the URL still wins.
    URLAsset(const std::string& url, std::shared_ptr<const MovieFile> movie);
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

private:
    std::string m_URL;
    std::optional<Timeline> m_Timeline;
    std::shared_ptr<const MovieFile> m_Movie;
    bool m_Requested = false;
    bool m_Loaded = false;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};
}  // namespace media
