#pragma once
// What the ad web view's controller tells its owner.

#include <string>

namespace svc {
namespace ads {

class VTRWebViewControllerDelegate
{
public:
    virtual void onWebViewHidden() = 0;
    virtual void onWebViewExpanded() = 0;
    virtual void onWebViewCollapsed() = 0;
    virtual void onWebViewLinkClicked(const std::string& url) = 0;
    virtual void onTamberTrackEvent(const std::string& type, const std::string& eventId) = 0;
    virtual void onWebViewPageLoaded(bool loaded) = 0;

protected:
    ~VTRWebViewControllerDelegate() = default;
};

}
}
