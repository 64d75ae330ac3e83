#pragma once
// The layer of a view that shows a player's video. It keeps the player it is given; nothing is
// drawn on this machine.

#include <memory>

#include "Platform/UIKit/Layer.h"
#include "Platform/Video/Player.h"

namespace video
{
class PlayerLayer : public uikit::Layer
{
public:
    explicit PlayerLayer(uikit::View& view) : uikit::Layer(view) {}
    // The layer factory of views that show a player.
    static std::unique_ptr<uikit::Layer> Make(uikit::View& view);

    const std::shared_ptr<Player>& GetPlayer() const { return m_Player; }
    void SetPlayer(std::shared_ptr<Player> player) { m_Player = std::move(player); }

private:
    std::shared_ptr<Player> m_Player;
};
}  // namespace video
