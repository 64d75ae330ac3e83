/*
 * Settles what a URL plays: a scripted timeline first, then a local movie's, then one a stream
 * yields once its header is in. Loading values only waits for the load time or that header and
 * then marks them loaded; StatusOfValue judges success by whether a timeline exists and its tracks
 * load. Until LoadValuesAsynchronously is called, every status is unknown.
 */
#include "Platform/Media/URLAsset.h"

#include "Platform/Media/ContainerTimeline.h"
#include "Platform/UIKit/Animation.h"
#include "Platform/UIKit/RunLoop.h"

namespace media
{
// A scripted timeline wins over the one a local file gives.
URLAsset::URLAsset(const std::string& url) : URLAsset(url, std::shared_ptr<const MovieFile>()) {}

URLAsset::URLAsset(const std::string& url, std::shared_ptr<const MovieFile> movie) : m_URL(url), m_Timeline(TimelineFor(url))
{
    // With a scripted timeline m_Movie stays null, even if a movie was passed in, so
    // HasVideoFrames is false.
    if (m_Timeline)
        return;
    m_Movie = movie != nullptr ? std::move(movie) : ReadMovieFile(LocalMediaPath(url));
    if (m_Movie != nullptr)
        m_Timeline = TimelineOfMovie(*m_Movie);
}

URLAsset::URLAsset(const std::string& url, const StreamOpener& open) : URLAsset(url)
{
    // A local path whose movie gave no timeline isn't streamed either; it stays without one.
    if (m_Timeline || !LocalMediaPath(url).empty() || !open)
        return;
    StreamedBytes bytes = open(url);
    if (bytes.source == nullptr)
        return;
    m_Stream = std::make_unique<StreamedMovie>(std::move(bytes.source), std::move(bytes.transfer));
    m_Stream->AddObserver([this]() { StreamChanged(); });
}

void URLAsset::StreamChanged()
{
    if (m_Stream->GetStage() == StreamedMovie::Stage::kWaitingForHeader)
        return;
    if (!m_Timeline && m_Stream->GetMovie() != nullptr)
    {
        m_Movie = m_Stream->GetMovie();
        m_Timeline = TimelineOfMovie(*m_Movie);
    }
    if (m_AwaitingHeader)
    {
        // Moved out first: the completion may destroy this asset or load again, so no member is
        // touched after finish().
        const std::function<void()> finish = std::move(m_AwaitingHeader);
        m_AwaitingHeader = nullptr;
        finish();
    }
}

bool URLAsset::HasVideoFrames() const
{
    return m_Movie != nullptr && m_Movie->unplayable.empty() && m_Movie->video != nullptr &&
           m_Movie->video->firstMissingSample > 0;
}

URLAsset::~URLAsset() { *m_Alive = false; }

void URLAsset::LoadValuesAsynchronously(const std::vector<std::string>&, std::function<void()> completion)
{
    m_Requested = true;
    // The delayed call can outlive the asset; the flag, cleared by the destructor, makes it do
    // nothing then.
    const std::weak_ptr<bool> alive = m_Alive;
    auto finish = [this, alive, completion]() {
        const std::shared_ptr<bool> living = alive.lock();
        if (living == nullptr || !*living)
            return;
        // Set before the completion runs, so that it can already read the statuses.
        m_Loaded = true;
        if (completion)
            completion();
    };
    if (m_Stream != nullptr && m_Stream->GetStage() == StreamedMovie::Stage::kWaitingForHeader)
    {
        m_AwaitingHeader = finish;
        return;
    }
    uikit::RunLoop* loop = uikit::GetMainRunLoop();
    if (loop == nullptr)
    {
        finish();
        return;
    }
    loop->PerformAfterDelay(finish, m_Timeline ? m_Timeline->loadSeconds : 0.0);
}

KeyStatus URLAsset::StatusOfValue(const std::string& key, std::string& error) const
{
    if (!m_Requested)
        return kKeyStatusUnknown;
    if (!m_Loaded)
        return kKeyStatusLoading;
    // Both keys succeed together: a timeline whose playable is false still loads the value, and
    // IsPlayable gives it.
    const bool playable = m_Timeline.has_value() && m_Timeline->tracksLoad;
    if (key == "tracks" || key == "playable")
    {
        if (playable)
            return kKeyStatusLoaded;
        error = m_Stream != nullptr && !m_Timeline ? "The media could not be streamed: " + m_Stream->GetFailure()
                : !m_Timeline ? "No media decoder for " + m_URL
                : m_Movie != nullptr ? "The media's tracks could not be read: " + m_Movie->unplayable
                                     : "The media's tracks could not be read";
        return kKeyStatusFailed;
    }
    error = "Unknown value " + key;
    return kKeyStatusFailed;
}

std::vector<AssetTrack> URLAsset::GetTracks(MediaType type) const
{
    std::vector<AssetTrack> tracks;
    if (!m_Timeline)
        return tracks;
    // With two audio tracks the IDs are 1 for the video, then 2 and 3.
    if (type == kMediaTypeVideo && m_Timeline->hasVideoTrack)
        tracks.push_back(AssetTrack{1, kMediaTypeVideo, m_Timeline->naturalWidth, m_Timeline->naturalHeight});
    if (type == kMediaTypeAudio)
        for (int i = 0; i < m_Timeline->audioTrackCount; ++i)
            tracks.push_back(AssetTrack{2 + i, kMediaTypeAudio, 0, 0});
    return tracks;
}
}  // namespace media
