#pragma once
// The coloured strip at the top of the screen that tells how a share went: it
// fades in over 0.5 s, stays its duration, fades out over 0.5 s and goes
// away. It lies below the status bar when that shows over a controller laid
// out under it. Shown banners keep themselves until they are gone. Main thread.

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/UIKit/Color.h"
#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/View.h"

namespace svc {

class SharingBannerView : public uikit::View
{
public:
    static constexpr double FadeSeconds = 0.5;

    // The text wrapped within the width sets the height; the banner is shown
    // over the top view controller and returned (it keeps itself).
    static SharingBannerView* showWithWidth(double width, const std::string& text, uikit::Color color,
                                            double duration);

    SharingBannerView(uikit::Rect frame, const std::string& text, uikit::Color color, double duration);

    void show();
    void dismiss();

    double duration() const { return m_duration; }
    // Tells banners apart after one has gone.
    uint64_t number() const { return m_number; }
    const uikit::Label& label() const { return m_label; }

    // The banners that are up, oldest first.
    static std::vector<SharingBannerView*> shownBanners();
    // For tests: every banner goes at once.
    static void removeAll();

private:
    double m_duration;
    uikit::Label m_label;
    uint64_t m_number;
};

}
