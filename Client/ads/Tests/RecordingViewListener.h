#pragma once
// A view listener that writes down every report it gets, for tests of views.

#include <string>
#include <vector>

#include "Client/ads/View.h"

namespace adstest {

class RecordingViewListener : public svc::ads::ViewListener
{
public:
    struct Report
    {
        svc::ads::View* view;
        std::string kind;   // the operation without its "on"
        std::string text;   // the state number, id or URL
        int number;         // percent or width
    };

    void onViewStateChanged(svc::ads::View* view, svc::Ads::State state) override
    {
        reports.push_back({view, "ViewStateChanged", std::to_string(state), 0});
    }
    void onViewSizeChanged(svc::ads::View* view, int width, int height) override
    {
        reports.push_back({view, "ViewSizeChanged", std::to_string(height), width});
    }
    void onViewClicked(svc::ads::View* view, const std::string& linkId) override
    {
        reports.push_back({view, "ViewClicked", linkId, 0});
    }
    void onVideoClicked(svc::ads::View* view, int percent, const std::string& linkId) override
    {
        reports.push_back({view, "VideoClicked", linkId, percent});
    }
    void onViewImpression(svc::ads::View* view, const std::string& adId) override
    {
        reports.push_back({view, "ViewImpression", adId, 0});
    }
    void onVideoCompleted(svc::ads::View* view, int percent, const std::string& adId) override
    {
        reports.push_back({view, "VideoCompleted", adId, percent});
    }
    void onThirdPartyTracking(svc::ads::View* view, const std::string& url) override
    {
        reports.push_back({view, "ThirdPartyTracking", url, 0});
    }
    void onOpenUrl(svc::ads::View* view, const std::string& url, bool embeddable) override
    {
        reports.push_back({view, "OpenUrl", url, embeddable ? 1 : 0});
    }

    // The states reported, in order.
    std::vector<svc::Ads::State> states() const
    {
        std::vector<svc::Ads::State> found;
        for (const Report& report : reports)
            if (report.kind == "ViewStateChanged")
                found.push_back(static_cast<svc::Ads::State>(std::stoi(report.text)));
        return found;
    }

    std::vector<Report> reports;
};

}
