/*
 * Pulls the picture for the player's current time into the layer on each UpdateContents call. The
 * decoding state in m_Pictures belongs to one movie: it is dropped when the player changes and
 * rebuilt when the item's movie is another one.
 */
#include "Platform/Media/PlayerLayer.h"

#include "Platform/Media/Player.h"
#include "Platform/Media/VideoPictures.h"

namespace media
{
const char* const kLayerVideoGravityResizeAspect = "resizeAspect";
const char* const kLayerVideoGravityResizeAspectFill = "resizeAspectFill";
const char* const kLayerVideoGravityResize = "resize";

PlayerLayer::PlayerLayer(uikit::View& view) : uikit::Layer(view) { SetVideoGravity(kLayerVideoGravityResizeAspect); }

PlayerLayer::~PlayerLayer() = default;

std::unique_ptr<uikit::Layer> PlayerLayer::Make(uikit::View& view) { return std::make_unique<PlayerLayer>(view); }

void PlayerLayer::SetPlayer(Player* player)
{
    // The pointer is not owned and UpdateContents dereferences it, so it must be set to null or
    // replaced before the player is destroyed.
    if (player == m_Player)
        return;
    m_Player = player;
    m_Pictures.reset();
    m_Movie.reset();
    if (GetContents() != nullptr)
        SetContents(nullptr);
}

void PlayerLayer::SetVideoGravity(const std::string& gravity)
{
    m_Gravity = gravity;
    // An unknown name scales like resizeAspect, though GetVideoGravity still returns the name as
    // given.
    SetContentsGravity(gravity == kLayerVideoGravityResize         ? uikit::ContentsGravity::kResize
                       : gravity == kLayerVideoGravityResizeAspectFill ? uikit::ContentsGravity::kResizeAspectFill
                                                                       : uikit::ContentsGravity::kResizeAspect);
}

void PlayerLayer::UpdateContents()
{
    // A player that never played shows nothing; a stopped one catches up once (its end, a seek)
    // and then decodes nothing.
    if (m_Player == nullptr || (m_Player->GetRate() == 0.0 && GetContents() == nullptr))
        return;
    PlayerItem& item = m_Player->GetCurrentItem();
    if (item.GetStatus() != kItemStatusReadyToPlay || !item.GetAsset().HasVideoFrames())
        return;
    if (m_Movie != item.GetAsset().GetMovie())
    {
        m_Movie = item.GetAsset().GetMovie();
        m_Pictures = std::make_unique<VideoPictures>(m_Movie);
    }
    const double time = m_Player->GetCurrentTime();
    // A stream's frame that has not arrived yet is not asked for: the picture shown stays.
    const StreamedMovie* stream = item.GetAsset().GetStream();
    // Must come before PictureAt. With 30 frames arrived, a FrameAt of 30 returns here, while 29
    // goes on to be decoded.
    if (stream != nullptr && !stream->IsWhole() && m_Pictures->Decoder().FrameAt(time) >= stream->FramesArrived())
        return;
    bool failed = false;
    std::shared_ptr<const uikit::LayerImage> picture = m_Pictures->PictureAt(time, failed);
    if (failed)
        m_Player->FailPlayback(m_Pictures->Decoder().GetFailure());
    // Compares pointers, not pixels: the same picture object again does not set the contents anew.
    if (picture != nullptr && picture != GetContents())
        SetContents(std::move(picture));
}
}  // namespace media
