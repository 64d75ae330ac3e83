/*
 * Moves a banner between its place at y = 0 and a place just above the root view by animating its
 * frame. Width and height stay as the caller set them, so the banner needs its size before it
 * slides in.
 */
#include "Client/ads/ios/BannerSlide.h"

#include "Platform/UIKit/Animation.h"
#include "Platform/UIKit/View.h"

namespace svc {
namespace ads {

const double BannerSlideSeconds = 0.7;

void slideBannerIn(const std::string& animation, const std::shared_ptr<uikit::View>& banner, uikit::View& rootView)
{
    const uikit::Rect frame = banner->GetFrame();
    rootView.AddSubview(banner.get());
    // A 320 x 50 banner in a root view 1024 wide starts at x = 704, y = -50, wholly out of sight.
    banner->SetFrame(uikit::Rect{rootView.GetBounds().width - frame.width, -frame.height, frame.width, frame.height});
    uikit::Animate(animation, BannerSlideSeconds, [banner]() {
        uikit::Rect shown = banner->GetFrame();
        shown.y = 0.0;
        banner->SetFrame(shown);
    });
}

void slideBannerOut(const std::string& animation, const std::shared_ptr<uikit::View>& banner,
                    std::function<void()> done)
{
    // Weak, so that the waiting completion does not itself keep a dropped banner alive.
    const std::weak_ptr<uikit::View> weakBanner = banner;
    uikit::Animate(
        animation, BannerSlideSeconds,
        [banner]() {
            uikit::Rect hidden = banner->GetFrame();
            hidden.y = -hidden.height;
            banner->SetFrame(hidden);
        },
        [weakBanner, done](bool) {
            const std::shared_ptr<uikit::View> gone = weakBanner.lock();
            if (gone == nullptr)
                return;
            gone->RemoveFromSuperview();
            // The slide left y at -height; the size stays.
            uikit::Rect frame = gone->GetFrame();
            frame.y = 0.0;
            gone->SetFrame(frame);
            done();
        });
}

}
}
