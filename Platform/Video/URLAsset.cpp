/*
 * Builds assets from the scripted entry registered for a URL and answers questions about them from
 * that shared, constant script. Loading keys reads no media: names go on a loading list at once,
 * and a task queued on the main loop moves them to the loaded list before it runs the completion.
 * The status query reads both lists, and the script names the key that fails.
 */
#include "Platform/Video/URLAsset.h"

#include <algorithm>
#include <cctype>

#include "Platform/Video/MainLoop.h"

namespace video
{
namespace
{
bool Contains(const std::vector<std::string>& list, const std::string& text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}
}  // namespace

URLAsset::URLAsset(const std::string& url, std::shared_ptr<const ScriptedAsset> script)
    : m_URL(url), m_Script(std::move(script))
{
}

std::shared_ptr<URLAsset> URLAsset::Make(const std::string& url)
{
    std::shared_ptr<const ScriptedAsset> script = FindScriptedAsset(url);
    if (script == nullptr)
        return nullptr;
    // The constructor is private, so std::make_shared cannot reach it. The object must be owned by
    // a shared_ptr because loading calls shared_from_this().
    return std::shared_ptr<URLAsset>(new URLAsset(url, std::move(script)));
}

bool IsFileURL(const std::string& url)
{
    if (url.size() < 5)
        return false;
    std::string scheme = url.substr(0, 5);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes above 127 would give as plain char.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return scheme == "file:";
}

void URLAsset::LoadValuesAsynchronously(const std::vector<std::string>& keys, std::function<void()> completion)
{
    // Keys already loading or loaded are not listed twice, but the task is still queued, so the
    // completion runs even when nothing is new.
    for (const std::string& key : keys)
        if (!Contains(m_LoadingKeys, key) && !Contains(m_LoadedKeys, key))
            m_LoadingKeys.push_back(key);
    // The asset lives until its keys are loaded, as the platform keeps it.
    PerformOnMainLoop(
        [self = shared_from_this(), keys, completion = std::move(completion)] {
            URLAsset& asset = *self;
            for (const std::string& key : keys)
            {
                // Two overlapping loads may name the same key. The first task moves it; the second
                // finds nothing to erase and adds no duplicate.
                auto& loading = asset.m_LoadingKeys;
                loading.erase(std::remove(loading.begin(), loading.end(), key), loading.end());
                if (!Contains(asset.m_LoadedKeys, key))
                    asset.m_LoadedKeys.push_back(key);
            }
            if (completion)
                completion();
        },
        0.0);
}

URLAsset::KeyStatus URLAsset::GetStatusOfValue(const std::string& key, MediaError* error) const
{
    if (Contains(m_LoadingKeys, key))
        return kKeyStatusLoading;
    if (!Contains(m_LoadedKeys, key))
        return kKeyStatusUnknown;
    // A failing key also goes through the loaded list, so its failure shows only after the load
    // has finished.
    if (key == m_Script->failingKey)
    {
        if (error != nullptr)
            *error = m_Script->keyError;
        return kKeyStatusFailed;
    }
    return kKeyStatusLoaded;
}

std::vector<AssetTrack> URLAsset::GetTracks(MediaType type) const
{
    std::vector<AssetTrack> tracks;
    if (type == kMediaTypeVideo && m_Script->hasVideoTrack)
        tracks.push_back(AssetTrack{1, kMediaTypeVideo, m_Script->naturalWidth, m_Script->naturalHeight});
    if (type == kMediaTypeAudio)
        for (int i = 0; i < m_Script->audioTrackCount; ++i)
            tracks.push_back(AssetTrack{2 + i, kMediaTypeAudio, 0, 0});
    return tracks;
}
}  // namespace video
