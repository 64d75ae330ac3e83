#pragma once
// A media asset at a URL, as the scripted assets describe it (ScriptedAssets.h): its tracks and
// duration, and its "tracks" and "playable" keys, which load asynchronously (the completion runs
// on a later turn of the main run loop). Main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Video/MediaTime.h"
#include "Platform/Video/ScriptedAssets.h"

namespace video
{
enum MediaType
{
    kMediaTypeVideo = 1,
    kMediaTypeAudio = 2,
};

struct AssetTrack
{
    int trackID = 0;
    MediaType mediaType = kMediaTypeVideo;
    int naturalWidth = 0;
    int naturalHeight = 0;
};

// Whether the URL's scheme is "file", in any case.
bool IsFileURL(const std::string& url);

class URLAsset : public std::enable_shared_from_this<URLAsset>
{
public:
    enum KeyStatus
    {
        kKeyStatusUnknown = 0,
        kKeyStatusLoading = 1,
        kKeyStatusLoaded = 2,
        kKeyStatusFailed = 3,
    };

    // Null when nothing is registered for the URL.
    static std::shared_ptr<URLAsset> Make(const std::string& url);

    const std::string& GetURL() const { return m_URL; }
    // The URL's scheme is "file".
    bool IsFileURL() const { return video::IsFileURL(m_URL); }
    void LoadValuesAsynchronously(const std::vector<std::string>& keys, std::function<void()> completion);
    // The key's status; a failed key's error goes to error (when given).
    KeyStatus GetStatusOfValue(const std::string& key, MediaError* error) const;
    bool IsPlayable() const { return m_Script->playable; }
    // The video track has ID 1, the audio tracks 2 and up.
    std::vector<AssetTrack> GetTracks(MediaType type) const;
    MediaTime GetDuration() const { return m_Script->duration; }
    const ScriptedAsset& GetScript() const { return *m_Script; }

private:
    URLAsset(const std::string& url, std::shared_ptr<const ScriptedAsset> script);

    std::string m_URL;
    std::shared_ptr<const ScriptedAsset> m_Script;
    std::vector<std::string> m_LoadedKeys;
    std::vector<std::string> m_LoadingKeys;
};
}  // namespace video
