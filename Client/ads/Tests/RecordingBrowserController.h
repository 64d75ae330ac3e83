#pragma once
// A browser screen for tests of the ads service: it notes every page it was
// asked to load and every presentation, for the process, and can be told that
// its screen left, as the real one would say.

#include <functional>
#include <string>
#include <vector>

#include "Client/ads/EmbeddedBrowser.h"

namespace svc {
namespace ads {

class RecordingBrowserController : public EmbeddedBrowser::Controller
{
public:
    explicit RecordingBrowserController(const std::function<void()>& onHidden);
    ~RecordingBrowserController() override;

    void load(const std::string& url) override;
    void present() override;

    // What every recording browser was asked, oldest first.
    static std::vector<std::string> loads();
    static int presentations();
    static void clear();
    // Calls the hidden callback of every living recording browser.
    static void leaveScreen();

private:
    std::function<void()> m_onHidden;
};

}
}
