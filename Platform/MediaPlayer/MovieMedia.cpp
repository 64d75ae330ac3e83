/*
 * Opens a URL as a local file or a download, then builds the chain of asset, item and player that
 * both routes share in Start. Play, Pause and SeekTo may come before that chain exists: they
 * record what is wanted, and StatusChanged applies it once the item is ready. Failures of the
 * download, the parsing, the loading and the playback all leave through the one failed event.
 */
#include "Platform/MediaPlayer/MovieMedia.h"

#include <atomic>

#include "Platform/Media/ContainerTimeline.h"
#include "Platform/Media/MediaSource.h"
#include "Platform/Media/Player.h"
#include "Platform/Media/PlayerItem.h"
#include "Platform/Media/PlayerLayer.h"
#include "Platform/Media/URLAsset.h"
#include "Platform/UIKit/NotificationCenter.h"

namespace mediaplayer
{
namespace
{
std::atomic<bool> g_NetworkMovies{false};
}  // namespace

void SetNetworkMoviesEnabled(bool enabled) { g_NetworkMovies.store(enabled); }

bool AreNetworkMoviesEnabled() { return g_NetworkMovies.load(); }

// The static_casts to PlayerLayer below depend on this choice of layer.
uikit::LayerFactory MoviePictureView::GetLayerFactory() const { return &media::PlayerLayer::Make; }

std::unique_ptr<MovieMedia> MovieMedia::Open(const std::string& url, Events events, MoviePictureView& picture)
{
    const std::string path = media::LocalMediaPath(url);
    // A path that cannot be opened does not count as local, so the URL must then pass the network
    // test.
    const bool local = !path.empty() && media::OpenFileSource(path) != nullptr;
    if (!local && !(AreNetworkMoviesEnabled() && MovieDownload::Takes(url)))
        return nullptr;
    std::unique_ptr<MovieMedia> movie(new MovieMedia(url, std::move(events), picture));
    if (local)
    {
        movie->Start(std::make_shared<media::URLAsset>(url));
        return movie;
    }
    // The raw pointer holds because the movie owns the download, and resetting the download in the
    // destructor drops any result still queued.
    MovieMedia* raw = movie.get();
    movie->m_Download = std::make_unique<MovieDownload>(url, [raw](DownloadResult result) {
        if (!result.ok)
        {
            if (raw->m_Events.failed)
                raw->m_Events.failed(result.unreachable, result.error);
            return;
        }
        std::shared_ptr<const media::MovieFile> file =
            media::ReadMovieFile(media::MakeMemorySource(raw->m_URL, std::move(result.bytes)));
        if (file == nullptr)
        {
            if (raw->m_Events.failed)
                raw->m_Events.failed(false, "the download is no movie");
            return;
        }
        raw->Start(std::make_shared<media::URLAsset>(raw->m_URL, std::move(file)));
    });
    return movie;
}

MovieMedia::MovieMedia(const std::string& url, Events events, MoviePictureView& picture)
    : m_URL(url), m_Events(std::move(events)), m_Picture(picture)
{
}

MovieMedia::~MovieMedia()
{
    // The download goes first, so no late result can call Start. The observers hold this, and the
    // layer holds a plain pointer to the player, so both are detached before the members are
    // destroyed. The picture view must outlive this object.
    m_Download.reset();
    uikit::NotificationCenter::Default().RemoveObserver(this);
    static_cast<media::PlayerLayer&>(m_Picture.GetLayer()).SetPlayer(nullptr);
}

void MovieMedia::Start(std::shared_ptr<media::URLAsset> asset)
{
    m_Asset = std::move(asset);
    m_Item = std::make_shared<media::PlayerItem>(m_Asset);
    // StatusChanged uses m_Player when the item is ready, so the item must not become ready before
    // the player is made.
    m_Item->SetStatusObserver([this]() { StatusChanged(); });
    m_Player = std::make_unique<media::Player>(m_Item);
    static_cast<media::PlayerLayer&>(m_Picture.GetLayer()).SetPlayer(m_Player.get());
    uikit::NotificationCenter& center = uikit::NotificationCenter::Default();
    center.AddObserver(this, media::kPlayerItemDidPlayToEndTimeNotification,
                       [this](const uikit::Notification&) {
                           if (m_Events.ended)
                               m_Events.ended();
                       },
                       m_Item.get());
    center.AddObserver(this, media::kPlayerItemFailedToPlayToEndTimeNotification,
                       [this](const uikit::Notification& note) {
                           const auto found = note.userInfo.find("error");
                           if (m_Events.failed)
                               m_Events.failed(false, found != note.userInfo.end() ? found->second : std::string());
                       },
                       m_Item.get());
}

// Any status but ready counts as a failure, and the asset's error for its tracks is preferred to
// the item's own. When ready, the stored position is applied before playing: after SeekTo(12.5)
// and Play() during a download, playback starts at 12.5 and only then is ready reported.
void MovieMedia::StatusChanged()
{
    if (m_Item->GetStatus() != media::kItemStatusReadyToPlay)
    {
        std::string error;
        m_Asset->StatusOfValue("tracks", error);
        if (m_Events.failed)
            m_Events.failed(false, error.empty() ? m_Item->GetError() : error);
        return;
    }
    m_Player->SeekToTime(m_StartTime);
    if (m_WantsToPlay)
        m_Player->Play();
    if (m_Events.ready)
        m_Events.ready(m_Item->GetDuration());
}

void MovieMedia::Play()
{
    // Remembered even without a player, as there is none while a download runs or after it failed.
    m_WantsToPlay = true;
    if (m_Player != nullptr)
        m_Player->Play();
}

void MovieMedia::Pause()
{
    m_WantsToPlay = false;
    if (m_Player != nullptr)
        m_Player->Pause();
}

double MovieMedia::GetCurrentTime() const
{
    // Until the item is ready the answer is the last position asked for. Start makes the item
    // before the player, so a player implies an item.
    return m_Player != nullptr && m_Item->GetStatus() == media::kItemStatusReadyToPlay ? m_Player->GetCurrentTime() : m_StartTime;
}

void MovieMedia::SeekTo(double seconds)
{
    m_StartTime = seconds;
    if (m_Player != nullptr && m_Item->GetStatus() == media::kItemStatusReadyToPlay)
        m_Player->SeekToTime(seconds);
}
}  // namespace mediaplayer
