#pragma once
// How the outside networks' banners come and go: in from just above the top
// edge of the root controller's view, flush right, and back up over 0.7
// seconds. Main thread.

#include <functional>
#include <memory>
#include <string>

namespace uikit {
class View;
}

namespace svc {
namespace ads {

extern const double BannerSlideSeconds;

// Adds the banner to the root view and slides it down to y = 0.
void slideBannerIn(const std::string& animation, const std::shared_ptr<uikit::View>& banner, uikit::View& rootView);
// Slides it up; at the end it leaves its superview, its y goes back to 0 and
// `done` runs, unless the banner went first.
void slideBannerOut(const std::string& animation, const std::shared_ptr<uikit::View>& banner,
                    std::function<void()> done);

}
}
