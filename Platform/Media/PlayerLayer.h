#pragma once
// The layer of a view that shows a player's video, scaled by its gravity. Just before the layer is
// drawn (UpdateContents) its picture becomes the frame the player's time shows, decoded then and
// only when it is not the frame shown already; a player that never played shows nothing. A frame
// that cannot be decoded fails the player's item; a streamed frame that has not arrived yet keeps
// the picture shown.

#include <memory>
#include <string>

#include "Platform/UIKit/Layer.h"

namespace media
{
class Player;
class VideoPictures;
struct MovieFile;

extern const char* const kLayerVideoGravityResizeAspect;
extern const char* const kLayerVideoGravityResizeAspectFill;
extern const char* const kLayerVideoGravityResize;

class PlayerLayer : public uikit::Layer
{
public:
    explicit PlayerLayer(uikit::View& view);
    ~PlayerLayer() override;
    // The factory a view names to get this layer.
    static std::unique_ptr<uikit::Layer> Make(uikit::View& view);

    // Not owned; null shows nothing.
    Player* GetPlayer() const { return m_Player; }
    void SetPlayer(Player* player);
    const std::string& GetVideoGravity() const { return m_Gravity; }
    void SetVideoGravity(const std::string& gravity);
    void UpdateContents() override;

private:
    Player* m_Player = nullptr;
    std::string m_Gravity;
    std::unique_ptr<VideoPictures> m_Pictures;
    // The movie m_Pictures decodes.
    std::shared_ptr<const MovieFile> m_Movie;
};
}  // namespace media
