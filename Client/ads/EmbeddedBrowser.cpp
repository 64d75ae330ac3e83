/*
 * Wraps a screen object that is chosen once, in the constructor, and passes load() and show() on
 * to it. A maker set later affects only browsers made after that.
 */
#include "Client/ads/EmbeddedBrowser.h"

#include <mutex>

#include "Client/ads/ios/VTRBrowserController.h"

namespace svc {
namespace ads {

namespace {

std::mutex g_makerMutex;
EmbeddedBrowser::ControllerMaker g_maker;

class BrowserScreen : public EmbeddedBrowser::Controller
{
public:
    explicit BrowserScreen(const std::function<void()>& onHidden)
        : m_controller(std::make_unique<VTRBrowserController>(onHidden))
    {
    }
    void load(const std::string& url) override { m_controller->load(url); }
    void present() override { m_controller->present(); }

private:
    std::unique_ptr<VTRBrowserController> m_controller;
};

}

EmbeddedBrowser::Controller::~Controller() = default;

void EmbeddedBrowser::setControllerMaker(const ControllerMaker& maker)
{
    std::lock_guard<std::mutex> lock(g_makerMutex);
    g_maker = maker;
}

EmbeddedBrowser::EmbeddedBrowser(const std::function<void()>& onHidden)
{
    ControllerMaker maker;
    {
        std::lock_guard<std::mutex> lock(g_makerMutex);
        // The copy lets the maker run without the lock, so it may call setControllerMaker()
        // itself.
        maker = g_maker;
    }
    // The maker returns a bare pointer and m_controller takes ownership of it; the screen leaves
    // with the browser.
    m_controller.reset(maker ? maker(onHidden) : new BrowserScreen(onHidden));
}

EmbeddedBrowser::~EmbeddedBrowser() = default;

void EmbeddedBrowser::load(const std::string& url)
{
    m_controller->load(url);
}

void EmbeddedBrowser::show()
{
    m_controller->present();
}

}
}
