#pragma once
// The layer of a view that shows a player's video, scaled by its gravity.

#include <string>

#include "Platform/UIKit/Layer.h"

namespace media
{
class Player;

extern const char* const kLayerVideoGravityResizeAspect;

class PlayerLayer : public uikit::Layer
{
public:
    using uikit::Layer::Layer;
    // The factory a view names to get this layer.
    static std::unique_ptr<uikit::Layer> Make(uikit::View& view);

    // Not owned; null shows nothing.
    Player* GetPlayer() const { return m_Player; }
    void SetPlayer(Player* player) { m_Player = player; }
    const std::string& GetVideoGravity() const { return m_Gravity; }
    void SetVideoGravity(const std::string& gravity) { m_Gravity = gravity; }

private:
    Player* m_Player = nullptr;
    std::string m_Gravity = kLayerVideoGravityResizeAspect;
};
}  // namespace media
