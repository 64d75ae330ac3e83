#pragma once
// The view of the ad video player: black, its layer shows the player's
// video; its owner lays out what lies over it.

#include <functional>

#include "Platform/Media/PlayerLayer.h"
#include "Platform/UIKit/View.h"

namespace svc {
namespace ads {

class VTRVideoPlayerView : public uikit::View
{
public:
    explicit VTRVideoPlayerView(std::function<void()> layout) : m_layout(std::move(layout))
    {
        SetBackgroundColor(uikit::Color::Black());
    }

    uikit::LayerFactory GetLayerFactory() const override { return &media::PlayerLayer::Make; }
    media::PlayerLayer& playerLayer() { return static_cast<media::PlayerLayer&>(GetLayer()); }

    void LayoutSubviews() override
    {
        if (m_layout)
            m_layout();
    }

private:
    std::function<void()> m_layout;
};

}
}
